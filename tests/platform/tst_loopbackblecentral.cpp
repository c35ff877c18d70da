/*
 * Drives a loopback Bluetooth world built from JSON and compares the lines its central reports to
 * a listener. Time is moved by QZ_Timing::advance, so delays are checked to the millisecond, and
 * advance(0) delivers reports that are already due. A typical test scans for 500 ms to hear an
 * advertisement, takes the peripheral's handle from it, clears the listener and then connects. The
 * world plays the peripheral's side, setting values, notifying, dropping links or refusing, while
 * the central plays the phone's.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_Timing.h"

#include <QJsonDocument>

namespace {
const QString kAddress = QStringLiteral("C4:7F:51:00:00:11");
const QString kService = QStringLiteral("0000fee7-0000-1000-8000-00805f9b34fb");
const QString kCharacteristic = QStringLiteral("0000fec8-0000-1000-8000-00805f9b34fb");

// What a client of the central heard, one line per report.
class Listener : public QZ_BleCentralDelegate {
public:
    QStringList heard;
    QList<QZ_BleAdvertisement> advertisements;
    // Handle from the latest advertisement. The tests connect with it, so a scan has to have heard
    // something first; 0 means nothing was heard.
    QZ_BlePeripheral last = 0;

    void centralDidUpdateState(QZ_BleAdapterState state) override { heard << QStringLiteral("state %1").arg(int(state)); }
    void centralDidDiscover(const QZ_BleAdvertisement &advertisement) override
    {
        advertisements << advertisement;
        last = advertisement.peripheral;
    }
    void centralDidConnect(QZ_BlePeripheral) override { heard << "connected"; }
    void centralDidFailToConnect(QZ_BlePeripheral, const QString &) override { heard << "failed"; }
    // The space is added even when the error is empty, so a requested disconnect reads
    // "disconnected " with a trailing space.
    void centralDidDisconnect(QZ_BlePeripheral, const QString &error) override { heard << "disconnected " + error; }
    void peripheralDidDiscoverServices(QZ_BlePeripheral, const QList<QZ_BleServiceInfo> &services, const QString &) override
    {
        heard << QStringLiteral("services %1").arg(services.size());
    }
    void peripheralDidUpdateValue(QZ_BlePeripheral, const QString &, const QString &, const QByteArray &value,
                                  const QString &error) override
    {
        // An error is joined after the value with a space of its own. A failed read has an empty
        // value, which gives two spaces in a row: "value  not connected".
        heard << "value " + QString::fromLatin1(value) + (error.isEmpty() ? QString() : " " + error);
    }
    void peripheralDidUpdateNotificationState(QZ_BlePeripheral, const QString &, const QString &, bool notifying,
                                              const QString &) override
    {
        heard << QStringLiteral("notifying %1").arg(notifying);
    }
    void peripheralDidWriteValue(QZ_BlePeripheral, const QString &, const QString &, const QString &error) override
    {
        heard << "written" + (error.isEmpty() ? QString() : " " + error);
    }
};
} // namespace

// The loopback adapter the tests and the demo use in place of the phone's: a script read from a
// deployment's "bluetooth" section, advertisements with the signal of the moment, connections after
// the script's delay, and the GATT exchange a firmware update or the story toy would make.
class TstLoopbackBleCentral : public QObject {
    Q_OBJECT

    std::unique_ptr<QZ_LoopbackBleWorld> mWorld;
    // Made by mWorld and declared after it, so it is also destroyed before it.
    std::unique_ptr<QZ_BleCentral> mCentral;
    Listener mListener;

    void makeWorld(const QByteArray &json)
    {
        mWorld = QZ_LoopbackBleWorld::fromJson(QJsonDocument::fromJson(json).object());
        mCentral = mWorld->makeCentral();
        // Clears what an earlier world reported. It happens before the delegate is set, so the
        // first state report lands in the fresh listener once time is advanced.
        mListener = Listener();
        mCentral->setDelegate(&mListener);
    }

private slots:
    void init() { QZTestWorld::reset(); }
    void cleanup()
    {
        // The central goes before the world that made it.
        mCentral.reset();
        mWorld.reset();
    }

    // Each tick a scanning central hears every peripheral in reach with its signal of the moment;
    // entries without a name or an address are not in the world.
    void scriptedSignal()
    {
        // The steps hold until the next one, and a signal of 0 means out of reach. With a tick
        // every 500 ms the watch is heard at 500 with -58, not at 1000 and 1500, and at 2000 and
        // 2500 with -80, hence the three signals expected below.
        makeWorld(R"({"peripherals": [
            {"name": "A5856D", "address": "C4:7F:51:00:00:11", "rssi": [{"at": 0, "rssi": -58}, {"at": 1000, "rssi": 0},
                                                                        {"at": 2000, "rssi": -80}]},
            {"address": "C4:7F:51:00:00:99"}, {"name": "NOADDR"}]})");
        QCOMPARE(mWorld->peripherals().size(), 1);
        // The adapter's first state is not reported while the world is made but on the next turn
        // of the clock, even one of 0 ms.
        QZ_Timing::advance(0);
        QCOMPARE(mListener.heard, QStringList{"state 3"});
        mCentral->startScan();
        QZ_Timing::advance(2500);
        QList<int> signal;
        for (const QZ_BleAdvertisement &advertisement : mListener.advertisements) {
            QCOMPARE(advertisement.name, QStringLiteral("A5856D"));
            QCOMPARE(advertisement.address, kAddress);
            signal << advertisement.rssi;
        }
        QCOMPARE(signal, (QList<int>{-58, -80, -80}));
        mCentral->stopScan();
        // Long enough for several ticks at a time when the watch is in reach, so the count staying
        // at 3 is due to stopScan.
        QZ_Timing::advance(2000);
        QCOMPARE(mListener.advertisements.size(), 3);
    }

    // Connected after the delay; services, a read, a notification subscribed to, writes with and
    // without response; a peripheral that refuses fails; a withdrawn request never connects.
    void gattExchange()
    {
        makeWorld(R"({"peripherals": [{"name": "A5856D", "address": "C4:7F:51:00:00:11", "connectMsecs": 300}]})");
        mCentral->startScan();
        QZ_Timing::advance(500);
        const QZ_BlePeripheral watch = mListener.last;
        QVERIFY(watch != 0);
        mListener.heard.clear();
        mCentral->connectPeripheral(watch);
        // One millisecond short of the scripted 300, then the last one: the connection must come
        // neither early nor late.
        QZ_Timing::advance(299);
        QCOMPARE(mListener.heard, QStringList());
        QZ_Timing::advance(1);
        QCOMPARE(mListener.heard, QStringList{"connected"});

        mWorld->setValue(kAddress, kService, kCharacteristic, "v1");
        mCentral->readValue(watch, kService, kCharacteristic);
        // The subscription has to be in effect before the world notifies below, so the clock is
        // advanced between the two.
        mCentral->setNotifyValue(watch, kService, kCharacteristic, true);
        mCentral->writeValue(watch, kService, kCharacteristic, "w1", QZ_BleWriteMode::WithResponse);
        // A write without response is not reported to the listener. That is why "written" appears
        // once below, while writesTo lists both values.
        mCentral->writeValue(watch, kService, kCharacteristic, "w2", QZ_BleWriteMode::WithoutResponse);
        QZ_Timing::advance(0);
        mWorld->notify(kAddress, kService, kCharacteristic, "n1");
        QZ_Timing::advance(0);
        QCOMPARE(mListener.heard, (QStringList{"connected", "value v1", "notifying 1", "written", "value n1"}));
        QCOMPARE(mWorld->writesTo(kAddress), (QList<QByteArray>{"w1", "w2"}));

        mListener.heard.clear();
        mCentral->cancelPeripheralConnection(watch);
        // A read on a link that was just given up is still answered, with an error, so a client
        // waiting for the value is not left hanging.
        mCentral->readValue(watch, kService, kCharacteristic);
        QZ_Timing::advance(0);
        QCOMPARE(mListener.heard, (QStringList{"disconnected ", "value  not connected"}));

        mListener.heard.clear();
        mCentral->connectPeripheral(watch);
        // Withdrawn before the 300 ms are over: 1000 ms later there is neither "connected" nor
        // "disconnected", since there never was a link.
        mCentral->cancelPeripheralConnection(watch);
        QZ_Timing::advance(1000);
        QCOMPARE(mListener.heard, QStringList());
        QVERIFY(!mWorld->isLinked(kAddress));
    }

    // Switched off, every link and request goes with only the state reported; a drop is reported
    // and the peripheral stays away for its script's time.
    void adapterAndDrops()
    {
        makeWorld(R"({"peripherals": [{"name": "A5856D", "address": "C4:7F:51:00:00:11", "connectMsecs": 100,
                                        "dropsLinkForMsecs": 3000}]})");
        mCentral->startScan();
        QZ_Timing::advance(500);
        mCentral->connectPeripheral(mListener.last);
        QZ_Timing::advance(100);
        QVERIFY(mWorld->isLinked(kAddress));
        mListener.heard.clear();
        // Without an address this drops the links of the whole world;
        // hungRadioRefusesUntilRestarted passes an address to drop one.
        mWorld->dropLinks();
        QZ_Timing::advance(0);
        QCOMPARE(mListener.heard, QStringList{"disconnected the link was lost"});
        // Asked while the peripheral is away, the request is kept and not failed. At 2999 ms it is
        // still pending; the further 600 ms take in the end of the 3000 ms away and the 100 ms the
        // connection needs.
        mCentral->connectPeripheral(mListener.last);
        QZ_Timing::advance(2999);
        QVERIFY(!mWorld->isLinked(kAddress));
        QVERIFY(mWorld->hasRequest(kAddress));
        QZ_Timing::advance(600);
        QVERIFY(mWorld->isLinked(kAddress));

        mListener.heard.clear();
        mWorld->setAdapterState(QZ_BleAdapterState::PoweredOff);
        QZ_Timing::advance(0);
        // Powering off ends the link without a "disconnected" line, so a client has to treat the
        // state change itself as the loss of its links.
        QCOMPARE(mListener.heard, QStringList{"state 2"});
        QVERIFY(!mWorld->isLinked(kAddress));
        QCOMPARE(mCentral->state(), QZ_BleAdapterState::PoweredOff);
        // Starting a scan while the adapter is off has no effect, and isScanning tells so.
        mCentral->startScan();
        QVERIFY(!mCentral->isScanning());
    }

    void refusingPeripheralFails()
    {
        makeWorld(R"({"peripherals": [{"name": "A5856D", "address": "C4:7F:51:00:00:11", "failsToConnect": true}]})");
        mCentral->startScan();
        QZ_Timing::advance(500);
        mListener.heard.clear();
        mCentral->connectPeripheral(mListener.last);
        QZ_Timing::advance(500);
        // The whole list is compared, so a refusal is reported exactly once and with no
        // "connected" before it.
        QCOMPARE(mListener.heard, QStringList{"failed"});
        QVERIFY(!mWorld->isLinked(kAddress));
    }

    // A radio that hangs after a link: dropped, it still advertises but refuses every connection
    // until it is set back, then links again.
    void hungRadioRefusesUntilRestarted()
    {
        makeWorld(R"({"peripherals": [{"name": "VedeVeve", "address": "C4:7F:51:00:00:11", "connectMsecs": 100}]})");
        mCentral->startScan();
        QZ_Timing::advance(500);
        mCentral->connectPeripheral(mListener.last);
        QZ_Timing::advance(100);
        QVERIFY(mWorld->isLinked(kAddress));

        // Changes the running world, where refusingPeripheralFails sets the same in the script.
        // This script names no time away after a drop, so the peripheral is expected to advertise
        // again within the next 500 ms.
        mWorld->setFailsToConnect(kAddress, true);
        mWorld->dropLinks(kAddress);
        // Several attempts show that a failed connection does not itself end the refusal; only
        // setFailsToConnect(false) does.
        for (int attempt = 0; attempt < 3; ++attempt) {
            mListener.heard.clear();
            mListener.advertisements.clear();
            QZ_Timing::advance(500);
            QVERIFY2(!mListener.advertisements.isEmpty(), "a hung radio still advertises");
            mCentral->connectPeripheral(mListener.last);
            QZ_Timing::advance(100);
            // Looks for the line instead of comparing the whole list: the report of the drop is
            // delivered by the first advance in the loop, after the list was cleared, and so
            // stands beside "failed" in the first round.
            QVERIFY(mListener.heard.contains(QStringLiteral("failed")));
            QVERIFY(!mWorld->isLinked(kAddress));
        }

        mWorld->setFailsToConnect(kAddress, false);
        mListener.heard.clear();
        mCentral->connectPeripheral(mListener.last);
        QZ_Timing::advance(100);
        QVERIFY(mListener.heard.contains(QStringLiteral("connected")));
        QVERIFY(mWorld->isLinked(kAddress));
    }
};

QZ_TEST_REGISTER(TstLoopbackBleCentral)
#include "tst_loopbackblecentral.moc"
