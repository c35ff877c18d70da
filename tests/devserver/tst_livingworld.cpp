/*
 * Logs the application in to a simulated world, makes something happen to a watch or an account
 * there, and checks what arrives in the application's cache, alerts, notifier and message store.
 * Events leave the simulation as server pushes on the logged-in connection, so the tests of them
 * log in first. One AppOnDemoWorld serves all the tests, set up and torn down around each data
 * row. Silence is proved by a round trip: frames on a connection keep their order, so an unwanted
 * push would be read before the reply.
 */
#include "AppOnDemoWorld.h"
#include "DemoWorldNames.h"
#include "DevServerAccountWords.h"
#include "DevServerControl.h"
#include "DevServerReport.h"
#include "DevServerWorldEvents.h"
#include "QZ_Clock.h"
#include "QZ_FMDBEngine.h"
#include "TlsTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace DemoWorld;

namespace {
// A missing watch or position gives 0 instead of an error, which matches none of the latitudes
// expected here.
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

    // Fetched anew on each call, because a test may replace the simulation and a stored reference
    // would then dangle.
    DevServerWorldEvents &events() { return app.simulation->events(); }

    // One period of the world's timers: each of the three watches pushes one report.
    bool passOnePeriod(int periodMs)
    {
        // The count is taken before time moves, and the wait is for a total, not for an increase.
        // It fails unless the account has three reporting watches and periodMs reaches the period
        // set on the world.
        const int before = int(app.readWords.count("TLD"));
        QZ_Timing::advance(periodMs);
        return app.waitForRead("TLD", before + 3);
    }

private slots:
    void initTestCase() { QVERIFY(app.start()); }
    void init() { app.setUp(); }
    void cleanup()
    {
        app.tearDown();
        // cleanup runs after a failed check too, so a now fixed by one test does not carry over to
        // the next.
        QZ_Clock::setFixedNow({});
    }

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
        // The same account logs in on a bare connection, whose only part is to push the
        // application out; the reply shows that this login was accepted in both rows.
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
        // The one connection left is the second login; the application's own may be taken off the
        // account some time after the alert, hence the retry.
        QTRY_COMPARE(app.simulation->accounts().connectionsOf("13800000000").size(), 1);
    }

    void movingWatchReachesTheCacheAndRaisesTheFenceAlarm()
    {
        QVERIFY(app.logIn("13800000000", "demo1234"));
        events().setPeriodMs(1000);
        // The route of the vq71 runs south-east out of its school fence at its third step.
        const QList<double> expected{22.5425, 22.5419, 22.5412};
        for (double lat : expected) {
            // Each report must be in before the latitude is read; otherwise the cache could still
            // show the step before.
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
            // The filter keeps out other alerts, such as the fence alarm that the vq71 raises at
            // step three.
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
        // Steps three to six report 18, 16, 14 and 12 %, under twenty but over ten, and must not
        // repeat the first alarm.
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
        // With movement off no report comes at all, so passOnePeriod would time out; five periods
        // go by instead and the read count must stay at zero.
        if (off == DevServerWorldEvents::Event::Moving) {
            QZ_Timing::advance(5000);
            QVERIFY(app.roundTrip("Q_TLL&1", "R_Q_TLL")); // pushes would come before its reply
            QCOMPARE(app.readWords.count("TLD"), 0);
            return;
        }
        for (int step = 1; step <= 3; ++step)
            QVERIFY(passOnePeriod(1000));
        // Three steps bring the vq71 out of its fence, so the alarm has cause to sound, and would
        // take the vq18w from 24 to 18 % if its battery fell. The watch still moves with either of
        // these events off.
        QCOMPARE(latitudeOf(kVq71), 22.5412);
        if (off == DevServerWorldEvents::Event::FenceAlarm)
            QVERIFY(!app.alertTexts().join('\n').contains("离开了学校"));
        else
            QCOMPARE(data()->getOneDeviceLatestData(kVq18w).value("power").toInt(), 24);
    }

    void simChangeAsksForTheWearerListAgain()
    {
        QVERIFY(app.logIn("13800000000", "demo1234"));
        // The log-in has asked for the list already, so the test waits for one request more than
        // that.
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
        // This step comes last, and its report is the single TLD counted below; the two events
        // before it concern a watch this account does not follow.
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
        // arg() replaces every %1, so the watch's number lands in both places of the command.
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
        // Without clearing, the alert of the offline round would still be found. The same request
        // is sent again so that only the watch's state differs.
        app.notifier.clear();
        QVERIFY(app.roundTrip(request.arg(kVq71), reply));
        QVERIFY(!app.alertTexts().contains(kTitle + "|该手表不在线"));
    }

    // The SOS key: the guardian's phone stores the watch's notice, placed where the watch last
    // reported and stamped with the simulator's now; an offline watch sends nothing.
    void sosReachesTheGuardianAsAPlacedNotice_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::newRow("watch online") << false;
        QTest::newRow("watch offline") << true;
    }
    void sosReachesTheGuardianAsAPlacedNotice()
    {
        QFETCH(bool, offline);
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 19), QTime(15, 20, 7)));
        QVERIFY(app.logIn("13800000000", "demo1234"));
        events().setOffline(kVq71, offline);
        // Taken before the key is pressed; with now fixed, the notice must carry exactly this
        // millisecond value.
        const QDateTime pressed = QZ_Clock::now();
        events().pressSos(kVq71);
        QVERIFY(app.roundTrip("Q_TLL&1", "R_Q_TLL")); // a push would come before its reply
        const QVariantList stored = QZ_FMDBEngine::shareQZFMDBEngine()->readPushMsgWithRowNum(0, 10);
        if (offline) {
            QCOMPARE(app.readWords.count("P_TRACKER_NOTICE_TO_MEMBER"), 0);
            QVERIFY(stored.isEmpty());
            return;
        }
        QCOMPARE(app.readWords.count("P_TRACKER_NOTICE_TO_MEMBER"), 1);
        QCOMPARE(stored.size(), 1);
        const QVariantMap notice = stored.first().toMap();
        // The position comes from the server's own record, not from the application's cache, so
        // the check does not compare the phone with itself.
        const QVariantMap report = app.server.world().latestData(kVq71);
        QCOMPARE(notice.value("functionName").toString(), "SOS求救");
        QCOMPARE(notice.value("imei").toString(), kVq71);
        QCOMPARE(notice.value("latitude").toDouble(), DevServerReport::latitude(report));
        QCOMPARE(notice.value("longitude").toDouble(), DevServerReport::longitude(report));
        QCOMPARE(notice.value("operationTime").toString().toLongLong(), pressed.toMSecsSinceEpoch());
    }

    // A move reports the watch from a saved place or a typed position at once, and crossing its
    // school fence raises the fence alarm as a step would.
    void moveReportsThePositionAndCrossingAlarms_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<bool>("fenceAlarm");
        QTest::newRow("to the saved place 家, out of the school") << "move 860000000000011 家" << 22.5462 << true;
        QTest::newRow("to a position within the school") << "move 860000000000011 22.5430 114.0580" << 22.543 << false;
    }
    void moveReportsThePositionAndCrossingAlarms()
    {
        QFETCH(QString, line);
        QFETCH(double, latitude);
        QFETCH(bool, fenceAlarm);
        QVERIFY(app.logIn("13800000000", "demo1234"));
        const int batteryBefore = DevServerReport::battery(app.server.world().latestData(kVq71));
        DevServerControl control(app.server, *app.simulation);
        // No timer is advanced: the typed line by itself has to cause the report awaited next.
        QCOMPARE(control.execute(line), QStringList{"ok"});
        QVERIFY(app.waitForRead("TLD"));
        QCOMPARE(latitudeOf(kVq71), latitude);
        QCOMPARE(DevServerReport::battery(app.server.world().latestData(kVq71)), batteryBefore); // no step's drain
        // The alarm is a push apart from the report; the round trip makes sure it has been read if
        // it was sent, which the row without an alarm depends on.
        QVERIFY(app.roundTrip("Q_TLL&1", "R_Q_TLL"));
        QCOMPARE(app.alertTexts().join('\n').contains("\"小明\"离开了学校"), fenceAlarm);
    }

    // The day's history holds what the watch reported up to the simulator's now, never the points
    // its day still has to come; earlier days are whole.
    void historyEndsAtTheSimulatorsNow_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QStringList>("times");
        const QStringList today{"073000", "074500", "075000", "080000", "120000", "121500", "163000", "170000"};
        QTest::newRow("today before the first point") << QTime(6, 0) << 0 << QStringList{};
        QTest::newRow("today at noon and ten past") << QTime(12, 10) << 0 << today.mid(0, 5);
        // The bound is inclusive: at 12:15:00 the point 121500 is in, giving six, while at 12:10
        // the list ends with 120000, giving five.
        QTest::newRow("today on a point's second") << QTime(12, 15) << 0 << today.mid(0, 6);
        QTest::newRow("today in the evening") << QTime(23, 0) << 0 << today;
        // For an earlier day the clock does not matter: at 06:00 yesterday's 173000 is listed.
        QTest::newRow("yesterday, early today") << QTime(6, 0) << 1 << QStringList{"080000", "081000", "083000", "173000"};
    }
    void historyEndsAtTheSimulatorsNow()
    {
        QFETCH(QTime, now);
        QFETCH(int, daysAgo);
        QFETCH(QStringList, times);
        const QDate today(2026, 12, 16);
        QZ_Clock::setFixedNow(QDateTime(today, now));
        // Resetting first destroys the old simulation before the new one attaches to the same
        // server; plain assignment would build the new one while the old still lived. The now is
        // fixed before, since the world is laid out from it.
        app.simulation.reset(); // the world's week laid out around the fixed day
        app.simulation = std::make_unique<DevServerSimulation>(app.server);
        QByteArray reply;
        // The lambda writes to a local variable. As its context object, listening ends the
        // connection when the test returns, and being declared after reply it is destroyed first,
        // so no late frame writes to a dead variable.
        QObject listening;
        connect(&app.server, &DevServer::frameLogged, &listening, [&reply](int, bool incoming, const QByteArray &payload) {
            if (!incoming && payload.startsWith("R_Q_LOCATION&"))
                reply = payload;
        });
        QVERIFY(app.logIn("13800000000", "demo1234"));
        // The whole day, as the phone asks for it.
        const QDate day = today.addDays(-daysAgo);
        QVERIFY(app.roundTrip(QStringLiteral("Q_LOCATION&1&{\"imei\":\"%1\",\"fromTime\":\"%2\",\"toTime\":\"%3\"}")
                                  .arg(kVq71, day.toString("yyyyMMdd000000"), day.toString("yyyyMMdd235959")),
                              "R_Q_LOCATION"));
        const QJsonObject body = QJsonDocument::fromJson(reply.mid(reply.indexOf('{'))).object();
        QStringList shown;
        // Dropping six characters leaves the time of day, such as 073000.
        for (const QJsonValue &point : body.value("list").toArray())
            shown << point.toObject().value("time").toString().mid(6);
        QCOMPARE(shown, times);
    }

    // A phone that announces a message and goes before its segments leaves nothing behind.
    void aConnectionsChatTransfersGoWithIt()
    {
        app.simulation->accounts().setKickOut(false);
        const int before = app.simulation->chat().openTransfers();
        {
            // The inner block ends the phone's life: its destructor closes the socket after the
            // announcement and before any segment is sent.
            TlsTestClient phone;
            QVERIFY(phone.connectTo(app.server));
            phone.socket.write(DevServer::frame("REQ&1&1.0.2&13800000000&demo1234"));
            QVERIFY(phone.waitForText("ARE&0&8001&10001&"));
            phone.socket.write(DevServer::frame(("RAU&T" + kVq71 + "&77&20480&2&3&DF").toUtf8()));
            // The reply shows that the server has taken the announcement in, so the transfer is
            // open when counted.
            QVERIFY(phone.waitForText("ARA&0&77"));
            QCOMPARE(app.simulation->chat().openTransfers(), before + 1);
        }
        // The server learns of the closed socket only once the event loop runs, so the count is
        // retried until it is back.
        QTRY_COMPARE(app.simulation->chat().openTransfers(), before);
    }
};

QZ_TEST_REGISTER(TstLivingWorld)
#include "tst_livingworld.moc"
