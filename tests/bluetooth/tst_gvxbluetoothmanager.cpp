/*
 * Checks the manager's scan, connect, discover, notify and cleanup calls against one scripted
 * watch in a loopback world. init() connects the manager's signals to lambdas that append a word
 * to mEvents, and the discovery lambda also keeps the peripheral handle that later calls need.
 * Nothing is awaited in real time: a test makes a call, advances the clock so the world can
 * answer, then compares the words and the link.
 */
#include "GVXBluetoothManager.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_Timing.h"


// The update's own central on the loopback adapter: every advertisement reported, the events in
// the central's order, and cleanup() unsubscribing or dropping the link.
class TstGvxBluetoothManager : public QObject {
    Q_OBJECT

    static inline const QString kAddress = QStringLiteral("AC:00:00:00:00:11");
    static inline const QString kService = QStringLiteral("6e400001-b5a3-f393-e0a9-e50e24dcca9e");
    static inline const QString kTx = QStringLiteral("6e400003-b5a3-f393-e0a9-e50e24dcca9e");

    std::unique_ptr<QZ_LoopbackBleWorld> mWorld;
    std::unique_ptr<GVXBluetoothManager> mManager;
    // Filled by the discovery signal and not reset by init(), so a test has to scan before it uses
    // the handle.
    QZ_BlePeripheral mPeripheral = 0;
    QStringList mEvents;

    void connectToWatch()
    {
        mManager->scanUUID();
        // 600 ms is long enough for one advertisement, which sets mPeripheral before
        // connectPeripheral() reads it. The second 600 ms let the connection come up before
        // services are asked for.
        QZ_Timing::advance(600);
        mManager->stopScan();
        mManager->connectPeripheral(mPeripheral);
        QZ_Timing::advance(600);
        mManager->discoverServices(mPeripheral);
        QZ_Timing::advance(10);
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        mWorld = std::make_unique<QZ_LoopbackBleWorld>();
        QZ_ScriptedPeripheral watch;
        watch.name = QStringLiteral("A5856D");
        watch.address = kAddress;
        watch.services = {{kService, {{kTx, true, false, false, true}}}};
        mWorld->addPeripheral(watch);
        // Installed before the manager is made, so that the manager finds this world whenever it
        // asks for a central.
        QZ_BleCentralSource::install(mWorld.get());
        mManager = std::make_unique<GVXBluetoothManager>();
        mEvents.clear();
        connect(mManager.get(), &GVXBluetoothManager::didDiscoverPeripheral, this, [this](const QZ_BleAdvertisement &ad) {
            mPeripheral = ad.peripheral;
            mEvents << "discover";
        });
        connect(mManager.get(), &GVXBluetoothManager::didConnectPeripheral, this, [this] { mEvents << "connect"; });
        connect(mManager.get(), &GVXBluetoothManager::didDisconnectPeripheral, this, [this] { mEvents << "disconnect"; });
        connect(mManager.get(), &GVXBluetoothManager::didDiscoverServices, this, [this] { mEvents << "services"; });
        connect(mManager.get(), &GVXBluetoothManager::didDiscoverCharacteristicsForService, this,
                [this] { mEvents << "characteristics"; });
        connect(mManager.get(), &GVXBluetoothManager::didUpdateNotificationStateForCharacteristic, this,
                [this](QZ_BlePeripheral, const QString &, const QString &, bool notifying) {
                    mEvents << (notifying ? "notifying" : "not notifying");
                });
    }
    void cleanup()
    {
        // The reverse of init(): the manager goes while its world still exists, and the source is
        // uninstalled before the world is destroyed because install() was given a bare pointer to
        // it.
        mManager.reset();
        QZ_BleCentralSource::install(nullptr);
        mWorld.reset();
    }

    void everyAdvertisementIsReported()
    {
        mManager->scanUUID();
        QZ_Timing::advance(1600);
        QCOMPARE(mEvents, (QStringList{"discover", "discover", "discover"}));
        // The second half of the check: a further 1000 ms after stopScan() must leave the count at
        // three.
        mManager->stopScan();
        QZ_Timing::advance(1000);
        QCOMPARE(mEvents.size(), 3);
    }

    void eventsInTheCentralsOrder()
    {
        connectToWatch();
        // mid(1) skips the single "discover" from the 600 ms scan; a second one would shift the
        // list and fail the comparison.
        QCOMPARE(mEvents.mid(1), (QStringList{"connect", "services", "characteristics"}));
    }

    void cleanupUnsubscribesOrDisconnects_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("subscribed");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("linked");
        QTest::newRow("not connected: nothing") << false << false << QStringList() << false;
        QTest::newRow("connected, not notifying: disconnects") << true << false << QStringList{"disconnect"} << false;
        QTest::newRow("connected, notifying: only unsubscribes") << true << true << QStringList{"not notifying"} << true;
    }
    void cleanupUnsubscribesOrDisconnects()
    {
        QFETCH(bool, connected);
        QFETCH(bool, subscribed);
        QFETCH(QStringList, after);
        QFETCH(bool, linked);
        // Scanning in all rows gives even the unconnected one a real handle, so its empty result
        // comes from the missing link and not from a handle of 0.
        mManager->scanUUID();
        QZ_Timing::advance(600);
        mManager->stopScan();
        if (connected)
            connectToWatch();
        if (subscribed) {
            mManager->setNotifyValue(mPeripheral, kService, kTx, true);
            QZ_Timing::advance(10);
        }
        // Taken after the subscription, so "notifying" and the connection's events stay out of the
        // comparison.
        const qsizetype before = mEvents.size();
        // The upper-case UUID differs from the lower-case one subscribed to; the last row passes
        // only if the characteristic is matched regardless of case.
        mManager->cleanup(mPeripheral, kTx.toUpper());
        QZ_Timing::advance(10);
        QCOMPARE(mEvents.mid(before), after);
        QCOMPARE(mWorld->isLinked(kAddress), linked);
    }

    void disconnectWithoutPeripheralDoesNothing()
    {
        connectToWatch();
        const qsizetype before = mEvents.size();
        // Handle 0 stands for no peripheral, so the existing link to the watch must survive the
        // call.
        mManager->disConnect(0);
        QZ_Timing::advance(10);
        QCOMPARE(mEvents.size(), before);
        QVERIFY(mWorld->isLinked(kAddress));
    }
};

QZ_TEST_REGISTER(TstGvxBluetoothManager)
#include "tst_gvxbluetoothmanager.moc"
