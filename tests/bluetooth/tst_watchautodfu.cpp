#include "DevServerBluetooth.h"
#include "DevServerFirmwareService.h"
#include "DfuFixture.h"
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_BlueToothEngine.h"
#include "QZ_BluetoothScreens.h"
#include "QZ_ScreenFactoryTable.h"

#include <QtEndian>

// Declared before the first data table names it, which GCC insists on when optimising.
Q_DECLARE_METATYPE(QZ_DfuBootLoaderSwitches)

// The update manager against the scripted watch and boot loader on virtual time: the two runs,
// the exchange byte for byte, the feedback timer, and every way a run ends.
class TstWatchAutoDfu : public QObject {
    Q_OBJECT

    DfuFixture mFixture;

    QStringList alerts() const { return QZTestWorld::notifier().textsOfKind(QStringLiteral("alert")); }
    int state() const { return mFixture.manager->model(); }
    QList<QByteArray> watchWrites() const { return mFixture.world->writesTo(DfuFixture::watchAddress); }

private slots:
    void cleanup() { mFixture.tearDown(); }

    void rebootCommand_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("an IMEI: the last four digits of its MD5") << "356938035643809" << QByteArray("vq*btota*F9B6*");
        QTest::newRow("no IMEI: 10 characters") << "" << QByteArray("vq*btota**");
    }
    void rebootCommand()
    {
        QFETCH(QString, imei);
        QFETCH(QByteArray, command);
        QCOMPARE(QZ_WatchAutoDFUManager::rebootCommand(imei), command);
        QCOMPARE(QZ_WatchAutoDFUManager::md5Fromsubstring(imei),
                 imei.isEmpty() ? QString() : QZ_WatchAutoDFUManager::md5Encrypt(imei).right(4));
        // The watch handed over gets it, whichever watch is selected meanwhile.
        QVERIFY(mFixture.setUp(1000, {}, [&imei](QZ_ScriptedWatchApplication::Script &script) { script.imei = imei; }));
        mFixture.manager->setWatchImei(imei);
        mFixture.manager->startUpgrade();
        QVERIFY(DfuFixture::runUntil([this] { return !watchWrites().isEmpty(); }));
        QCOMPARE(watchWrites(), QList<QByteArray>{command});
        QCOMPARE(state(), int(QZ_WatchAutoDFUManager::WithApplication));
        QVERIFY(DfuFixture::runUntil([this] { return mFixture.watch->rebootCommands() == 1 && state() == 1002; }));
    }

    // The feedback alert comes 3 s after the watch's last "RESTART"; the restart's lost link is
    // reported first.
    void firstRunEndsWithTheFeedbackAlert()
    {
        QVERIFY(mFixture.setUp(1000, {}, [](QZ_ScriptedWatchApplication::Script &script) {
            script.restartReplies = 2; // 200 ms and 1,200 ms after the command
            script.restartAfterMsecs = 2000;
        }));
        mFixture.manager->startUpgrade();
        QCOMPARE(state(), int(QZ_WatchAutoDFUManager::UpgradeLooking));
        QVERIFY(DfuFixture::runUntil([this] { return !watchWrites().isEmpty(); }));
        DfuFixture::run(4100);
        QCOMPARE(mFixture.events, QStringList{"error:蓝牙连接断开"});
        QCOMPARE(state(), 1002);
        QVERIFY(alerts().isEmpty());
        DfuFixture::run(200);
        QCOMPARE(alerts(), QStringList{mFixture.feedbackText()});
        QCOMPARE(mFixture.events, (QStringList{"error:蓝牙连接断开", "error:" + mFixture.feedbackText()}));
    }

    // The vq71 of the demo's deployment: its application restarts into its boot loader, which
    // validates the image the simulator offers; its receipts take their time.
    void demoDeploymentTakesTheOfferedImage()
    {
        const QJsonObject section = DevServerBluetooth::demoDeploymentSection();
        QVERIFY(mFixture.setUpFromDeployment(section, DevServerFirmwareService::intelHex(DevServerFirmwareService::vq71Image())));
        const QZ_ScriptedPeripheral *bootLoader = mFixture.world->peripheral(QStringLiteral("C4:7F:51:00:00:12"));
        QVERIFY(bootLoader && bootLoader->name == "DfuTarg");
        QCOMPARE(mFixture.world->rssiNow(bootLoader->address), 0); // until the watch restarts into it
        mFixture.manager->startUpgrade();
        QVERIFY(DfuFixture::runUntil([this] { return mFixture.events.contains("error:蓝牙连接断开"); }));
        mFixture.events.clear();
        mFixture.manager->startUpgrade();
        const auto percent = [this] {
            const QStringList percents = mFixture.events.filter("percent:");
            return percents.isEmpty() ? -1 : percents.last().mid(8).toInt();
        };
        QVERIFY(DfuFixture::runUntil([&percent] { return percent() >= 50; }));
        const qint64 halfway = QZ_Clock::currentMSecsSinceEpoch();
        QVERIFY(DfuFixture::runUntil([this] { return mFixture.events.contains("finish"); }, 60000));
        QVERIFY2(QZ_Clock::currentMSecsSinceEpoch() - halfway > 1000, "the second half of the transfer took no time");
        QVERIFY(mFixture.errors().isEmpty());
        QCOMPARE(mFixture.events.first(), "opened:" + QString::number(DevServerFirmwareService::vq71Image().size()));
    }

    void stopUpgradeCancelsTheFeedbackAlert()
    {
        QVERIFY(mFixture.setUp());
        mFixture.manager->startUpgrade();
        QVERIFY(DfuFixture::runUntil([this] { return !watchWrites().isEmpty(); }));
        mFixture.manager->stopUpgrade();
        QCOMPARE(state(), 1002);
        DfuFixture::run(10000);
        QVERIFY(alerts().isEmpty());
        QVERIFY(!mFixture.events.contains("error:" + mFixture.feedbackText()));
    }

    // Both runs: the second press within 3 s of the last reply is not ended by the first run's
    // timer; the boot loader receives objcopy's binary in order; success only after the drop.
    void twoRunsLoadTheImage()
    {
        QVERIFY(mFixture.setUp(1000));
        mFixture.manager->startUpgrade();
        QVERIFY(DfuFixture::runUntil([this] { return mFixture.events.contains("error:蓝牙连接断开"); }));
        mFixture.events.clear();
        mFixture.manager->startUpgrade(); // within 3 s of the "RESTART"
        QVERIFY(DfuFixture::runUntil([this] { return mFixture.events.contains("all"); }));
        QVERIFY(!mFixture.events.contains("finish"));
        QVERIFY(DfuFixture::runUntil([this] { return mFixture.events.contains("finish"); }));
        DfuFixture::run(5000);
        QVERIFY(alerts().isEmpty());
        QCOMPARE(state(), 1002);

        QCOMPARE(mFixture.bootLoader->received().toHex(), mFixture.binary.toHex());
        QVERIFY(mFixture.bootLoader->activated());
        const QStringList exchange = mFixture.bootLoader->exchange();
        const int packets = int((mFixture.binary.size() + 19) / 20);
        QCOMPARE(exchange.size(), 4 + packets + 2);
        QByteArray sizeRecord(12, 0);
        qToLittleEndian<quint32>(quint32(mFixture.binary.size()), sizeRecord.data() + 8);
        QCOMPARE(exchange.mid(0, 4), (QStringList{"cp:0104", "pk:" + QString::fromLatin1(sizeRecord.toHex()), "cp:080a00", "cp:03"}));
        QCOMPARE(exchange.mid(4 + packets), (QStringList{"cp:04", "cp:05"}));
        for (const QString &packet : exchange.mid(4, packets - 1))
            QCOMPARE(packet.size(), 3 + 40);

        // Opened, then percentages rising from 0 and below 100, then the last packet, then success.
        QCOMPARE(mFixture.events.first(), "opened:" + QString::number(mFixture.binary.size()));
        QCOMPARE(mFixture.events.mid(mFixture.events.size() - 2), (QStringList{"all", "finish"}));
        const QStringList percents = mFixture.events.filter("percent:");
        QCOMPARE(percents.size(), packets - 1);
        QCOMPARE(percents.first(), "percent:0");
        int previous = -1;
        for (const QString &event : percents) {
            const int value = event.mid(8).toInt();
            QVERIFY(value >= previous && value < 100);
            previous = value;
        }
        QVERIFY(mFixture.errors().isEmpty());
    }

    void secondRunEnds_data()
    {
        QTest::addColumn<QZ_DfuBootLoaderSwitches>("switches");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("lastControlWrite");
        const auto status = [](quint8 request, quint8 value) {
            QZ_DfuBootLoaderSwitches switches;
            switches.statusOf.insert(request, value);
            return switches;
        };
        QTest::newRow("start: status 2") << status(1, 2) << "Error on StartDFU\n Message: Invalid Response" << "cp:06";
        QTest::newRow("start: status 4") << status(1, 4) << "Error on StartDFU\n Message: Data Size Exceeds" << "cp:06";
        QTest::newRow("receive: status 6") << status(3, 6) << "Error on Receive Firmware Image\n Message: Operation Failed" << "cp:06";
        QTest::newRow("validate: status 5")
            << status(4, 5) << "Error on Validate Firmware Request\n Message: CRC Error" << "cp:06";
        QTest::newRow("validate: status 0") << status(4, 0) << "Error on Validate Firmware Request\n Message: unknown Error" << "cp:06";
        QTest::newRow("validate: status 7") << status(4, 7) << "Error on Validate Firmware Request\n Message: unknown Error" << "cp:06";
        QZ_DfuBootLoaderSwitches miscount;
        miscount.receiptCountOffset = 1;
        QTest::newRow("a receipt counting another byte count")
            << miscount << "Error on Packet Receipt\n Message: 201 bytes received, 200 sent" << "cp:06";
        QZ_DfuBootLoaderSwitches noPacket;
        noPacket.withoutPacketCharacteristic = true;
        QTest::newRow("no packet characteristic") << noPacket << "扫描特征码失败" << "";
        QZ_DfuBootLoaderSwitches drop;
        drop.dropAfterPackets = 15;
        QTest::newRow("link lost mid-transfer") << drop << "蓝牙连接断开" << "cp:03";
    }
    void secondRunEnds()
    {
        QFETCH(QZ_DfuBootLoaderSwitches, switches);
        QFETCH(QString, error);
        QFETCH(QString, lastControlWrite);
        QVERIFY(mFixture.setUp(1000, switches));
        QVERIFY(mFixture.rebootIntoBootLoader());
        mFixture.events.clear();
        mFixture.manager->startUpgrade();
        QVERIFY(DfuFixture::runUntil([this] { return !mFixture.errors().isEmpty(); }));
        DfuFixture::run(3000);
        QCOMPARE(mFixture.errors(), QStringList{"error:" + error});
        QVERIFY(!mFixture.events.contains("finish"));
        QCOMPARE(state(), 1002);
        const QStringList controls = mFixture.bootLoader->exchange().filter(QRegularExpression("^cp:"));
        QCOMPARE(controls.isEmpty() ? QString() : controls.last(), lastControlWrite);
        QVERIFY(!mFixture.world->isLinked(DfuFixture::bootAddress)); // found again by the next press
    }

    // A peer that claims the image received or validated after a few packets, then leaves, never
    // has the phone say the watch was updated: nothing is activated and the run ends in an error.
    void claimedSuccessIsNoSuccess_data()
    {
        QTest::addColumn<QList<QByteArray>>("claims");
        QTest::newRow("validated after 3 %") << QList<QByteArray>{QByteArray::fromHex("100401")};
        QTest::newRow("received, then validated, after 3 %")
            << QList<QByteArray>{QByteArray::fromHex("100301"), QByteArray::fromHex("100401")};
    }
    void claimedSuccessIsNoSuccess()
    {
        QFETCH(QList<QByteArray>, claims);
        QZ_DfuBootLoaderSwitches switches;
        switches.claimAfterPackets = 2;
        switches.claims = claims;
        QVERIFY(mFixture.setUp(1000, switches));
        QVERIFY(mFixture.rebootIntoBootLoader());
        mFixture.events.clear();
        mFixture.manager->startUpgrade();
        QVERIFY(DfuFixture::runUntil([this] { return !mFixture.errors().isEmpty() || mFixture.events.contains("finish"); }));
        DfuFixture::run(3000);
        QVERIFY(!mFixture.events.contains("finish"));
        QCOMPARE(mFixture.errors().size(), 1);
        QVERIFY(!mFixture.bootLoader->exchange().contains("cp:05"));
        QCOMPARE(state(), 1002);
    }

    // A boot loader that stops answering, or never answers usably (notifications under 3 bytes are
    // no responses), ends the run after the step time-out: reset system goes out so that it takes
    // the next run afresh, and the link is let go.
    void silentBootLoaderEndsTheRun_data()
    {
        QTest::addColumn<QZ_DfuBootLoaderSwitches>("switches");
        QTest::addColumn<int>("exchanged"); // writes before the boot loader fell silent, reset excluded
        QZ_DfuBootLoaderSwitches shortOnes;
        shortOnes.shortNotifications = true;
        QTest::newRow("short notifications only") << shortOnes << 2;
        QZ_DfuBootLoaderSwitches stalled;
        stalled.receiptDelayMsecs = 24ll * 3600 * 1000;
        QTest::newRow("no receipt after the first packets") << stalled << 4 + 10;
    }
    void silentBootLoaderEndsTheRun()
    {
        QFETCH(QZ_DfuBootLoaderSwitches, switches);
        QFETCH(int, exchanged);
        QVERIFY(mFixture.setUp(1000, switches));
        QVERIFY(mFixture.rebootIntoBootLoader());
        mFixture.events.clear();
        mFixture.manager->startUpgrade();
        QVERIFY(DfuFixture::runUntil([this] { return !mFixture.errors().isEmpty(); }, 60000));
        QCOMPARE(mFixture.errors(), QStringList{"error:蓝牙连接断开"});
        const QStringList exchange = mFixture.bootLoader->exchange();
        QCOMPARE(exchange.size(), exchanged + 1);
        QCOMPARE(exchange.last(), "cp:06");
        QCOMPARE(state(), 1002);
        QVERIFY(!mFixture.world->isLinked(DfuFixture::bootAddress));
    }

    // A watch that is seen but never links, or links and never shows its services, ends the run
    // within the step time of its last sign: nothing written to it, no link or request left.
    void stuckWatchEndsTheRunInTime_data()
    {
        QTest::addColumn<bool>("versionQuery");
        QTest::addColumn<qint64>("connectDelay");
        QTest::addColumn<bool>("answersDiscovery");
        QTest::addColumn<QString>("error");
        const qint64 never = 24ll * 3600 * 1000;
        QTest::newRow("update: never links") << false << never << true << "蓝牙连接失败";
        QTest::newRow("update: links, never shows its services") << false << qint64(300) << false << "蓝牙连接断开";
        QTest::newRow("version query: never links") << true << never << true << "蓝牙连接失败";
    }
    void stuckWatchEndsTheRunInTime()
    {
        QFETCH(bool, versionQuery);
        QFETCH(qint64, connectDelay);
        QFETCH(bool, answersDiscovery);
        QFETCH(QString, error);
        QVERIFY(mFixture.setUp(1000, {}, [&](QZ_ScriptedWatchApplication::Script &script) {
            script.connectDelayMsecs = connectDelay;
            script.answersServiceDiscovery = answersDiscovery;
        }));
        if (versionQuery)
            mFixture.manager->getDeviceVersion();
        else
            mFixture.manager->startUpgrade();
        const int looking = versionQuery ? QZ_WatchAutoDFUManager::VersionLooking : QZ_WatchAutoDFUManager::UpgradeLooking;
        QVERIFY(DfuFixture::runUntil([this, looking] { return state() != looking; }));
        const qint64 seen = QZ_Clock::currentMSecsSinceEpoch();
        QVERIFY(DfuFixture::runUntil([this] { return !mFixture.errors().isEmpty(); }, 60000));
        const qint64 lastSign = seen + (answersDiscovery ? 0 : connectDelay);
        QVERIFY(QZ_Clock::currentMSecsSinceEpoch() - lastSign <= QZ_WatchAutoDFUManager::kStepMsecs + 20);
        QCOMPARE(mFixture.errors(), QStringList{"error:" + error});
        QCOMPARE(state(), 1002);
        QVERIFY(watchWrites().isEmpty());
        QVERIFY(!mFixture.world->isLinked(DfuFixture::watchAddress));
    }

    // Once the watch was seen, a boot loader elsewhere on the air is never sent our image.
    void foreignBootLoaderIsIgnored()
    {
        QVERIFY(mFixture.setUp());
        QVERIFY(mFixture.rebootIntoBootLoader()); // the watch seen at its address
        mFixture.events.clear();
        QZ_DfuBootLoaderSwitches inReach;
        inReach.inReach = true;
        QZ_ScriptedDfuBootLoader neighbour(mFixture.world.get(), "AC:00:00:00:00:99", mFixture.binary, inReach);
        mFixture.world->setInReach(DfuFixture::watchAddress, false);
        mFixture.world->setInReach(DfuFixture::bootAddress, false);
        mFixture.events.clear();
        mFixture.manager->startUpgrade();
        DfuFixture::run(10500);
        QCOMPARE(mFixture.errors(), QStringList{"error:未找到蓝牙"});
        QVERIFY(neighbour.exchange().isEmpty());
        QCOMPARE(state(), 1002);
    }

    // A watch stuck in its boot loader is recovered by an installation that never saw it: the
    // first boot loader on the air takes the image.
    void newInstallationRecoversAWatchInItsBootLoader()
    {
        QZ_DfuBootLoaderSwitches inReach;
        inReach.inReach = true;
        QVERIFY(mFixture.setUp(1000, inReach));
        mFixture.world->setInReach(DfuFixture::watchAddress, false);
        mFixture.manager->startUpgrade();
        QVERIFY(DfuFixture::runUntil([this] { return mFixture.events.contains("finish") || !mFixture.errors().isEmpty(); }));
        QVERIFY(mFixture.errors().isEmpty());
        QCOMPARE(mFixture.bootLoader->received(), mFixture.binary);
    }

    void runRefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QString>("digest");
        QTest::addColumn<QString>("error");
        const QByteArray hex = DfuFixture::imageHex(100);
        QByteArray badSum = hex;
        badSum[20] = badSum[20] == '0' ? '1' : '0';
        const QString open = QStringLiteral("Error on openning file\n Message: file is empty or not exist");
        QTest::newRow("missing file") << "gone.hex" << QByteArray() << "" << open;
        QTest::newRow("empty file") << "empty.bin" << QByteArray("") << "" << open;
        QTest::newRow("bad HEX checksum") << "bad.hex" << badSum << "" << "升级文件异常";
        QTest::newRow("digest of another image") << "d.hex" << hex << QString(64, QLatin1Char('a')) << "升级文件异常";
        QTest::newRow("another extension") << "w.zip" << QByteArray("PK") << "" << "升级文件异常";
        QTest::newRow("a name outside the folder") << "../w.bin" << QByteArray() << "" << "升级文件异常";
        QTest::newRow("no name") << "" << QByteArray() << "" << "升级文件异常";
    }
    void runRefusedBeforeAnythingIsSent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, digest);
        QFETCH(QString, error);
        QVERIFY(mFixture.setUp());
        if (!content.isNull() && !name.contains('/'))
            QVERIFY(DfuFixture::storeImage(name, content));
        mFixture.manager->setHexName(name);
        mFixture.manager->setImageDigest(digest);
        mFixture.manager->startUpgrade();
        DfuFixture::run(12000);
        QCOMPARE(mFixture.events, QStringList{"error:" + error});
        QVERIFY(watchWrites().isEmpty());
        QCOMPARE(state(), 1002);
    }

    void watchWithoutTxCharacteristic()
    {
        QVERIFY(mFixture.setUp(1000, {}, [](QZ_ScriptedWatchApplication::Script &script) { script.withoutTx = true; }));
        mFixture.manager->startUpgrade();
        QVERIFY(DfuFixture::runUntil([this] { return !mFixture.errors().isEmpty(); }));
        QCOMPARE(mFixture.errors(), QStringList{"error:扫描特征码失败"});
        QVERIFY(watchWrites().isEmpty());
    }

    // The query finds the watch by itself and is back in 1002 before it lets the link go.
    void versionQuery()
    {
        QVERIFY(mFixture.setUp());
        mFixture.manager->getDeviceVersion();
        QCOMPARE(state(), int(QZ_WatchAutoDFUManager::VersionLooking));
        QVERIFY(DfuFixture::runUntil([this] { return mFixture.events.filter("version:").size() == 1; }));
        DfuFixture::run(2000);
        QCOMPARE(mFixture.events, QStringList{"version:2.0.1"});
        QCOMPARE(watchWrites(), QList<QByteArray>{"@getinfo@"});
        QCOMPARE(state(), 1002);
        QVERIFY(!mFixture.world->isLinked(DfuFixture::watchAddress));
    }

    // The Bluetooth feature installs the manager as the hub's port and its page by name.
    void installedForTheHub()
    {
        QVERIFY(mFixture.setUp());
        QZ_BluetoothScreens::registerScreens();
        QCOMPARE(QZ_WatchUpgradeManager::installed(), static_cast<QZ_WatchUpgradeManager *>(mFixture.manager));
        QVERIFY(QZ_ScreenFactoryTable::shared().hasNamedScreen("QZ_WatchUpgradeDetailViewController"));
        QZ_BlueToothEngine::destroyShareQZBlueTooth();
    }
};

QZ_TEST_REGISTER(TstWatchAutoDfu)
#include "tst_watchautodfu.moc"
