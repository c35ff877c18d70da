#include "AccompanyFixture.h"
#include "QZTest.h"
#include "QZ_ApplicationState.h"
#include "QZ_GlobalData.h"
#include "QZ_WatchCacheEvents.h"

#include <QRegularExpression>

namespace {
const QString kFailed = QStringLiteral("\"小明\",手表连接失败");
const QString kConnected = QStringLiteral("\"小明\",手表连接成功");
const QString kStopped = QStringLiteral("\"小明\",手表亲子随行已关闭");
const QString kSearching = QStringLiteral("\"小明\"手表连接断开,正在努力搜索");
const QString kLost = QStringLiteral("\"小明\",手表连接断开");
const QString kBluetoothOff = QStringLiteral("打开手机蓝牙,定位更准确");
} // namespace

// The accompany engine against the loopback adapter on virtual time. Each timeline row is a script
// of steps, run in order:
//   start=<0|1>      start accompany mode for the vq71, expecting that answer
//   start-stranger   start it for a watch the cache never registered (answers 1)
//   stop             "关闭": stop with the stop toast
//   wait <ms>        let virtual time pass
//   away / back      the vq71 leaves reach (its link drops) / comes back
//   drop             its link drops and it stays away for the fixture's drop time
//   adapter <on|off> the phone's Bluetooth
//   logout           the user logs out (the watch cache's event)
//   login            the next login's cache registers the vq71 again
//   forget           the watch cache forgets the vq71 (its wearer 5001)
//   state <n>        the vq71's accompany state
//   toasts <texts>   every toast so far, "|" between them ("-" for none)
//   alerts <texts>   every foreground alert so far, the same way
//   notes <n>        accompany changes published so far
//   linked <0|1>     the loopback sees a link to the vq71
//   request <0|1>    a connect request to the vq71 is outstanding
class TstAccompanyEngine : public QObject {
    Q_OBJECT

    AccompanyFixture mFixture;

    void runStep(const QString &step)
    {
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString argument = step.section(QLatin1Char(' '), 1);
        const auto list = [&argument] { return argument == QLatin1String("-") ? QStringList() : argument.split(QLatin1Char('|')); };
        AccompanyFixture &f = mFixture;
        if (verb.startsWith(QLatin1String("start="))) {
            QCOMPARE(f.engine->onConnectBTWithInfo(f.device(f.vq71Imei, QStringLiteral("小明"))), verb.mid(6).toInt());
        } else if (verb == QLatin1String("start-stranger")) {
            QCOMPARE(f.engine->onConnectBTWithInfo(f.device(QStringLiteral("860000000000999"))), 1);
            QCOMPARE(f.engine->getConnectStatusByImei(QStringLiteral("860000000000999")), 0);
        } else if (verb == QLatin1String("stop")) {
            f.engine->offConnectBTWithInfo(f.device(f.vq71Imei));
        } else if (verb == QLatin1String("wait")) {
            QZ_Timing::advance(argument.toLongLong());
        } else if (verb == QLatin1String("away") || verb == QLatin1String("back")) {
            f.world->setInReach(f.vq71Address, verb == QLatin1String("back"));
            QZ_Timing::advance(0);
        } else if (verb == QLatin1String("drop")) {
            f.world->dropLinks(f.vq71Address);
            QZ_Timing::advance(0);
        } else if (verb == QLatin1String("adapter")) {
            f.world->setAdapterState(argument == QLatin1String("on") ? QZ_BleAdapterState::PoweredOn
                                                                      : QZ_BleAdapterState::PoweredOff);
            QZ_Timing::advance(0);
        } else if (verb == QLatin1String("logout")) {
            QZ_AppEvent<QZ_LoggedOut>::publish({});
            QZ_Timing::advance(0);
        } else if (verb == QLatin1String("login")) {
            f.engine->updateDeviceWithInfo(f.device(f.vq71Imei, QStringLiteral("小明")));
        } else if (verb == QLatin1String("forget")) {
            QZ_GlobalData *data = QZ_GlobalData::shareQZData();
            data->saveNewDeviceArray({QVariantMap{{"imei", f.vq71Imei}, {"wearID", 5001}, {"wearName", "小明"}}});
            data->deleteOneDeviceInfo(5001);
            QZ_Timing::advance(0);
        } else if (verb == QLatin1String("state")) {
            QCOMPARE(f.vq71State(), argument.toInt());
        } else if (verb == QLatin1String("toasts")) {
            QCOMPARE(f.toasts(), list());
        } else if (verb == QLatin1String("alerts")) {
            QCOMPARE(f.alerts(), list());
        } else if (verb == QLatin1String("notes")) {
            QCOMPARE(f.notifications, argument.toInt());
        } else if (verb == QLatin1String("linked")) {
            QCOMPARE(f.world->isLinked(f.vq71Address), argument == QLatin1String("1"));
        } else if (verb == QLatin1String("request")) {
            QCOMPARE(f.world->hasRequest(f.vq71Address), argument == QLatin1String("1"));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step: ") + step));
        }
    }

private slots:
    void cleanup() { mFixture.tearDown(); }

    void timeline_data()
    {
        QTest::addColumn<qint64>("connectDelay");
        QTest::addColumn<qint64>("dropsFor");
        QTest::addColumn<QStringList>("steps");
        const qint64 hour = 3600 * 1000;
        QTest::newRow("not seen: 0 after 5 s, failure toast, notification")
            << qint64(500) << hour
            << QStringList{"away", "start=1", "state 1", "notes 0", "wait 4999", "state 1", "toasts -", "wait 1",
                           "state 0", "toasts " + kFailed, "notes 1", "wait 60000", "toasts " + kFailed};
        QTest::newRow("seen: connected at once, success toast, the time-out finds it connected")
            << qint64(500) << hour
            << QStringList{"start=1", "wait 999", "state 1", "wait 1", "state 2", "linked 1", "toasts " + kConnected,
                           "notes 1", "wait 10000", "state 2", "toasts " + kConnected, "notes 1"};
        QTest::newRow("lost for good: weak alert at once, attempts 5 s apart, strong alert and 0 at 100 s")
            << qint64(500) << hour
            << QStringList{"start=1", "wait 1000", "drop", "state 1", "notes 2", "alerts " + kSearching, "request 1",
                           "wait 99999", "state 1", "notes 2", "request 1", "wait 1", "state 0", "notes 3",
                           "request 0", "alerts " + kSearching + "|" + kLost, "wait 60000", "linked 0",
                           "toasts " + kConnected};
        QTest::newRow("back during the 7th attempt: connected, no strong alert")
            << qint64(500) << qint64(31000)
            << QStringList{"start=1", "wait 1000", "drop", "state 1", "wait 30000", "state 1", "wait 3000", "state 2",
                           "toasts " + kConnected + "|" + kConnected, "wait 200000", "state 2",
                           "alerts " + kSearching};
        QTest::newRow("stopped while connecting: request withdrawn, the late link never comes, one notification")
            << qint64(3000) << hour
            << QStringList{"start=1", "wait 600", "request 1", "stop", "state 0", "request 0", "toasts " + kStopped,
                           "wait 10000", "state 0", "linked 0", "toasts " + kStopped, "notes 1"};
        QTest::newRow("stopped while connected: link dropped without a reconnect")
            << qint64(500) << hour
            << QStringList{"start=1", "wait 1000", "stop", "wait 0", "linked 0", "state 0", "notes 2", "wait 120000",
                           "state 0", "alerts -", "toasts " + kConnected + "|" + kStopped};
        QTest::newRow("two starts 3 s apart: only the second one's time-out ends it")
            << qint64(500) << hour
            << QStringList{"away", "start=1", "wait 3000", "start=1", "wait 2000", "state 1", "toasts -", "wait 3000",
                           "state 0", "toasts " + kFailed, "notes 1"};
        QTest::newRow("adapter off with the watch linked: all 0, one toast; back on: nothing resumes")
            << qint64(500) << hour
            << QStringList{"start=1", "wait 1000", "state 2", "adapter off", "state 0", "notes 2",
                           "toasts " + kConnected + "|" + kBluetoothOff, "adapter on", "wait 20000", "state 0",
                           "linked 0", "alerts -", "start=1", "wait 1500", "state 2"};
        QTest::newRow("adapter off with nothing linked: no word; the next start asks for Bluetooth")
            << qint64(500) << hour
            << QStringList{"away", "start=1", "adapter off", "state 1", "toasts -", "notes 0", "wait 5000", "state 0",
                           "toasts " + kFailed, "start=0", "toasts " + kFailed + "|请检查手机蓝牙", "state 0"};
        QTest::newRow("logout: 0 everywhere, the link dropped without a word")
            << qint64(500) << hour
            << QStringList{"start=1", "wait 1000", "logout", "state 0", "linked 0", "wait 120000", "alerts -",
                           "toasts " + kConnected, "notes 1"};
        QTest::newRow("forgotten by the cache while linked: 0, the link dropped without a word")
            << qint64(500) << hour
            << QStringList{"start=1", "wait 1000", "state 2", "forget", "state 0", "linked 0", "wait 120000",
                           "alerts -", "toasts " + kConnected, "notes 2"};
        QTest::newRow("a watch the cache never registered: started, stays 0, no word")
            << qint64(500) << hour
            << QStringList{"start-stranger", "wait 10000", "toasts -", "notes 0", "linked 0"};
    }
    void timeline()
    {
        QFETCH(qint64, connectDelay);
        QFETCH(qint64, dropsFor);
        QFETCH(QStringList, steps);
        mFixture.setUp(connectDelay, dropsFor);
        for (const QString &step : steps) {
            runStep(step);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("at step: ") + step));
        }
    }

    // The watches the cache stores are registered under their Bluetooth names, and their names
    // follow the cache's merges.
    void theCacheRegistersItsWatches()
    {
        mFixture.setUp();
        const QString imei = QStringLiteral("860000000003561");
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->updateOneDeviceInfoWithImei({{"imei", imei}, {"wearID", 7}, {"wearName", "甲"}}, imei);
        data->updateOneDeviceInfoWithImei({{"imei", imei}, {"wearName", "乙"}}, imei);
        const QZ_AccompanyEntry *entry = mFixture.engine->entryOf(QStringLiteral("D831DE"));
        QVERIFY(entry);
        QCOMPARE(entry->imei, imei);
        QCOMPARE(entry->wearName, QStringLiteral("乙"));
    }

    // In the background a loss and a give-up are local notices with their sounds, not alerts.
    void backgroundAlertsAreNotices()
    {
        mFixture.setUp();
        QZ_ApplicationState::shared()->setForcedBackground(true);
        runStep("start=1");
        runStep("wait 1000");
        runStep("drop");
        QZ_Timing::advance(100000);
        QZ_ApplicationState::shared()->setForcedBackground(std::nullopt);
        QCOMPARE(mFixture.alerts(), QStringList());
        QCOMPARE(QZTestWorld::notifier().textsOfKind(QStringLiteral("local")), (QStringList{kSearching, kLost}));
        QCOMPARE(mFixture.vq71State(), 0);
    }

    // Once linked, the watch is that peripheral: another advertiser of its name is never asked.
    void anotherAdvertiserOfTheNameIsIgnored()
    {
        mFixture.setUp();
        QZ_ScriptedPeripheral impostor;
        impostor.name = QStringLiteral("A5856D");
        impostor.address = QStringLiteral("AC:00:00:00:99:99");
        impostor.connectDelayMsecs = 100;
        runStep("start=1");
        runStep("wait 1000");
        runStep("state 2");
        mFixture.world->addPeripheral(impostor);
        runStep("drop");
        QZ_Timing::advance(100000);
        QVERIFY(!mFixture.world->isLinked(impostor.address));
        QCOMPARE(mFixture.vq71State(), 0);
    }

    // A watch that went away and came back at another address is linked there at the first start
    // once the old address is given up: by the engine after its last attempt, by "关闭" while it
    // searches, by a start that found nothing at the old address (after Bluetooth was off), by a
    // logout.
    void watchAtANewAddressIsLinkedAgain_data()
    {
        QTest::addColumn<QStringList>("between");
        QTest::newRow("right after the engine gave up") << QStringList{"wait 200000", "state 0"};
        QTest::newRow("after 关闭") << QStringList{"stop"};
        QTest::newRow("after a start that timed out")
            << QStringList{"adapter off", "adapter on", "start=1", "wait 5000", "state 0"};
        QTest::newRow("after a logout") << QStringList{"logout", "login"};
    }
    void watchAtANewAddressIsLinkedAgain()
    {
        QFETCH(QStringList, between);
        mFixture.setUp();
        runStep("start=1");
        runStep("wait 1000");
        runStep("state 2");
        QZ_ScriptedPeripheral moved;
        moved.name = QStringLiteral("A5856D");
        moved.address = QStringLiteral("AC:00:00:00:77:77");
        moved.connectDelayMsecs = 100;
        runStep("away");
        mFixture.world->addPeripheral(moved);
        for (const QString &step : std::as_const(between))
            runStep(step);
        runStep("start=1");
        runStep("wait 1000");
        runStep("state 2");
        QVERIFY(mFixture.world->isLinked(moved.address));
    }

    // Without an adapter the gate refuses with its toast and one log line; nothing waits on it.
    void noAdapterRefusesAtTheGate()
    {
        mFixture.setUp();
        mFixture.world->setAdapterState(QZ_BleAdapterState::Unsupported);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("accompany mode refused: no Bluetooth LE adapter"));
        QCOMPARE(mFixture.engine->onConnectBTWithInfo(mFixture.device(mFixture.vq71Imei)), 0);
        QCOMPARE(mFixture.toasts(), QStringList{"您的手机蓝牙版本过低"});
        QCOMPARE(mFixture.vq71State(), 0);
        QZ_Timing::advance(10000);
        QCOMPARE(mFixture.toasts().size(), 1);

        QZ_BleCentralSource::install(nullptr);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no Bluetooth layer"));
        QCOMPARE(mFixture.engine->onConnectBTWithInfo(mFixture.device(mFixture.vq71Imei)), 0);
    }

    void deviceTable_data()
    {
        QTest::addColumn<QVariantList>("records");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("wearName");
        const auto record = [](const QString &imei, const QString &wearName) {
            return QVariant(AccompanyFixture::device(imei, wearName));
        };
        QTest::newRow("a new IMEI gets its name") << QVariantList{record("356938035643809", "甲")} << "AF2D48"
                                                   << "356938035643809" << "甲";
        QTest::newRow("a known name takes the new wearer's name only")
            << QVariantList{record("356938035643809", "甲"), record("356938035643809", "乙")} << "AF2D48"
            << "356938035643809" << "乙";
        QTest::newRow("two IMEIs of one name share the entry, the first IMEI stays")
            << QVariantList{record("860000000003561", "甲"), record("860000000007164", "乙")} << "D831DE"
            << "860000000003561" << "乙";
        QTest::newRow("an empty IMEI makes no entry") << QVariantList{record("", "甲")} << "" << "" << "";
    }
    void deviceTable()
    {
        QFETCH(QVariantList, records);
        QFETCH(QString, name);
        QFETCH(QString, imei);
        QFETCH(QString, wearName);
        mFixture.setUp();
        mFixture.engine->resetScanData();
        for (const QVariant &entry : records)
            mFixture.engine->updateDeviceWithInfo(entry.toMap());
        const QZ_AccompanyEntry *entry = mFixture.engine->entryOf(name);
        QCOMPARE(entry != nullptr, !imei.isEmpty());
        if (entry) {
            QCOMPARE(entry->md5Str, name);
            QCOMPARE(entry->imei, imei);
            QCOMPARE(entry->wearName, wearName);
            QCOMPARE(entry->connectStatus, 0);
        }
        QCOMPARE(mFixture.engine->getConnectStatusByImei(QString()), 0);
    }
};

QZ_TEST_REGISTER(TstAccompanyEngine)
#include "tst_accompanyengine.moc"
