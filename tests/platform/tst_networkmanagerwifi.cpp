/*
 * Runs a private dbus-daemon, puts a scripted NetworkManager on it and checks which network
 * QZ_NetworkManagerWifi reports. Each table row builds its own fake from a short device list and
 * the properties of access point "1", then asks the reader over a second connection to the same
 * bus. Answers come asynchronously, so ask() runs the event loop until the callback has been
 * called or time is up. The bus is started once for the class, while connections, object and
 * service name are set up and taken down for each row.
 */
#include "QZTest.h"
#include "QZ_NetworkManagerWifi.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
const QString kBase = QStringLiteral("/org/freedesktop/NetworkManager");

// NetworkManager as a test scripts it: devices in order, each with its type and active access
// point, and the access points' properties, whatever their types.
class FakeNetworkManager : public QDBusVirtualObject {
public:
    QList<QDBusObjectPath> devices;
    QHash<QString, QVariantMap> properties; // path -> "interface.property" -> value
    int calls = 0;

    // Paths are numbered in the order of adding, so the first device is .../Devices/0, and
    // GetDevices lists them in that order. Only a WiFi device gets an active access point; asking
    // another device for it brings an error reply.
    void addDevice(uint type, const QString &accessPoint)
    {
        const QString path = kBase + "/Devices/" + QString::number(devices.size());
        devices << QDBusObjectPath(path);
        properties[path].insert("org.freedesktop.NetworkManager.Device.DeviceType", type);
        if (type == QZ_NetworkManagerWifi::kWifiDeviceType)
            properties[path].insert("org.freedesktop.NetworkManager.Device.Wireless.ActiveAccessPoint",
                                    QVariant::fromValue(QDBusObjectPath(accessPoint)));
    }
    // An invalid QVariant leaves the property out altogether, whereas a valid but empty one is
    // stored and sent as empty. The rows for a hidden network and for neither name nor address
    // depend on this difference.
    void addAccessPoint(const QString &name, const QVariant &ssid, const QVariant &address)
    {
        const QString path = kBase + "/AccessPoint/" + name;
        if (ssid.isValid())
            properties[path].insert("org.freedesktop.NetworkManager.AccessPoint.Ssid", ssid);
        if (address.isValid())
            properties[path].insert("org.freedesktop.NetworkManager.AccessPoint.HwAddress", address);
    }

    QString introspect(const QString &) const override { return {}; }
    // Answers calls for the base path and the paths below it. Each call gets a reply, if only an
    // error, so a caller does not have to wait for a timeout.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        ++calls;
        if (message.path() == kBase && message.member() == "GetDevices")
            return connection.send(message.createReply(QVariant::fromValue(devices)));
        if (message.interface() == "org.freedesktop.DBus.Properties") {
            const QString interface = message.arguments().value(0).toString();
            // An unknown path gives an empty map: Get then falls through to the error reply, while
            // GetAll answers with no properties.
            const QVariantMap held = properties.value(message.path());
            if (message.member() == "Get") {
                const QString key = interface + '.' + message.arguments().value(1).toString();
                // The Properties interface returns a D-Bus variant from Get, so the value is
                // wrapped in a QDBusVariant instead of being sent bare.
                if (held.contains(key))
                    return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(held.value(key)))));
            } else if (message.member() == "GetAll") {
                // Keys are stored with their interface in front, and GetAll has to return bare
                // names: "org.freedesktop.NetworkManager.AccessPoint.Ssid" is sent as "Ssid" when
                // that access point interface is asked for.
                QVariantMap all;
                for (auto it = held.cbegin(); it != held.cend(); ++it)
                    if (it.key().startsWith(interface + '.'))
                        all.insert(it.key().mid(interface.size() + 1), it.value());
                return connection.send(message.createReply(all));
            }
        }
        return connection.send(message.createErrorReply(QDBusError::UnknownProperty, "no such thing"));
    }
};
} // namespace

// Needed for the "expected" column, which is stored in a QVariant like the others.
Q_DECLARE_METATYPE(std::optional<QZ_WifiNetwork>)

// The current-WiFi reader against a NetworkManager scripted on a private bus: the first WiFi
// device joined to a network names it, as the system gives it; anything else is no network.
class TstNetworkManagerWifi : public QObject {
    Q_OBJECT
    QTemporaryDir mDir;
    QProcess mBus;
    QString mAddress;

    // Returns the reader's answer. No network and no answer in time both come back as an empty
    // optional, so a caller that expects no network has to check answered as well.
    static std::optional<QZ_WifiNetwork> ask(QZ_NetworkManagerWifi &reader, bool *answered = nullptr)
    {
        bool done = false;
        std::optional<QZ_WifiNetwork> found;
        QObject context;
        reader.currentNetwork(&context, [&](const std::optional<QZ_WifiNetwork> &network) {
            done = true;
            found = network;
        });
        // Asked asynchronously: never answered within the call.
        if (done)
            qWarning("answered within the call");
        // The fake service lives in this same thread, so the event loop has to run for its replies
        // as well as for the reader's callback; blocking here would stop both.
        const bool came = QTest::qWaitFor([&done] { return done; }, QZTest::kEventMsecs);
        if (answered)
            *answered = came;
        return found;
    }

private slots:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed");
        // --nofork keeps the daemon as this QProcess's own child, so that it can be terminated
        // later, and --print-address=1 writes the address to standard output, where it is read
        // below. The socket lies in the temporary directory, apart from the user's session bus.
        mBus.start(daemon, {"--session", "--nofork", "--print-address=1", "--address=unix:path=" + mDir.filePath("bus")});
        QVERIFY(mBus.waitForStarted(5000));
        // Waits for a whole line, since a partly written address could not be connected to.
        QTRY_VERIFY_WITH_TIMEOUT(mBus.canReadLine(), QZTest::kEventMsecs);
        mAddress = QString::fromUtf8(mBus.readLine()).trimmed();
    }
    void cleanupTestCase()
    {
        // Without a dbus-daemon on the system the process was never started and there is nothing
        // to stop.
        if (mBus.state() == QProcess::NotRunning)
            return;
        mBus.terminate();
        QVERIFY(mBus.waitForFinished(5000));
    }

    void readsTheJoinedNetwork_data()
    {
        QTest::addColumn<QString>("devices"); // per device: "wifi:<access point>" or "ethernet"
        QTest::addColumn<QVariant>("ssid");   // of access point "1"
        QTest::addColumn<QVariant>("address");
        QTest::addColumn<std::optional<QZ_WifiNetwork>>("expected");
        const QVariant home = QByteArray("家里的WiFi");
        // Upper and lower case are mixed on purpose of the check: the address is expected back
        // exactly as given, with no change of case.
        const QVariant bssid = QString("3c:46:D8:0A:91:5e");
        QTest::newRow("WiFi after Ethernet, as given") << "ethernet,wifi:1" << home << bssid
                                                       << std::optional<QZ_WifiNetwork>({"家里的WiFi", "3c:46:D8:0A:91:5e"});
        // "/" is how NetworkManager names no object, here a device without an active access point.
        // The reader must go on to the next device instead of stopping at the first WiFi one.
        QTest::newRow("the first WiFi device idle, the second joined") << "wifi:/,wifi:1" << home << bssid
                                                                       << std::optional<QZ_WifiNetwork>({"家里的WiFi", "3c:46:D8:0A:91:5e"});
        QTest::newRow("a WiFi device joined to nothing") << "wifi:/" << home << bssid << std::optional<QZ_WifiNetwork>();
        QTest::newRow("no WiFi device") << "ethernet" << home << bssid << std::optional<QZ_WifiNetwork>();
        // Only access point "1" is ever added, so the device points to a path that holds no
        // properties.
        QTest::newRow("an access point that is not there") << "wifi:9" << home << bssid << std::optional<QZ_WifiNetwork>();
        // An SSID has at most 32 bytes by the WiFi standard; 33 is the first length that cannot be
        // one.
        QTest::newRow("an SSID longer than 32 bytes") << "wifi:1" << QVariant(QByteArray(33, 'a')) << bssid
                                                      << std::optional<QZ_WifiNetwork>();
        // A QString travels as a D-Bus string, while an SSID is an array of bytes. The same name
        // in the wrong type counts as no network, even though the address is good.
        QTest::newRow("an SSID as text, not bytes") << "wifi:1" << QVariant(QString("家里的WiFi")) << bssid
                                                    << std::optional<QZ_WifiNetwork>();
        QTest::newRow("a hidden network: its address alone") << "wifi:1" << QVariant(QByteArray()) << bssid
                                                             << std::optional<QZ_WifiNetwork>({"", "3c:46:D8:0A:91:5e"});
        QTest::newRow("neither name nor address") << "wifi:1" << QVariant() << QVariant() << std::optional<QZ_WifiNetwork>();
    }
    void readsTheJoinedNetwork()
    {
        QFETCH(QString, devices);
        QFETCH(QVariant, ssid);
        QFETCH(QVariant, address);
        QFETCH(std::optional<QZ_WifiNetwork>, expected);
        // QtDBus hands back the existing connection when a name is used again, so each row needs
        // names of its own. Hex turns the row's title into plain letters and digits.
        const QString side = QString("nm-%1").arg(QTest::currentDataTag()).toLatin1().toHex();
        QDBusConnection service = QDBusConnection::connectToBus(mAddress, "service-" + side);
        QVERIFY(service.isConnected());
        FakeNetworkManager fake;
        // "wifi:1" becomes a WiFi device on .../AccessPoint/1 and "wifi:/" one on "/". For
        // "ethernet" the type is 1 and the access point is ignored by addDevice.
        for (const QString &device : devices.split(','))
            fake.addDevice(device.startsWith("wifi") ? QZ_NetworkManagerWifi::kWifiDeviceType : 1,
                           device.section(':', 1) == "/" ? "/" : kBase + "/AccessPoint/" + device.section(':', 1));
        fake.addAccessPoint("1", ssid, address);
        // SubPath lets the one fake answer for the devices and access points below the base path
        // too. It is registered before the service name is taken, so whoever finds the name also
        // finds the object.
        QVERIFY(service.registerVirtualObject(kBase, &fake, QDBusConnection::SubPath));
        QVERIFY(service.registerService(QZ_NetworkManagerWifi::kService));
        {
            // The inner scope ends the reader before its connection is closed by name below.
            QZ_NetworkManagerWifi reader(QDBusConnection::connectToBus(mAddress, "client-" + side));
            bool answered = false;
            QCOMPARE(ask(reader, &answered), expected);
            QVERIFY(answered);
        }
        QDBusConnection::disconnectFromBus("client-" + side);
        service.unregisterService(QZ_NetworkManagerWifi::kService);
        service.unregisterObject(kBase, QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus("service-" + side);
    }

    // No NetworkManager on the bus, or no bus: no network, still answered later.
    void noServiceOrNoBus()
    {
        {
            // The earlier rows gave up the service name again, so nobody owns it on this bus now.
            QZ_NetworkManagerWifi reader(QDBusConnection::connectToBus(mAddress, "client-alone"));
            bool answered = false;
            QCOMPARE(ask(reader, &answered), std::optional<QZ_WifiNetwork>());
            QVERIFY(answered);
        }
        QDBusConnection::disconnectFromBus("client-alone");
        QZ_NetworkManagerWifi busless{QDBusConnection(QString())};
        bool answered = false;
        QCOMPARE(ask(busless, &answered), std::optional<QZ_WifiNetwork>());
        QVERIFY(answered);
    }
};

QZ_TEST_REGISTER(TstNetworkManagerWifi)
#include "tst_networkmanagerwifi.moc"
