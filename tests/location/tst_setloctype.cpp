/*
 * Drives the location mode screen through its own buttons and save action, then checks the frames
 * the simulated server received, the cached setting, the toasts and the way back. Most tests hand
 * a work mode record to the screen before it opens, so the record decides the starting row.
 * Replies arrive asynchronously, so a test first waits until the app has read the reply word and
 * only then looks at the state. Timed effects are reached by advancing the test clock.
 */
#include "AppOnDemoWorld.h"
#include "LocationScreenFixture.h"
#include "QZTest.h"
#include "QZ_SetLocTypeViewController.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_WorkModeRecord.h"

#include <QLabel>
#include <QPushButton>

// The location mode against the simulated server with the demo world: the row the record's mode
// selects, the save in the weekly and the plain form with the cached "locMode", and the weekly
// form waiting for the watch's record.
class TstSetLocType : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    LocationScreenFixture<QZ_SetLocTypeViewController> mFixture;
    const QString vq71 = QStringLiteral("860000000000011");  // weekly form
    const QString vq18w = QStringLiteral("860000000000045"); // plain form

    // The watch is selected and the record handed over before the fixture opens the screen, so
    // both are in place when it first builds its rows. The fixture closes the screen in cleanup(),
    // so the returned pointer is good only within the running test.
    QZ_SetLocTypeViewController *openOn(const QString &imei, const QVariantMap &record)
    {
        selectWatch(imei);
        auto *screen = new QZ_SetLocTypeViewController;
        screen->setMWorkmodeDic(record);
        mFixture.open(screen);
        return screen;
    }
    // Collects every checked row in ascending order instead of stopping at the first. Comparing
    // with {2} therefore also fails when the old row stayed checked next to the new one, and an
    // empty list means no row is selected.
    QList<int> checkedRows(QZ_SetLocTypeViewController *screen) const
    {
        QList<int> rows;
        for (int i = 0; i < screen->mBtnArr().size(); ++i)
            if (screen->mBtnArr().at(i)->isChecked())
                rows << i;
        return rows;
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    // Qt Test runs this before each data row as well as each plain test. The received frames are
    // cleared after the login, so its traffic cannot disturb the counts and the last() lookups
    // below.
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        mApp.server.clearReceived();
    }
    // Runs after a failed test too. The screen closes while the simulated world still exists, and
    // the world is torn down after it.
    void cleanup()
    {
        mFixture.close();
        mApp.tearDown();
    }

    void rowOfTheMode_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("0") << QVariant(0) << QList<int>{0};
        // The mode may come as text, and "1" must select the same row as the number 1.
        QTest::newRow("1 as text") << QVariant("1") << QList<int>{1};
        QTest::newRow("2") << QVariant(2) << QList<int>{2};
        // An invalid QVariant stands for a record without the key: the test body inserts "mode"
        // only when the value is valid.
        QTest::newRow("missing: row 0") << QVariant() << QList<int>{0};
        QTest::newRow("7: no row") << QVariant(7) << QList<int>{};
    }
    void rowOfTheMode()
    {
        QFETCH(QVariant, mode);
        QVariantMap record{{"imei", vq18w}, {"interval", 600}};
        if (mode.isValid())
            record.insert("mode", mode);
        QZ_SetLocTypeViewController *screen = openOn(vq18w, record);
        QTEST(checkedRows(screen), "rows");
        QCOMPARE(mApp.server.countOf("Q_WORK_MODE_HV"), 0);
    }

    void unknownModeIsSentBackUnchanged()
    {
        // Mode 7 matches no row, so nothing is checked and the save has only the record to take
        // the mode from.
        QZ_SetLocTypeViewController *screen = openOn(vq18w, {{"imei", vq18w}, {"mode", 7}, {"interval", 600}});
        screen->saveLocTypeAction();
        QVERIFY(mApp.waitForRead("R_S_WORK_MODE"));
        // Field 2 of the frame holds the record as JSON. A missing "mode" would read as 0 here, so
        // 7 proves that the value was really sent.
        QCOMPARE(QZ_SocketCommandSupport::decodeJson(mApp.server.receivedFrames().last().field(2, true)).toMap().value("mode").toInt(), 7);
    }

    void withoutWifiLocation()
    {
        // A vq18 has no WiFi location: the second descriptions, same titles.
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // The map is a local copy, so the changed productId counts only once it is set as the
        // current device, which must happen before the screen is constructed.
        QVariantMap device = data->getOneDeviceInfoByImei(vq18w);
        device.insert("productId", "vq18");
        data->setMCurDeviceInfo(device);
        auto *screen = mFixture.open(new QZ_SetLocTypeViewController);
        QStringList texts;
        for (QLabel *label : screen->findChildren<QLabel *>())
            texts << label->text();
        // QStringList::contains compares whole strings, so a label must carry exactly this text; a
        // longer one that includes it does not match.
        QVERIFY(texts.contains("以GPS定位为主,辅以基站定位"));
        QVERIFY(texts.contains("精确定位"));
        QVERIFY(!texts.contains("以GPS为主,辅以基站和WIFI定位"));
    }

    void save_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("word");
        QTest::newRow("weekly form") << vq71 << "S_WORK_MODE_HV";
        QTest::newRow("plain form") << vq18w << "S_WORK_MODE";
    }
    void save()
    {
        QFETCH(QString, imei);
        QFETCH(QString, word);
        // The record starts at mode 1 and the test clicks row 2, so a 2 in the sent frame can come
        // only from the click. The sleep times are there to show that untouched fields travel
        // along.
        const QVariantMap record{{"imei", imei}, {"mode", 1}, {"interval", 600}, {"sleepEnabled", true},
                                 {"sleepStartTime", "2100"}, {"sleepEndTime", "0700"}, {"id", 77}, {"lut", "20261201"}};
        QZ_SetLocTypeViewController *screen = openOn(imei, record);
        QCOMPARE(checkedRows(screen), QList<int>{1});
        screen->mBtnArr().at(2)->click();
        QCOMPARE(checkedRows(screen), QList<int>{2});
        screen->saveLocTypeAction();
        // The screen is busy from sending until the reply is read, so this check has to come
        // before the wait.
        QVERIFY(screen->isBusy());
        QVERIFY(mApp.waitForRead("R_" + word));
        QVERIFY(!screen->isBusy());
        const QVariantMap sent = QZ_SocketCommandSupport::decodeJson(mApp.server.receivedFrames().last().field(2, true)).toMap();
        QCOMPARE(mApp.server.receivedFrames().last().word(), word);
        QCOMPARE(sent.value("mode").toInt(), 2);
        QCOMPARE(sent.value("sleepStartTime").toString(), QStringLiteral("2100"));
        // The weekly form leaves the server's bookkeeping out.
        QCOMPARE(sent.contains("lut"), word == QLatin1String("S_WORK_MODE"));
        // The cache is read after the reply: "value" holds the new mode 2 and "enabled" is 1.
        const QVariantMap cached = QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei, "locMode");
        QCOMPARE(cached.value("value").toInt(), 2);
        QCOMPARE(cached.value("enabled").toInt(), 1);
        QCOMPARE(shownToasts(), QStringList{"设置成功"});
        // The toast is there at once, but the screen goes back only after this delay.
        QZ_Timing::advance(QZ_WorkModeRecord::kBackDelayMsecs);
        QVERIFY(mFixture.wentBack());
    }

    void weeklySaveWaitsForTheRecord()
    {
        // An empty answer list keeps the server silent, so the test alone decides when a record
        // arrives. The handler must be in place before the screen opens, because opening sends the
        // query.
        mApp.server.on("Q_WORK_MODE_HV", [](const DevServerFrame &) { return QByteArrayList(); });
        // Replies read before this point are counted, so the waits below ask for one and two more
        // and cannot be satisfied by an earlier one.
        const int replies = int(mApp.readWords.count("R_Q_WORK_MODE_HV"));
        QZ_SetLocTypeViewController *screen = openOn(vq71, {});
        QVERIFY(mApp.server.waitForWord("Q_WORK_MODE_HV"));
        QVERIFY(!screen->saveButton()->isEnabled());
        // Both pushed replies repeat field 1 of the query, so the first differs from a fitting
        // answer by its imei and not by its echo.
        const QByteArray echo = mApp.server.receivedFrames().last().field(1).toUtf8();
        // Another watch's record is not this one's.
        mApp.server.push("R_Q_WORK_MODE_HV&0&" + echo + "&[{\"imei\":\"860000000000029\",\"mode\":0}]");
        QVERIFY(mApp.waitForRead("R_Q_WORK_MODE_HV", replies + 1));
        QVERIFY(!screen->saveButton()->isEnabled());
        mApp.server.push("R_Q_WORK_MODE_HV&0&" + echo + "&[{\"imei\":\"860000000000011\",\"mode\":2,\"interval\":600}]");
        QVERIFY(mApp.waitForRead("R_Q_WORK_MODE_HV", replies + 2));
        QVERIFY(screen->saveButton()->isEnabled());
        QCOMPARE(checkedRows(screen), QList<int>{2});
        QCOMPARE(screen->mWorkmodeDic().value("interval").toInt(), 600);
    }

    void aSaveReplyNobodyAskedForIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("plain") << QByteArray("R_S_WORK_MODE");
        QTest::newRow("weekly") << QByteArray("R_S_WORK_MODE_HV");
    }
    void aSaveReplyNobodyAskedForIsIgnored()
    {
        QFETCH(QByteArray, word);
        openOn(vq18w, {{"imei", vq18w}, {"mode", 0}, {"interval", 600}});
        // The cached value is compared with this snapshot, not with a fixed one, so the test holds
        // whatever the demo world has stored. The pushed reply carries mode 2 against the screen's
        // mode 0.
        const QVariantMap before = QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(vq18w, "locMode");
        // Another screen's save of the same watch answers while this one has sent nothing.
        mApp.server.push(word + "&0&1&{\"imei\":\"" + vq18w.toUtf8() + "\",\"interval\":600,\"mode\":2}&ok");
        // Without this wait the checks below would pass simply because the reply had not been read
        // yet.
        QVERIFY(mApp.waitForRead(QString::fromLatin1(word)));
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(vq18w, "locMode"), before);
        QVERIFY(shownToasts().isEmpty());
        // Passes the delay after which a successful save goes back, so a wrongly started return
        // would show.
        QZ_Timing::advance(QZ_WorkModeRecord::kBackDelayMsecs);
        QVERIFY(!mFixture.wentBack());
    }

    void plainSaveOfflineSendsNothing()
    {
        QZ_SetLocTypeViewController *screen = openOn(vq18w, {{"imei", vq18w}, {"mode", 0}});
        // The connection is dropped only after the screen has opened, so just the save meets the
        // offline state. It must not leave the screen busy, since no reply will come to end that.
        QZ_SocketEngine::shareQZSocket()->disconnectSocket();
        screen->saveLocTypeAction();
        QVERIFY(!screen->isBusy());
        QCOMPARE(mApp.server.countOf("S_WORK_MODE"), 0);
        QCOMPARE(checkedRows(screen), QList<int>{0});
    }
};

QZ_TEST_REGISTER(TstSetLocType)
#include "tst_setloctype.moc"
