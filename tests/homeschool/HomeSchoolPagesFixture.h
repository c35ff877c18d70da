#pragma once

#include "DevServerPeoplePlaces.h"
#include "HomeSchoolFixture.h"
#include "QZ_BaseViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_NewHomeSchoolMainPageViewController.h"
#include "QZ_Timing.h"
#include "RVZPromptView.h"
#include "WindowInput.h"

#include <QPointer>

// A screen the home-school pages are pushed over, as the function grid pushes them.
class HomeSchoolOpener : public QZ_BaseViewController {
    Q_OBJECT
public:
    void open(QZ_BaseViewController *screen) { pushScreen(screen); }
};

// The demo guardian's home-school pages against the simulated demo world: the vq71's periods
// fixed at 07:30, 11:30, 14:00, 17:00 and 18:00 with the switch as the test wants it, the main page
// opened on a watch once its configuration came, and what the server received.
struct HomeSchoolPagesFixture {
    HomeSchoolFixture f;
    QPointer<QZ_NavigationController> navigation;
    QPointer<HomeSchoolOpener> opener;
    static inline const QString kVq18w = QStringLiteral("860000000000045"); // no home-school configuration

    // The vq71's periods on the server, before the login reads them.
    void setVq71Periods(bool on)
    {
        DevServerPeoplePlaces &places = f.app.simulation->peoplePlaces();
        const QStringList bounds{"0730-1130", "1400-1700", "1800-1800", "1130-1400"};
        QVariantList periods;
        for (const QVariant &entry : places.homeSchoolTimes()) {
            QVariantMap period = entry.toMap();
            if (period.value("imei").toString() == HomeSchoolFixture::kImei) {
                const QString bound = bounds.value(period.value("type").toInt() - 1);
                period.insert("startTime", bound.left(4));
                period.insert("endTime", bound.mid(5));
                period.insert("enabled", on ? "1" : "0");
            }
            periods << period;
        }
        places.setHomeSchool(places.homeSchoolPlaces(), periods);
    }

    static void settle()
    {
        QZ_Timing::advance(1000);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The main page on the watch, once the configuration it asked for (twice: at loading and at
    // the first appearance) has come.
    QZ_NewHomeSchoolMainPageViewController *openMainPage(const QString &imei = HomeSchoolFixture::kImei)
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(imei));
        opener = new HomeSchoolOpener;
        navigation = new QZ_NavigationController(opener);
        navigation->presentIn(QZ_KeyWindow::window());
        settle();
        const int queries = int(f.app.readWords.count("R_Q_LOCATION_DATA"));
        auto *page = new QZ_NewHomeSchoolMainPageViewController;
        opener->open(page);
        if (!f.app.waitForRead("R_Q_LOCATION_DATA", queries + 2))
            return nullptr;
        settle();
        f.app.server.clearReceived();
        return page;
    }
    void close() { delete navigation.data(); }

    QZ_BaseViewController *top() const { return navigation ? navigation->topViewController() : nullptr; }
    QStringList wordsSent() const
    {
        QStringList words;
        for (const DevServerFrame &frame : f.app.server.receivedFrames())
            words << frame.word();
        return words;
    }
    static QStringList toasts()
    {
        QStringList texts;
        for (RVZPromptView *toast : QZ_KeyWindow::window()->findChildren<RVZPromptView *>())
            texts << toast->info();
        return texts;
    }
    static void tap(QWidget *widget)
    {
        WindowInput::tap(widget);
        settle();
    }
};
