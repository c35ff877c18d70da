#pragma once

#include "AppOnDemoWorld.h"
#include "DevServerStepHistory.h"
#include "QZ_ActivityDatePicking.h"
#include "QZ_ActivityDayPage.h"
#include "QZ_ActivityDays.h"
#include "QZ_ActivityRequests.h"
#include "QZ_ActivityStarEvaluator.h"
#include "QZ_ActivityTargetEditing.h"
#include "QZ_ActivityViewController.h"
#include "QZ_ActivityWeekStars.h"
#include "QZ_Clock.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingsScreens.h"

#include <QPointer>

// The activity page of a demo watch, opened through the router's factory for function id 14 in a
// navigation controller over the key window, against the simulated server.
class ActivityFixture {
public:
    AppOnDemoWorld &app;
    QPointer<QZ_NavigationController> navigation;
    QPointer<QZ_ActivityViewController> page;

    explicit ActivityFixture(AppOnDemoWorld &world) : app(world) {}

    // Selects the watch (with the fields given over its record) and opens the page; with
    // waitForDays, until its 31 days are in and the stars drawn.
    bool open(const QString &imei, const QVariantMap &overrides = {}, bool waitForDays = true)
    {
        QZ_SettingsScreens::registerScreens();
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        QVariantMap device = data->getOneDeviceInfoByImei(imei);
        device.insert(overrides);
        data->setMCurDeviceInfo(device);
        const int replies = int(app.readWords.count("R_G_DAILY_ACTIVITY"));
        auto *screen = QZ_ScreenFactoryTable::shared().createFunctionScreen(QZ_FunctionId::Activity, device);
        page = qobject_cast<QZ_ActivityViewController *>(screen);
        if (!page)
            return false;
        navigation = new QZ_NavigationController(page);
        navigation->presentIn(QZ_KeyWindow::window());
        if (!waitForDays)
            return true;
        if (!app.waitForRead("R_G_DAILY_ACTIVITY", replies + 1))
            return false;
        settleStars();
        return true;
    }
    void close() { delete navigation.data(); }

    // Lets the worker finish and delivers its results.
    void settleStars()
    {
        page->dayPage()->weekStars()->starEvaluator()->waitForDone();
        QCoreApplication::sendPostedEvents(page->dayPage()->weekStars()->starEvaluator());
    }

    static QString today() { return QZ_ActivityDays::dayText(QZ_Clock::now().date()); }
    static QString daysAgo(int days) { return QZ_ActivityDays::dayText(QZ_Clock::now().date().addDays(-days)); }
    qint64 stepsOf(const QString &day) const
    {
        for (const QVariant &record : page->mActivityArr())
            if (record.toMap().value("activeDate").toString() == day)
                return record.toMap().value("steps").toLongLong();
        return -1;
    }
    qint64 targetOf(const QString &day) const
    {
        for (const QVariant &record : page->mActivityArr())
            if (record.toMap().value("activeDate").toString() == day)
                return record.toMap().value("targetSteps").toLongLong();
        return -1;
    }
};
