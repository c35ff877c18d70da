/*
 * Logs a demo guardian in, opens the older reminder's screens on a chosen watch and lets a test
 * read back what the server received. A test starts `app`, sets it up and calls `logIn()`, then
 * fills the shared engine and, where marks matter, the simulated server, and only then opens the
 * status screen. Opening forgets the frames and alerts seen so far, so `sent()` and `bodiesOf()`
 * tell only of what the test did afterwards. Engine and global data are shared instances reached
 * through static helpers, so what one test stores there can outlive its screens.
 */
#pragma once

#include "AppOnDemoWorld.h"
#include "HomeSchoolReminderManager.h"
#include "QZ_ArrivalMarkReminderSettingViewController.h"
#include "QZ_ArrivalMarkReminderViewController.h"
#include "QZ_FencesScreens.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolDates.h"
#include "QZ_HomeSchoolScreens.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_RecordingGeocoder.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_Timing.h"
#include "WindowInput.h"

#include <QPointer>
#include <QPushButton>

// The older reminder's screens on the demo world's watches: the status screen opened by name as
// the selected watch's, the engine holding the configuration and log each test gives, and the
// map services' geocoder answered by the test.
struct ArrivalMarkReminderFixture {
    static inline const QString vq71 = QStringLiteral("860000000000011");
    static inline const QString p3708 = QStringLiteral("860000000000029");
    static inline const QString vq18w = QStringLiteral("860000000000045");

    AppOnDemoWorld app;
    QZ_RecordingGeocoder geocoder;
    // Goes null by itself when the controller is destroyed, so `top()` and `tearDown()` also work
    // when no screen was opened.
    QPointer<QZ_NavigationController> navigation;

    static HomeSchoolReminderManager *engine() { return HomeSchoolReminderManager::shareManager(); }
    static QZ_GlobalData *data() { return QZ_GlobalData::shareQZData(); }
    static QVariant wearIdOf(const QString &imei) { return data()->getOneDeviceInfoByImei(imei).value("wearID"); }

    // Returns false when the login fails, and nothing below it has run then. The engine is shared,
    // so its configuration and log are emptied to keep an earlier test's records out of this one.
    bool logIn()
    {
        if (!app.logIn(QStringLiteral("13800000000"), QStringLiteral("demo1234")))
            return false;
        QZ_Geocoder::install(&geocoder);
        geocoder.clear();
        QZ_HomeSchoolScreens::registerScreens();
        QZ_FencesScreens::registerScreens();
        engine()->setHomeSchoolReminderConfig({});
        engine()->setHomeSchoolReminderLog({});
        return true;
    }
    void tearDown()
    {
        // The screens go first, while the geocoder and the application they were opened with are
        // still in place. Deleting a null pointer does nothing, so a test without a screen ends
        // here too.
        delete navigation.data();
        QZ_Geocoder::install(nullptr);
        app.tearDown();
    }

    // The date is a fixed filler; the screen's labels show the time of day alone, such as 08:00.
    static QDateTime at(int hour, int minute) { return QDateTime(QDate(2000, 1, 1), QTime(hour, minute)); }
    static QVariantMap place(double lat, double lon, const QString &address, const QVariant &id = {})
    {
        QVariantMap made{{"lat", lat}, {"lon", lon}, {"address", address}};
        // With the default argument the map has no "id" key at all, which is how a test gets
        // places the server has given no id.
        if (id.isValid())
            made.insert("id", id);
        return made;
    }
    // A full configuration: school 08:00 to 16:30, home by 18:00, Monday to Friday, switched on.
    static QVariantMap config(const QString &imei, const QVariant &homeId = {}, const QVariant &schoolId = {})
    {
        // The keys "imei", "homePostion" and "schoolPosition" are read back by `serverKnows()`
        // with exactly this spelling, so change them in both places.
        return {{"imei", imei},
                {"onoff", true},
                {"frequency", "1111100"},
                {"deviation", 150},
                {"reachSchoolTime", at(8, 0)},
                {"leaveSchoolTime", at(16, 30)},
                {"reachHomeTime", at(18, 0)},
                {"homePostion", place(22.5462, 114.0549, "深圳市福田区福中一路", homeId)},
                {"schoolPosition", place(22.5490, 114.0610, "深圳市福田区莲花路", schoolId)}};
    }
    // The configuration's places as the server's marks with those ids.
    void serverKnows(const QVariantMap &config)
    {
        const QString imei = config.value("imei").toString();
        // Counts along with the key list below: the home becomes type 1 and the school type 2, so
        // the order of the keys matters.
        int type = 1;
        for (const char *key : {"homePostion", "schoolPosition"}) {
            QVariantMap mark = config.value(key).toMap();
            mark.insert("wearerId", wearIdOf(imei));
            mark.insert("locationType", type++);
            app.simulation->peoplePlaces().addMark(mark);
        }
    }
    static void logToday(const QString &imei, const QList<int> &types)
    {
        // Entries keep the order of `types`, so the last number given is the day's last event; {2,
        // 4} ends with 4.
        QVariantList entries;
        for (int type : types)
            entries << QVariantMap{{"logType", type}, {"time", QZ_HomeSchoolDates::now()}};
        // The day stamp comes from the same clock as the entries, which makes this the log of
        // today even when a test has fixed the time.
        engine()->updateHomeSchoolReminderlog(
            {{"imei", imei}, {"timeStamp", QZ_HomeSchoolDates::dateToStr(QZ_HomeSchoolDates::now(), QZ_HomeSchoolDates::kDay)}, {"logArray", entries}});
    }

    QZ_ArrivalMarkReminderViewController *openStatus(const QString &imei)
    {
        // The screen is created by name and is not told which watch it is for, so the current
        // device must be set before it is created.
        data()->setMCurDeviceInfo(data()->getOneDeviceInfoByImei(imei));
        auto *screen = qobject_cast<QZ_ArrivalMarkReminderViewController *>(
            QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_ArrivalMarkReminderViewController")));
        if (!screen)
            return nullptr;
        navigation = new QZ_NavigationController(screen);
        navigation->presentIn(QZ_KeyWindow::window());
        // The traffic and alerts of opening must be over before they are cleared, or they would be
        // counted as the test's own.
        settle();
        app.server.clearReceived();
        app.notifier.clear();
        return screen;
    }
    QZ_ArrivalMarkReminderSettingViewController *openSettings(QZ_ArrivalMarkReminderViewController *status)
    {
        // The first item on the right of the bar leads to the settings. The result is null when
        // another kind of screen is on top afterwards.
        WindowInput::tap(status->rightBarItems().value(0));
        settle();
        return qobject_cast<QZ_ArrivalMarkReminderSettingViewController *>(navigation->topViewController());
    }
    QWidget *top() const { return navigation ? navigation->topViewController() : nullptr; }
    static void settle(qint64 msecs = 1000)
    {
        // Time moves first, so that what falls due is there for the event loop; the second pass
        // takes up events that the first one queued.
        QZ_Timing::advance(msecs);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // "WORD id" of the frames the server received, in order (CMD by its command number).
    QStringList sent() const
    {
        // Frames with other words are left out, so an empty list means no command and no mark
        // frame, not silence. A mark frame's id is what follows the first underscore of field 1:
        // "x_8032" under U_LOC_MARK gives "U_LOC_MARK 8032".
        QStringList words;
        for (const DevServerFrame &frame : app.server.receivedFrames()) {
            const QString word = frame.word();
            if (word == QLatin1String("CMD"))
                words << word + QLatin1Char(' ') + frame.field(1);
            else if (word.endsWith(QLatin1String("LOC_MARK")))
                words << word + QLatin1Char(' ') + frame.field(1).section(QLatin1Char('_'), 1);
        }
        return words;
    }
    QVariantList bodiesOf(const QString &word) const
    {
        // Gives one decoded body for each frame whose word matches in full, unlike the suffix
        // match in `sent()`.
        QVariantList bodies;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == word)
                bodies << QZ_SocketCommandSupport::decodeJson(frame.field(2, true));
        return bodies;
    }
    static void cacheSetting(const QString &imei, const char *key, const QVariant &value)
    {
        // Writes straight into the application's own device settings, without a frame from the
        // server; call it before the action that reads the setting.
        data()->saveOneDeviceSetWithSetArr(imei, {QVariantMap{{"key", key}, {"value", value}}});
    }
};
