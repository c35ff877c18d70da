#include "AppOnDemoWorld.h"
#include "DemoWorldNames.h"
#include "DevServerAccountWords.h"
#include "DevServerWorldEvents.h"
#include "TlsTestClient.h"

#include <algorithm>

using namespace DemoWorld;

namespace {
double latitudeOf(const QString &imei)
{
    return data()->getOneDeviceLatestData(imei).value("loc").toMap().value("lat").toDouble();
}
} // namespace

// The application against the demo world's own events: a second login elsewhere, watches that
// move, cross their fence and run down, a SIM change, a membership change and a watch offline.
class TstLivingWorld : public QObject {
    Q_OBJECT

    AppOnDemoWorld app;

    DevServerWorldEvents &events() { return app.simulation->events(); }

    // One period of the world's timers: each of the three watches pushes one report.
    bool passOnePeriod(int periodMs)
    {
        const int before = int(app.readWords.count("TLD"));
        QZ_Timing::advance(periodMs);
        return app.waitForRead("TLD", before + 3);
    }

private slots:
    void initTestCase() { QVERIFY(app.start()); }
    void init() { app.setUp(); }
    void cleanup() { app.tearDown(); }

    void guardianSeesTheThreeModels()
    {
        QVERIFY(app.logIn("13800000000", "demo1234"));
        QStringList models;
        for (const QVariant &device : data()->getTotalDeviceArray())
            models << device.toMap().value("productId").toString();
        QCOMPARE(models, (QStringList{"vq71", "p3708", "vq18w"}));
        QCOMPARE(data()->getOneDeviceInfoByImei(kVq18w).value("wearName").toString(), "小刚");
        QCOMPARE(data()->getOneDeviceLatestData(kVq18w).value("power").toInt(), 24);
        QTRY_COMPARE(app.server.countOf("G_WEARER_AVATAR"), 3); // each has a head image to fetch
    }

    void secondLoginSendsTheFirstConnectionKot_data()
    {
        QTest::addColumn<bool>("kickOut");
        QTest::newRow("kick-out on") << true;
        QTest::newRow("kick-out switched off") << false;
    }
    void secondLoginSendsTheFirstConnectionKot()
    {
        QFETCH(bool, kickOut);
        app.simulation->accounts().setKickOut(kickOut);
        QVERIFY(app.logIn("13800000000", "demo1234"));
        TlsTestClient elsewhere;
        QVERIFY(elsewhere.connectTo(app.server));
        elsewhere.socket.write(DevServer::frame("REQ&1&1.0.2&13800000000&demo1234"));
        QVERIFY(elsewhere.waitForText("ARE&0&8001&10001&"));

        const QString notice = kTitle + "|您的账号在其他地方登录";
        if (!kickOut) {
            // A reply on the first connection comes after anything the login had sent it.
            QVERIFY(app.roundTrip("Q_TLL&1", "R_Q_TLL"));
            QVERIFY(data()->mLoginSuccess);
            QVERIFY(!app.alertTexts().contains(notice));
            return;
        }
        QTRY_VERIFY(app.alertTexts().contains(notice));
        QVERIFY(!data()->mLoginSuccess);
        QVERIFY(data()->mUserNameStr.isEmpty());
        QTRY_COMPARE(app.simulation->accounts().connectionsOf("13800000000").size(), 1);
    }

    void movingWatchReachesTheCacheAndRaisesTheFenceAlarm()
    {
        QVERIFY(app.logIn("13800000000", "demo1234"));
        events().setPeriodMs(1000);
        // The route of the vq71 runs south-east out of its school fence at its third step.
        const QList<double> expected{22.5425, 22.5419, 22.5412};
        for (double lat : expected) {
            QVERIFY(passOnePeriod(1000));
            QCOMPARE(latitudeOf(kVq71), lat);
        }
        const QString alarmEnd = "\r\n\"小明\"离开了学校";
        QTRY_VERIFY(std::any_of(app.notifier.shown().cbegin(), app.notifier.shown().cend(), [&](const auto &shown) {
            return shown.kind == "alert" && shown.title == kTitle && shown.text.endsWith(alarmEnd);
        }));
        QCOMPARE(app.server.countOf("P_ALERT_MSG"), 0); // a push, never a request
    }

    void fallingBatteryRaisesTheTwentyThenTheTenPercentAlarm()
    {
        QVERIFY(app.logIn("13800000000", "demo1234"));
        events().setPeriodMs(1000);
        // The vq18w starts at 24 % and loses 2 % a step: 20 % at step two, 10 % at step seven.
        const auto batteryAlarms = [&] {
            QStringList texts;
            for (const QString &text : app.alertTexts())
                if (text.contains("手表电量低于"))
                    texts << text;
            return texts;
        };
        for (int step = 1; step <= 7; ++step)
            QVERIFY(passOnePeriod(1000));
        QCOMPARE(data()->getOneDeviceLatestData(kVq18w).value("power").toInt(), 10);
        const QStringList alarms = batteryAlarms();
        QCOMPARE(alarms.size(), 2);
        QVERIFY2(alarms.at(0).endsWith("\"小刚\"的手表电量低于20%"), qPrintable(alarms.at(0)));
        QVERIFY2(alarms.at(1).endsWith("\"小刚\"的手表电量低于10%"), qPrintable(alarms.at(1)));
    }

    void switchedOffEventsStayQuiet_data()
    {
        QTest::addColumn<int>("event");
        QTest::newRow("moving") << int(DevServerWorldEvents::Event::Moving);
        QTest::newRow("fence alarm") << int(DevServerWorldEvents::Event::FenceAlarm);
        QTest::newRow("battery fall") << int(DevServerWorldEvents::Event::BatteryFall);
    }
    void switchedOffEventsStayQuiet()
    {
        QFETCH(int, event);
        const auto off = DevServerWorldEvents::Event(event);
        QVERIFY(app.logIn("13800000000", "demo1234"));
        events().setPeriodMs(1000);
        events().setEnabled(off, false);
        if (off == DevServerWorldEvents::Event::Moving) {
            QZ_Timing::advance(5000);
            QVERIFY(app.roundTrip("Q_TLL&1", "R_Q_TLL")); // pushes would come before its reply
            QCOMPARE(app.readWords.count("TLD"), 0);
            return;
        }
        for (int step = 1; step <= 3; ++step)
            QVERIFY(passOnePeriod(1000));
        QCOMPARE(latitudeOf(kVq71), 22.5412);
        if (off == DevServerWorldEvents::Event::FenceAlarm)
            QVERIFY(!app.alertTexts().join('\n').contains("离开了学校"));
        else
            QCOMPARE(data()->getOneDeviceLatestData(kVq18w).value("power").toInt(), 24);
    }

    void simChangeAsksForTheWearerListAgain()
    {
        QVERIFY(app.logIn("13800000000", "demo1234"));
        const int lists = app.server.countOf("Q_WEARER");
        events().changeSim(kVq71, "13911112222");
        QVERIFY(app.server.waitForWordCount("Q_WEARER", lists + 1));
        QTRY_COMPARE(data()->getOneDeviceInfoByImei(kVq71).value("mobile").toString(), "13911112222");
    }

    void membershipChangeReachesTheMember_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("notice");
        QTest::newRow("removed (action 1)") << 1 << "您已被管理员移出\"小红\"";
        QTest::newRow("made administrator (action 2)") << 2 << "您已成为\"小红\"的管理员";
    }
    void membershipChangeReachesTheMember()
    {
        QFETCH(int, action);
        QFETCH(QString, notice);
        QVERIFY(app.logIn("13800000002", "demo5678"));
        QCOMPARE(data()->getOneDeviceInfoByImei(kP3708).value("isAdmin").toBool(), false);
        QVERIFY(action == 1 ? events().removeMember("13800000002", kP3708)
                            : events().makeAdministrator("13800000002", kP3708));
        QVERIFY(app.waitForRead("P_WADC"));
        QVERIFY(app.alertTexts().contains(kTitle + "|" + notice));
        if (action == 1)
            QVERIFY(data()->getTotalDeviceArray().isEmpty());
        else
            QCOMPARE(data()->getOneDeviceInfoByImei(kP3708).value("isAdmin").toBool(), true);
        QVERIFY(!events().removeMember("13800000002", kVq71)); // not one of its watches
    }

    void onlyTheWatchsGuardiansHearItsEvents()
    {
        QVERIFY(app.logIn("13800000002", "demo5678")); // a member of the p3708 only
        events().step(kVq71);
        events().changeSim(kVq71, "13911112222");
        events().step(kP3708);
        QVERIFY(app.roundTrip("Q_TLL&1", "R_Q_TLL"));
        QCOMPARE(app.readWords.count("TLD"), 1);
        QCOMPARE(latitudeOf(kVq71), 22.543096); // not moved for this guardian
        QCOMPARE(app.server.countOf("Q_WEARER"), 1); // no SIM change heard
    }

    void offlineWatchIsAnsweredW001_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("reply");
        QTest::newRow("code on the watch") << "G_TRACKER_VALIDATION_CODE&1&{\"imei\":\"%1\"}"
                                           << "R_G_TRACKER_VALIDATION_CODE";
        QTest::newRow("watch command") << "CMD&8016&%1&vq*ms*%1*" << "ACM";
    }
    void offlineWatchIsAnsweredW001()
    {
        QFETCH(QString, request);
        QFETCH(QString, reply);
        QVERIFY(app.logIn("13800000000", "demo1234"));
        events().setOffline(kVq71, true);
        QVERIFY(app.roundTrip(request.arg(kVq71), reply));
        QTRY_VERIFY(app.alertTexts().contains(kTitle + "|该手表不在线"));

        events().setOffline(kVq71, false);
        app.notifier.clear();
        QVERIFY(app.roundTrip(request.arg(kVq71), reply));
        QVERIFY(!app.alertTexts().contains(kTitle + "|该手表不在线"));
    }

    // A phone that announces a message and goes before its segments leaves nothing behind.
    void aConnectionsChatTransfersGoWithIt()
    {
        app.simulation->accounts().setKickOut(false);
        const int before = app.simulation->chat().openTransfers();
        {
            TlsTestClient phone;
            QVERIFY(phone.connectTo(app.server));
            phone.socket.write(DevServer::frame("REQ&1&1.0.2&13800000000&demo1234"));
            QVERIFY(phone.waitForText("ARE&0&8001&10001&"));
            phone.socket.write(DevServer::frame(("RAU&T" + kVq71 + "&77&20480&2&3&DF").toUtf8()));
            QVERIFY(phone.waitForText("ARA&0&77"));
            QCOMPARE(app.simulation->chat().openTransfers(), before + 1);
        }
        QTRY_COMPARE(app.simulation->chat().openTransfers(), before);
    }
};

QZ_TEST_REGISTER(TstLivingWorld)
#include "tst_livingworld.moc"
