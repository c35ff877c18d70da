// The story link on virtual time against the loopback toy: the states it reports and when, the
// dialogs it asks for, the frames it writes, and what reaches its delegate.

#include "QZTest.h"

#include "BTUtilityClass.h"
#include "QZ_AudioFilePlayer.h"
#include "QZ_AudioPlayer.h"
#include "QZTestWorld.h"
#include "QZ_Paths.h"
#include "StoryLinkFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {
using State = QList<qint64>;

// Reports a discovery error for every service discovery, and otherwise is the central it wraps.
class FailingDiscoveryCentral : public QObject, public QZ_BleCentral {
public:
    // Takes ownership of the wrapped central, which lives as long as this one.
    explicit FailingDiscoveryCentral(std::unique_ptr<QZ_BleCentral> inner) : mInner(std::move(inner)) {}
    void setDelegate(QZ_BleCentralDelegate *delegate) override
    {
        // The delegate is kept here and also handed on: the wrapped central reports scanning and
        // connecting to it directly, while the discovery error below is sent from this class.
        mDelegate = delegate;
        mInner->setDelegate(delegate);
    }
    QZ_BleAdapterState state() const override { return mInner->state(); }
    QString unsupportedReason() const override { return mInner->unsupportedReason(); }
    void startScan() override { mInner->startScan(); }
    void stopScan() override { mInner->stopScan(); }
    bool isScanning() const override { return mInner->isScanning(); }
    void connectPeripheral(QZ_BlePeripheral peripheral) override { mInner->connectPeripheral(peripheral); }
    void cancelPeripheralConnection(QZ_BlePeripheral peripheral) override
    {
        mInner->cancelPeripheralConnection(peripheral);
    }
    void discoverServices(QZ_BlePeripheral peripheral) override
    {
        // The wrapped central is never asked to discover. The error goes out through a zero-delay
        // timer, so the caller has returned from discoverServices() before its delegate is called,
        // and the delegate is looked up when the timer fires.
        QZ_Timing::singleShot(0, this, [this, peripheral] {
            if (mDelegate)
                mDelegate->peripheralDidDiscoverServices(peripheral, {}, QStringLiteral("GATT error 133"));
        });
    }
    void readValue(QZ_BlePeripheral p, const QString &s, const QString &c) override { mInner->readValue(p, s, c); }
    void setNotifyValue(QZ_BlePeripheral p, const QString &s, const QString &c, bool on) override
    {
        mInner->setNotifyValue(p, s, c, on);
    }
    void writeValue(QZ_BlePeripheral p, const QString &s, const QString &c, const QByteArray &v,
                    QZ_BleWriteMode mode) override
    {
        mInner->writeValue(p, s, c, v, mode);
    }

private:
    std::unique_ptr<QZ_BleCentral> mInner;
    QZ_BleCentralDelegate *mDelegate = nullptr;
};
} // namespace

// State numbers as the tests below meet them: 1 unsupported adapter, 3 Bluetooth off or link at
// rest, 4 scanning, 5 sound elsewhere and never on the toy, 6 linked, 7 the sound checks ran out,
// 8 linked with the toy as sound output, 9 MAC received, 10 disconnected, 11 scan timed out, 12
// connect refused, 13 no usable service. Time moves through QZ_Timing::advance(), so delays can be
// checked to the millisecond.
class TestStoryLink : public QObject {
    Q_OBJECT
    StoryLinkFixture f;

private slots:
    // Just the teardown is shared. Each test calls f.setUp() itself, because the toy's options,
    // and whether there is a toy at all, differ between them.
    void cleanup() { f.tearDown(); }

    void toyAsTheSoundOutputConnects()
    {
        f.setUp();
        // The route carries the toy's own name, which is how the link recognises the toy as the
        // sound output and goes from 6 to 8 without waiting for the repeated checks.
        f.route.routeTo(QStringLiteral("VedeVeve"));
        BTLECentralManager &link = f.makeLink();

        link.startConnectBT();
        QZ_Timing::advance(3000);

        QCOMPARE(f.delegate.states, State({4, 6, 8}));
        QCOMPARE(f.posted, State({4, 6, 8}));
        QVERIFY(f.world->writesTo(f.toy->address()).contains(QByteArray::fromHex("5454485000011501")));
        QCOMPARE(f.presenter.calls, QStringList({"waiting", "removeWaiting"}));
        QCOMPARE(f.toasts(), QStringList{"蓝牙连接成功"});
        QVERIFY(link.isConnectBTCanPlay());
        QCOMPARE(link.btName(), QStringLiteral("VedeVeve"));
        QVERIFY(BTUserDefaults::boolForKey(BTSettingKeys::a2dpConnected));
        QVERIFY(BTUserDefaults::boolForKey(BTSettingKeys::toyFound));
    }

    void soundElsewhereGivesSixChecksThenTheRouteDialog()
    {
        f.setUp();
        // Marks the toy as having been the sound output before. Without this flag, and with the
        // sound elsewhere, startConnectBT() stops at state 5 and never scans, as beforeScanning()
        // shows.
        BTUserDefaults::setBool(true, BTSettingKeys::a2dpConnected);
        BTLECentralManager &link = f.makeLink();

        link.startConnectBT();
        // Long enough to be linked, and short of the first sound check, which comes 4000 ms after
        // state 6.
        QZ_Timing::advance(2000);
        QCOMPARE(f.delegate.states, State({4, 6}));
        const qint64 connected = f.delegate.stateMsecs.value(6);
        // Lands 1 ms before the sixth check: 6 x 4000 = 24000 ms after state 6. Measuring from the
        // recorded time keeps this exact whatever the scan took; if state 6 came 500 ms in, the
        // clock now stands at 2000 and advances by 22499.
        QZ_Timing::advance(connected + 24000 - 1 - QZ_Clock::currentMSecsSinceEpoch());
        QCOMPARE(link.getBLEState(), qint64(6));
        QZ_Timing::advance(100);

        QCOMPARE(f.delegate.states, State({4, 6, 7}));
        QCOMPARE(f.delegate.stateMsecs.value(7) - connected, qint64(24000));
        QCOMPARE(f.presenter.calls, QStringList({"waiting", "removeWaiting", "a2dpOff"}));
        // Giving up also clears the flag, so a later attempt with the sound still elsewhere is
        // held back before scanning.
        QVERIFY(!BTUserDefaults::boolForKey(BTSettingKeys::a2dpConnected));
        // Another 30 s bring no seventh check and no scan time-out; the link stays in state 7
        // until the dialog is answered.
        QZ_Timing::advance(30000);
        QCOMPARE(f.delegate.states, State({4, 6, 7}));

        f.presenter.acknowledgeA2dp(); // "我知道了" drops the link
        QZ_Timing::advance(100);
        QCOMPARE(f.delegate.states, State({4, 6, 7, 10}));
        QVERIFY(!f.world->isLinked(f.toy->address()));
    }

    void soundMovingToTheToyDuringTheChecksConnects()
    {
        f.setUp();
        BTUserDefaults::setBool(true, BTSettingKeys::a2dpConnected);
        BTLECentralManager &link = f.makeLink();
        link.startConnectBT();
        QZ_Timing::advance(2000);
        const qint64 discovered = f.delegate.stateMsecs.value(6);

        // Moved between two checks, after state 6 was reported with the sound still elsewhere.
        f.route.routeTo(QStringLiteral("VedeVeve"));
        // The move by itself reports nothing: 1 ms before the check at 4000 ms the state is still
        // 6.
        QZ_Timing::advance(discovered + 4000 - 1 - QZ_Clock::currentMSecsSinceEpoch());
        QCOMPARE(link.getBLEState(), qint64(6));
        QZ_Timing::advance(100);

        QCOMPARE(f.delegate.states, State({4, 6, 8})); // at the first check after the move
        QCOMPARE(f.delegate.stateMsecs.value(8) - discovered, qint64(4000));
    }

    void noToyTimesOutAt30Seconds()
    {
        // The second argument leaves the world without a toy, so the scan can end by time-out
        // alone.
        f.setUp({}, false);
        BTUserDefaults::setBool(true, BTSettingKeys::a2dpConnected);
        BTLECentralManager &link = f.makeLink();

        link.startConnectBT();
        // Brackets the limit: nothing but the scan at 29999 ms, state 11 at exactly 30000 ms after
        // the start.
        QZ_Timing::advance(29999);
        QCOMPARE(f.delegate.states, State({4}));
        QZ_Timing::advance(1);
        QCOMPARE(f.delegate.states, State({4, 11}));
        QCOMPARE(f.presenter.calls, QStringList({"waiting", "removeWaiting"}));
    }

    void failures_data()
    {
        QTest::addColumn<bool>("hasDataService");
        QTest::addColumn<bool>("failsToConnect");
        QTest::addColumn<bool>("discoveryError");
        QTest::addColumn<State>("states");

        // State 6 comes before 13 because the link is up by the time the services are looked for.
        // The failed link is then dropped, which adds the 10.
        QTest::newRow("discovery error") << true << false << true << State({4, 6, 13, 10});
        // Here discovery itself succeeds but does not offer the data service; the link has to
        // treat that just like an error.
        QTest::newRow("no data service") << false << false << false << State({4, 6, 13, 10});
        // Never linked, so there is no 6, yet the attempt still ends with 10.
        QTest::newRow("connect refused") << true << true << false << State({4, 12, 10});
    }
    void failures()
    {
        QFETCH(bool, hasDataService);
        QFETCH(bool, failsToConnect);
        QFETCH(bool, discoveryError);
        QFETCH(State, states);

        QZ_LoopbackStoryToy::Options toy;
        toy.hasDataService = hasDataService;
        toy.failsToConnect = failsToConnect;
        f.setUp(toy);
        f.route.routeTo(QStringLiteral("VedeVeve"));
        if (discoveryError) {
            // The wrapper has to go in through the constructor, so this path bypasses makeLink()
            // and attaches the delegate by hand.
            f.link = std::make_unique<BTLECentralManager>(
                std::make_unique<FailingDiscoveryCentral>(f.world->makeCentral()));
            f.link->setFunctionDelegate(&f.delegate);
        } else {
            f.makeLink();
        }

        f.link->startConnectBT();
        // Runs past the 30 s scan limit, so a time-out left pending after the failure would show
        // up as an extra 11 in the states.
        QZ_Timing::advance(40000);

        QVERIFY2(f.delegate.states == states, qPrintable(f.delegate.events.join(' ')));
        QVERIFY(f.link->isConnectBTFailed() || f.link->getBLEState() == 10);
        QVERIFY(!f.world->isLinked(f.toy->address()));
        // Neither a link nor a pending connect request may be left behind, or the toy would stay
        // taken.
        QVERIFY(!f.world->hasRequest(f.toy->address()));
        // Sending without a link is refused by the return value.
        QVERIFY(!f.link->sendProtocol(BaseProtocol(2, 200)));
    }

    void advertisements_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rssi");
        QTest::addColumn<QStringList>("deviceList");
        QTest::addColumn<bool>("taken");

        // Both ends of the signal range belong to it: -90 to -15 dBm is taken, one step beyond
        // either end is ignored.
        QTest::newRow("-15 dBm in") << "VedeVeve" << -15 << QStringList() << true;
        QTest::newRow("-90 dBm in") << "VedeVeve" << -90 << QStringList() << true;
        QTest::newRow("-14 dBm out") << "VedeVeve" << -14 << QStringList() << false;
        QTest::newRow("-91 dBm out") << "VedeVeve" << -91 << QStringList() << false;
        QTest::newRow("RU du without a list") << "RU du" << -50 << QStringList() << true;
        // Names are compared with case, so this differs from the VedeVeve of the first row
        // although the signal is good.
        QTest::newRow("lower case is another name") << "vedeveve" << -50 << QStringList() << false;
        QTest::newRow("a name of the list") << "KP-Story 2" << -50 << QStringList{"KP-Story 2"} << true;
        QTest::newRow("a name not in the list") << "KP-Story 3" << -50 << QStringList{"KP-Story 2"} << false;
    }
    void advertisements()
    {
        QFETCH(QString, name);
        QFETCH(int, rssi);
        QFETCH(QStringList, deviceList);
        QFETCH(bool, taken);

        QZ_LoopbackStoryToy::Options toy;
        toy.name = name;
        toy.rssi = rssi;
        f.setUp(toy);
        // Written before the link is made, so the names are in place whenever the link reads them.
        // Rows with an empty list write no file and rely on the names the link knows by itself.
        if (!deviceList.isEmpty()) {
            QFile list(QDir(BTUtilityClass::machineRootFolderPath()).filePath(BTLECentralManager::kDeviceListFile));
            QVERIFY(list.open(QIODevice::WriteOnly));
            list.write(QJsonDocument(QJsonObject{{"deviceNames", QJsonArray::fromStringList(deviceList)}}).toJson());
        }
        BTUserDefaults::setBool(true, BTSettingKeys::a2dpConnected);
        BTLECentralManager &link = f.makeLink();

        link.startConnectBT();
        QZ_Timing::advance(3000);

        QCOMPARE(f.world->isLinked(f.toy->address()), taken);
        // After 3 s a taken toy is at 6, since the sound is elsewhere and the first check is still
        // to come, and an ignored one leaves the scan running at 4, far from its time-out.
        QCOMPARE(link.getBLEState(), taken ? qint64(6) : qint64(4));
        QCOMPARE(BTUserDefaults::boolForKey(BTSettingKeys::toyFound), taken);
    }

    void aSecondToyIsIgnored()
    {
        f.setUp();
        QZ_LoopbackStoryToy::Options second;
        second.address = QStringLiteral("5A:56:00:00:00:02");
        // Same name and signal as the first toy, different address: either could be taken, so what
        // is tested is that the link stops at one.
        QZ_LoopbackStoryToy other(f.world.get(), second);
        f.route.routeTo(QStringLiteral("VedeVeve"));
        BTLECentralManager &link = f.makeLink();

        link.startConnectBT();
        QZ_Timing::advance(5000);

        QCOMPARE(f.delegate.states, State({4, 6, 8}));
        QVERIFY(f.world->isLinked(f.toy->address()));
        QVERIFY(!f.world->isLinked(other.address()));
        QVERIFY(!f.world->hasRequest(other.address()));
    }

    void scanningTwiceWithinHalfASecondShowsOneWaitingDialog()
    {
        f.setUp({}, false);
        BTUserDefaults::setBool(true, BTSettingKeys::a2dpConnected);
        BTLECentralManager &link = f.makeLink();

        link.startConnectBT();
        // Stopped before the first scan has put up its waiting dialog; the second start then
        // brings the one dialog that is counted.
        QZ_Timing::advance(200);
        link.stopConnectBT();
        link.startConnectBT();
        QZ_Timing::advance(1000);

        QCOMPARE(f.delegate.states, State({4, 10, 4}));
        QCOMPARE(f.presenter.calls.count("waiting"), 1);
    }

    void connectAfterAUserDisconnect_data()
    {
        QTest::addColumn<qint64>("gapMsecs");
        QTest::addColumn<bool>("scanDelayed");
        // The delay depends on the time since the user's disconnect. A start 2 s after it puts the
        // scan off by 3 s, while one 5 s after it scans immediately.
        QTest::newRow("2 s after: 3 s later") << qint64(2000) << true;
        QTest::newRow("5 s after: at once") << qint64(5000) << false;
    }
    void connectAfterAUserDisconnect()
    {
        QFETCH(qint64, gapMsecs);
        QFETCH(bool, scanDelayed);

        QZ_LoopbackStoryToy::Options toy;
        // A quick connect keeps the toy's own delay small beside the 3 s being measured.
        toy.connectDelayMsecs = 100;
        f.setUp(toy);
        f.route.routeTo(QStringLiteral("VedeVeve"));
        BTLECentralManager &link = f.makeLink();
        link.startConnectBT();
        QZ_Timing::advance(3000);
        QCOMPARE(link.getBLEState(), qint64(8));
        link.stopConnectBT();
        QZ_Timing::advance(gapMsecs);
        QCOMPARE(f.delegate.states, State({4, 6, 8, 10}));

        link.startConnectBT();
        // 100 ms short of the 3 s delay: the delayed case has not begun to scan, while the
        // immediate one has long been linked. The next 1000 ms reach 3900, which leaves the
        // delayed scan 900 ms to find the toy and connect.
        QZ_Timing::advance(2900);
        QCOMPARE(f.world->isLinked(f.toy->address()), !scanDelayed);
        QZ_Timing::advance(1000);
        QVERIFY(f.world->isLinked(f.toy->address()));
    }

    // The ended link's report coming after the user asked again: the new scan keeps its time-out
    // and takes the toy.
    void reconnectBeforeTheOldLinkEndIsReported_data()
    {
        QTest::addColumn<bool>("toyAround");
        QTest::newRow("toy around: linked again") << true;
        QTest::newRow("toy gone: the scan times out") << false;
    }
    void reconnectBeforeTheOldLinkEndIsReported()
    {
        QFETCH(bool, toyAround);

        QZ_LoopbackStoryToy::Options toy;
        toy.connectDelayMsecs = 100;
        // The end of the link is reported 1000 ms after the stop. The user asks again after 200
        // ms, so that report arrives 800 ms into the new attempt and must not be taken for the end
        // of it.
        toy.disconnectReportDelayMsecs = 1000;
        f.setUp(toy);
        f.route.routeTo(QStringLiteral("VedeVeve"));
        BTLECentralManager &link = f.makeLink();
        link.startConnectBT();
        QZ_Timing::advance(3000);
        QCOMPARE(link.getBLEState(), qint64(8));
        link.stopConnectBT();
        QZ_Timing::advance(200);
        const QString address = f.toy->address();
        link.startConnectBT();
        f.world->setInReach(address, toyAround);
        // Covers the 3 s put-off that follows a recent disconnect, plus the time to find the toy
        // and connect.
        QZ_Timing::advance(4000);
        QCOMPARE(f.world->isLinked(address), toyAround);
        // A full time-out counted from here outlasts any scan begun within the 4 s before. With
        // the toy gone, 11 proves that the late report did not cancel the time-out; with the toy
        // linked, 8 proves that no time-out struck afterwards.
        QZ_Timing::advance(BTLECentralManager::kTimeoutMsecs);
        QCOMPARE(link.getBLEState(), toyAround ? qint64(8) : qint64(11));
    }

    void stopWhileConnectingWithdrawsTheRequest()
    {
        QZ_LoopbackStoryToy::Options toy;
        toy.connectDelayMsecs = 3000;
        f.setUp(toy);
        f.route.routeTo(QStringLiteral("VedeVeve"));
        BTLECentralManager &link = f.makeLink();
        link.startConnectBT();
        // Half of the 3 s connect delay: the toy has been found and the request is out, but there
        // is no link yet.
        QZ_Timing::advance(1500);
        QVERIFY(f.world->hasRequest(f.toy->address()));

        link.stopConnectBT();
        // Far beyond the moment the connect would have completed, so a request that was not
        // withdrawn would have produced a 6 by now.
        QZ_Timing::advance(10000);

        QCOMPARE(f.delegate.states, State({4, 10}));
        // The delegate hears 10 last, but the link itself settles at 3, so the reported state and
        // getBLEState() differ after a stop.
        QCOMPARE(link.getBLEState(), qint64(3));
        QVERIFY(!f.world->hasRequest(f.toy->address()));
        QVERIFY(!f.world->isLinked(f.toy->address()));
        QCOMPARE(f.toasts(), QStringList{"蓝牙连接断开"});
    }

    void waitingDialogCancelStopsTheLink()
    {
        f.setUp({}, false);
        BTUserDefaults::setBool(true, BTSettingKeys::a2dpConnected);
        BTLECentralManager &link = f.makeLink();
        link.startConnectBT();
        // By now the dialog is up, and with it the presenter holds the callback behind its cancel
        // button.
        QZ_Timing::advance(600);
        QVERIFY(f.presenter.cancelWaiting);

        f.presenter.cancelWaiting();
        // Longer than the 30 s scan limit: cancelling must also end the time-out, or an 11 would
        // follow the 10.
        QZ_Timing::advance(40000);

        QCOMPARE(f.delegate.states, State({4, 10}));
        QCOMPARE(link.getBLEState(), qint64(3));
    }

    void unsupportedAdapter()
    {
        f.setUp();
        // Set before the link exists, so the very first start meets it.
        f.world->setAdapterState(QZ_BleAdapterState::Unsupported);
        BTLECentralManager &link = f.makeLink();

        link.startConnectBT();

        // Checked without advancing the clock: state 1, its notification and the dialog come
        // within startConnectBT() itself.
        QCOMPARE(f.delegate.states, State({1}));
        QCOMPARE(f.posted, State({1}));
        QCOMPARE(link.getBLEState(), qint64(1));
        QCOMPARE(f.presenter.calls, QStringList{"dontSupport:the loopback world has no adapter"});
    }

    void beforeScanning_data()
    {
        QTest::addColumn<bool>("doorOpen");
        QTest::addColumn<bool>("poweredOn");
        QTest::addColumn<State>("states");
        QTest::addColumn<QStringList>("dialogs");
        // The digit after "bluetooth:" follows the doorOpen setting in the three rows: 0 with the
        // switch off, 1 with it on. With the switch off the dialog is the whole reaction, and no
        // state is reported.
        QTest::newRow("switch off: the dialog alone") << false << true << State() << QStringList{"bluetooth:0"};
        QTest::newRow("Bluetooth off: 3") << true << false << State({3}) << QStringList{"bluetooth:1"};
        // Neither the route nor a2dpConnected is set here. This is the case other tests avoid by
        // setting the flag or routing the sound to the toy.
        QTest::newRow("sound elsewhere, never the toy: 5") << true << true << State({5}) << QStringList{"bluetooth:1"};
    }
    void beforeScanning()
    {
        QFETCH(bool, doorOpen);
        QFETCH(bool, poweredOn);
        QFETCH(State, states);
        QFETCH(QStringList, dialogs);

        f.setUp();
        BTUserDefaults::setBool(doorOpen, BTSettingKeys::doorOpen);
        if (!poweredOn)
            f.world->setAdapterState(QZ_BleAdapterState::PoweredOff);
        BTLECentralManager &link = f.makeLink();

        link.startConnectBT();
        QZ_Timing::advance(5000);

        QCOMPARE(f.delegate.states, states);
        QCOMPARE(f.presenter.calls, dialogs);
        QVERIFY(!f.world->hasRequest(f.toy->address()));
        QVERIFY(!f.world->isLinked(f.toy->address()));
    }

    void adapterSwitchedOffWhileConnected()
    {
        f.setUp();
        f.route.routeTo(QStringLiteral("VedeVeve"));
        BTLECentralManager &link = f.makeLink();
        link.startConnectBT();
        QZ_Timing::advance(3000);

        f.world->setAdapterState(QZ_BleAdapterState::PoweredOff);
        QZ_Timing::advance(100);

        QCOMPARE(f.delegate.states, State({4, 6, 8, 10}));
        // Same resting state as when Bluetooth was off from the start; the 10 told the delegate of
        // the lost link.
        QCOMPARE(link.getBLEState(), qint64(3));
    }

    void volumeButtons_data()
    {
        QTest::addColumn<float>("volume");
        QTest::addColumn<int>("button");
        QTest::addColumn<float>("after");
        // Button 22 stops at 0.7, so 0.65 is raised by just 0.05 and a press at 0.7 has no effect.
        QTest::newRow("22 at 0.65 gives 0.7") << 0.65f << 22 << 0.7f;
        QTest::newRow("22 at 0.7 stays") << 0.7f << 22 << 0.7f;
        // Button 12 takes off 0.1 and stops at 0, so 0.05 becomes 0 and not -0.05; from 0.5 the
        // full step gives 0.4.
        QTest::newRow("12 at 0.05 gives 0") << 0.05f << 12 << 0.0f;
        QTest::newRow("12 at 0 stays") << 0.0f << 12 << 0.0f;
        QTest::newRow("12 at 0.5 gives 0.4") << 0.5f << 12 << 0.4f;
        QTest::newRow("other buttons change nothing") << 0.5f << 7 << 0.5f;
    }
    void volumeButtons()
    {
        QFETCH(float, volume);
        QFETCH(int, button);
        QFETCH(float, after);

        f.setUp();
        f.route.routeTo(QStringLiteral("VedeVeve"));
        f.makeLink().startConnectBT();
        QZ_Timing::advance(3000);
        // Set after connecting, so the button press is the one thing that can change it before the
        // comparison.
        QZ_AudioPlayer::setApplicationVolume(volume);

        f.toy->pressButton(button);
        QZ_Timing::advance(100);

        // Compared with a tolerance, because steps of 0.1 are not exact in float.
        QVERIFY2(qAbs(QZ_AudioPlayer::applicationVolume() - after) < 1e-5,
                 qPrintable(QString::number(QZ_AudioPlayer::applicationVolume())));
        QCOMPARE(f.delegate.messages(), QStringList{"msg:mac aa:bb:0c:dd:ee:0f"}); // buttons stay in the link
        // The volume belongs to the whole application, not to this link, so it is put back for the
        // tests that follow.
        QZ_AudioPlayer::setApplicationVolume(1);
    }

    // Game music already playing takes each press at once, not only the next sound.
    void playingSoundFollowsTheVolumeButtons()
    {
        f.setUp();
        f.route.routeTo(QStringLiteral("VedeVeve"));
        f.makeLink().startConnectBT();
        QZ_Timing::advance(3000);
        QZ_AudioPlayer::setApplicationVolume(0.5f);
        QTemporaryDir dir;
        const QString music = dir.filePath(QStringLiteral("bkg.mp3"));
        QFile file(music);
        // An empty file will do: the virtual player needs a file to exist, not sound in it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        std::unique_ptr<QZ_AudioFilePlayer> player = QZ_AudioFilePlayer::create();
        QVERIFY(player->play(music, true, {}));

        f.toy->pressButton(22);
        f.toy->pressButton(22);
        QZ_Timing::advance(100);

        auto *virtualPlayer = QZTestWorld::filePlayers().playerOf(QStringLiteral("bkg.mp3"));
        QVERIFY(virtualPlayer);
        // The volume is read from the running player, not from the application setting: a player
        // that kept the volume it started with would still be at 0.5.
        QVERIFY2(qAbs(virtualPlayer->volume() - 0.7f) < 1e-5, qPrintable(QString::number(virtualPlayer->volume())));
        player.reset();
        QZ_AudioPlayer::setApplicationVolume(1);
    }

    // A second toy linked after the first: no state of its link carries the first toy's MAC, so
    // the registration never names it.
    void aSecondToyNeverCarriesTheFirstToysMac()
    {
        f.setUp();
        f.route.routeTo(QStringLiteral("VedeVeve"));
        BTLECentralManager &link = f.makeLink();
        link.startConnectBT();
        QZ_Timing::advance(3000);
        QCOMPARE(link.btMac(), QStringLiteral("aa:bb:0c:dd:ee:0f"));
        link.stopConnectBT();
        // Takes the first toy out of reach, so the next scan can find just the second one.
        f.world->setInReach(f.toy->address(), false);
        // At 5 s after the user's disconnect the next start scans at once, so the 3 s below are
        // enough to link.
        QZ_Timing::advance(5000);
        QVERIFY(link.btMac().isEmpty());

        QZ_LoopbackStoryToy::Options other;
        other.address = QStringLiteral("5A:56:00:00:00:02");
        other.mac = QByteArray::fromHex("112233445566");
        QZ_LoopbackStoryToy second(f.world.get(), other);
        QStringList macsByState;
        QObject observer;
        // Samples btMac() at each posted state and not merely at the end: a leftover address could
        // show between the new link coming up and the new toy sending its own.
        QZ_NotificationCenter::defaultCenter()->addObserver(&observer, BTLECentralManager::kStateNotification,
                                                            [&](const QZ_Notification &) { macsByState << link.btMac(); });
        link.startConnectBT();
        QZ_Timing::advance(3000);

        QVERIFY(f.world->isLinked(other.address));
        QVERIFY2(!macsByState.contains(QStringLiteral("aa:bb:0c:dd:ee:0f")), qPrintable(macsByState.join(',')));
        // The six bytes come out in the order sent, as lower-case pairs joined by colons; the
        // first toy's 0c shows that leading zeros are kept.
        QCOMPARE(link.btMac(), QStringLiteral("11:22:33:44:55:66"));
    }

    void macReachesTheDelegateThenNine()
    {
        f.setUp();
        f.route.routeTo(QStringLiteral("VedeVeve"));
        BTLECentralManager &link = f.makeLink();
        link.startConnectBT();
        QZ_Timing::advance(3000);

        const QStringList events = f.delegate.events;
        const qsizetype mac = events.indexOf("msg:mac aa:bb:0c:dd:ee:0f");
        // indexOf() gives -1 when the message is missing, and mac + 1 would then look at the first
        // event instead.
        QVERIFY(mac >= 0);
        QCOMPARE(events.value(mac + 1), QStringLiteral("state:9"));
        QCOMPARE(link.btMac(), QStringLiteral("aa:bb:0c:dd:ee:0f"));
        // 9 is an event for the delegate alone: the link's own state stays 8, and the notification
        // is never posted with it.
        QCOMPARE(link.getBLEState(), qint64(8));
        QVERIFY(!f.posted.contains(9));
    }

    void hostileFramesCostNothingButThemselves()
    {
        f.setUp();
        f.route.routeTo(QStringLiteral("VedeVeve"));
        BTLECentralManager &link = f.makeLink();
        link.startConnectBT();
        QZ_Timing::advance(3000);
        // Forgets the events of connecting, so the final comparison covers the frames sent below
        // and nothing else.
        f.delegate.events.clear();

        f.toy->sendGarbage();
        f.toy->sendOversizedLength();
        f.toy->sendUnknownTag();
        f.toy->sendShortAcceleration();
        f.toy->notifyFrame(QZ_LoopbackStoryToy::frame(QByteArray::fromHex("9105")));
        // The valid touch must come last. A parser still waiting for the bytes that the oversized
        // length promised would swallow it, so its arrival shows that reading recovered after the
        // five bad frames.
        f.toy->touch(3, 2);
        QZ_Timing::advance(100);

        // Compares the complete event list, so a bad frame that led to a state change would fail
        // here as well as one passed on as a message.
        QCOMPARE(f.delegate.events, QStringList{"msg:touch 3 2"});
        QCOMPARE(link.getBLEState(), qint64(8));
    }

    void reportIntervalCommandsStartAndStopTheSamples()
    {
        f.setUp();
        f.route.routeTo(QStringLiteral("VedeVeve"));
        BTLECentralManager &link = f.makeLink();
        link.startConnectBT();
        QZ_Timing::advance(3000);
        f.delegate.events.clear();

        QVERIFY(link.sendProtocol(BaseProtocol(2, 200)));
        QZ_Timing::advance(1000);
        // A report every 200 ms makes 1000 / 200 = 5 samples in one second.
        QCOMPARE(f.delegate.messages().filter("acc ").size(), 5);
        QVERIFY(link.sendProtocol(BaseProtocol(2, 0)));
        QZ_Timing::advance(1000);
        // Still 5 after another second: an interval of 0 stops the reports.
        QCOMPARE(f.delegate.messages().filter("acc ").size(), 5);
        // mid(1) skips the frame written while connecting. The argument goes out as four bytes,
        // lowest first: 200 is C8 in hex, hence C8000000 after the 02, and 0 is 00000000.
        QCOMPARE(f.world->writesTo(f.toy->address()).mid(1),
                 QList<QByteArray>({QByteArray::fromHex("54544850000102C8000000"),
                                    QByteArray::fromHex("5454485000010200000000")}));
    }

    void theToyGoingAwayReportsTen()
    {
        f.setUp();
        f.route.routeTo(QStringLiteral("VedeVeve"));
        BTLECentralManager &link = f.makeLink();
        link.startConnectBT();
        QZ_Timing::advance(3000);

        // The toy ends the link here, not the user, yet states and toast are the same as after a
        // stop.
        f.toy->dropLink();
        QZ_Timing::advance(100);

        QCOMPARE(f.delegate.states, State({4, 6, 8, 10}));
        QCOMPARE(f.toasts(), QStringList({"蓝牙连接成功", "蓝牙连接断开"}));
        QVERIFY(!link.sendProtocol(BaseProtocol(2, 200)));
        QVERIFY(link.btMac().isEmpty()); // the next toy is never registered with this one's
    }

    void askingFirstDisconnectsOnlyWhenConfirmed()
    {
        f.setUp();
        f.route.routeTo(QStringLiteral("VedeVeve"));
        BTLECentralManager &link = f.makeLink();
        link.startConnectBT();
        QZ_Timing::advance(3000);

        link.stopConnectBTWithAsk(true);
        QZ_Timing::advance(100);
        // Asking changes nothing yet: the link stays at 8 until the presenter's confirm callback
        // is called.
        QCOMPARE(link.getBLEState(), qint64(8));
        f.presenter.confirmDisconnect();
        QZ_Timing::advance(100);
        QCOMPARE(f.delegate.states, State({4, 6, 8, 10}));
    }

    void theLinkGoneBeforeItsDelaysFireNothing()
    {
        f.setUp({}, false);
        BTUserDefaults::setBool(true, BTSettingKeys::a2dpConnected);
        f.makeLink().startConnectBT();
        QZ_Timing::advance(1200); // scanning, waiting dialog shown, time-out pending
        // Destroys the link while its time-out is pending. The fixture's delegate lives on and can
        // still record a late call.
        f.link.reset();
        QZ_Timing::advance(60000);
        // The 60 s cover the 30 s limit twice over. Neither an 11 from the old timer nor a 10 from
        // the destruction itself reaches the delegate.
        QCOMPARE(f.delegate.states, State({4}));
    }
};

QZ_TEST_REGISTER(TestStoryLink)
#include "tst_storylink.moc"
