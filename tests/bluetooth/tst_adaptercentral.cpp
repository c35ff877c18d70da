#include "AccompanyFixture.h"
#include "QZTest.h"
#include "QZ_ModuleLibrary.h"
#include "QZ_OnDemandBleCentralSource.h"

#include <QRegularExpression>

// The phone's own adapter through the QtBluetooth library, loaded with the first central. A
// machine without an adapter (CI) gets a central that says so and does nothing, and accompany
// mode is refused at the gate without waiting on anything.
class TstAdapterCentral : public QObject {
    Q_OBJECT

    AccompanyFixture mFixture;

private slots:
    void cleanup() { mFixture.tearDown(); }

    void withoutAnAdapterTheCentralIsUnsupported()
    {
        QZ_OnDemandBleCentralSource source;
        std::unique_ptr<QZ_BleCentral> central = source.makeCentral();
        QVERIFY(central);
        QVERIFY(QZ_ModuleLibrary::isLoaded(QStringLiteral("qz_blecentral")));
        if (central->state() != QZ_BleAdapterState::Unsupported)
            QSKIP("this machine has a Bluetooth adapter");
        QCOMPARE(central->unsupportedReason(), QStringLiteral("Cannot find valid Bluetooth adapter."));
        central->startScan();
        QVERIFY(!central->isScanning());
        central->connectPeripheral(1);
        central->cancelPeripheralConnection(1);
        central->writeValue(1, QStringLiteral("180d"), QStringLiteral("2a37"), "x", QZ_BleWriteMode::WithoutResponse);
    }

    void theGateRefusesWithoutAnAdapter()
    {
        QZ_OnDemandBleCentralSource source;
        if (source.makeCentral()->state() != QZ_BleAdapterState::Unsupported)
            QSKIP("this machine has a Bluetooth adapter");
        mFixture.setUp();
        QZ_BleCentralSource::install(&source);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
            "^accompany mode refused: no Bluetooth LE adapter: Cannot find valid Bluetooth adapter\\.$"));
        QCOMPARE(mFixture.engine->onConnectBTWithInfo(AccompanyFixture::device(AccompanyFixture::vq71Imei)), 0);
        QCOMPARE(mFixture.toasts(), QStringList{"您的手机蓝牙版本过低"});
        QCOMPARE(mFixture.vq71State(), 0);
    }
};

QZ_TEST_REGISTER(TstAdapterCentral)
#include "tst_adaptercentral.moc"
