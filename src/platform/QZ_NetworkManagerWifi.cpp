/*
 * Finds the current WiFi network through a chain of asynchronous D-Bus calls: the device list,
 * then for a device its type and its active access point, then that access point's properties. A
 * shared Query carries the caller's context, the answer and the position in the device list from
 * one reply handler to the next. Each handler either makes the next call, moves on to the next
 * device through askDevice, or ends the question through deliver. Nothing about a question is
 * stored in the object itself, so several can be under way at once.
 */
#include "QZ_NetworkManagerWifi.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDebug>
#include <QLoggingCategory>
#include <QPointer>

namespace {
Q_LOGGING_CATEGORY(lcWifi, "qz.wifi", QtWarningMsg)

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kWireless = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString kAccessPoint = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");

// The value of a Properties.Get reply.
QVariant propertyOf(const QDBusMessage &reply)
{
    // value(0) yields an invalid QVariant when the reply has no arguments, so an error or
    // malformed reply ends as an invalid result instead of an out-of-range read.
    const QVariant first = reply.arguments().value(0);
    return first.canConvert<QDBusVariant>() ? first.value<QDBusVariant>().variant() : QVariant();
}

// Takes the list either already converted or still as a raw QDBusArgument. The signature is
// compared before the cast, so a reply of another shape becomes an empty list, which askDevice
// then answers as no network.
QList<QDBusObjectPath> pathsOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QList<QDBusObjectPath>>())
        return value.value<QList<QDBusObjectPath>>();
    if (!value.canConvert<QDBusArgument>())
        return {};
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("ao"))
        return {};
    return qdbus_cast<QList<QDBusObjectPath>>(argument);
}

QString pathOf(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QDBusObjectPath>() ? value.value<QDBusObjectPath>().path() : QString();
}

// A map arrives from QtDBus as a raw QDBusArgument, so it has to be cast here. Another signature
// gives an empty record, which askAccessPoint treats like an access point without name and
// address.
QVariantMap recordOf(const QVariant &value)
{
    if (!value.canConvert<QDBusArgument>())
        return {};
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a{sv}"))
        return {};
    return qdbus_cast<QVariantMap>(argument);
}
} // namespace

// The state of one question, kept alive by the handlers that capture it. The context becomes null
// when the caller's object dies, which stops the walk at the next askDevice; next is the index of
// the device to ask after the current one.
struct QZ_NetworkManagerWifi::Query {
    QPointer<QObject> context;
    Answer answer;
    QList<QDBusObjectPath> devices;
    int next = 0;
};

// No bus is joined here: mSystemBus only tells currentNetwork that it may replace the connection.
QZ_NetworkManagerWifi::QZ_NetworkManagerWifi(QObject *parent)
    : QZ_NetworkManagerWifi(QDBusConnection(QString()), parent)
{
    mSystemBus = true;
}

QZ_NetworkManagerWifi::QZ_NetworkManagerWifi(const QDBusConnection &bus, QObject *parent)
    : QZ_CurrentWifi(parent), mBus(bus)
{
}

// Ends a question: clearing the answer frees what it captured and makes any second delivery do
// nothing. When the context is gone, or was null from the start, the answer is dropped uncalled.
void QZ_NetworkManagerWifi::deliver(const std::shared_ptr<Query> &query, const std::optional<QZ_WifiNetwork> &network)
{
    if (query->context && query->answer)
        query->answer(network);
    query->answer = {};
}

void QZ_NetworkManagerWifi::call(const QDBusMessage &message, std::function<void(const QDBusMessage &reply)> then)
{
    // The watcher is a child of this object, so destroying the object also drops the calls still
    // pending, and their handlers never run.
    auto *watcher = new QDBusPendingCallWatcher(mBus.asyncCall(message, kCallTimeoutMsecs), this);
    // finished also comes after an error or the time-out, with an error message as the reply, so
    // each handler must check the reply's type itself.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, then = std::move(then)] {
        watcher->deleteLater();
        then(watcher->reply());
    });
}

void QZ_NetworkManagerWifi::currentNetwork(QObject *context, Answer answer)
{
    auto query = std::make_shared<Query>();
    query->context = context;
    query->answer = std::move(answer);
    // Tried again with each question for as long as the bus is not connected; a connection passed
    // to the constructor is never replaced.
    if (mSystemBus && !mBus.isConnected())
        mBus = QDBusConnection::systemBus();
    if (!mBus.isConnected()) {
        // Later, as every answer comes.
        QMetaObject::invokeMethod(this, [query] { deliver(query, std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    const QDBusMessage devices = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                                QString::fromLatin1(kService), QStringLiteral("GetDevices"));
    call(devices, [this, query](const QDBusMessage &reply) {
        if (reply.type() != QDBusMessage::ReplyMessage) {
            qCDebug(lcWifi).noquote() << "current WiFi: NetworkManager does not answer:" << reply.errorName();
            deliver(query, std::nullopt);
            return;
        }
        // From a list of 40 devices the first 32 are kept; a shorter list stays whole.
        query->devices = pathsOf(reply.arguments().value(0)).mid(0, kMaxDevices);
        askDevice(query);
    });
}

// The next device in NetworkManager's order: a WiFi device's active access point, if any.
void QZ_NetworkManagerWifi::askDevice(const std::shared_ptr<Query> &query)
{
    if (!query->context || query->next >= query->devices.size()) {
        deliver(query, std::nullopt);
        return;
    }
    // next moves on before the call is sent, so a handler that calls askDevice again gets the
    // following device: with three devices, indexes 0, 1 and 2 are asked and the fourth entry,
    // with next at 3, delivers no network.
    const QString device = query->devices.at(query->next++).path();
    QDBusMessage type = QDBusMessage::createMethodCall(QString::fromLatin1(kService), device, kProperties, QStringLiteral("Get"));
    type << kDevice << QStringLiteral("DeviceType");
    call(type, [this, query, device](const QDBusMessage &reply) {
        const QVariant value = propertyOf(reply);
        // The type is checked besides the value because toUInt() would also turn a string "2" into
        // 2. An error reply is passed over like a device of another kind.
        if (reply.type() != QDBusMessage::ReplyMessage || value.toUInt() != kWifiDeviceType || value.typeId() != QMetaType::UInt) {
            askDevice(query);
            return;
        }
        QDBusMessage active = QDBusMessage::createMethodCall(QString::fromLatin1(kService), device, kProperties, QStringLiteral("Get"));
        active << kWireless << QStringLiteral("ActiveAccessPoint");
        call(active, [this, query](const QDBusMessage &reply) {
            // An error reply or a value that is not an object path becomes an empty string, and so
            // leads to the next device just as "/" does.
            const QString accessPoint = reply.type() == QDBusMessage::ReplyMessage ? pathOf(propertyOf(reply)) : QString();
            // "/" is a device joined to no network.
            if (accessPoint.isEmpty() || accessPoint == QLatin1String("/"))
                askDevice(query);
            else
                askAccessPoint(query, accessPoint);
        });
    });
}

void QZ_NetworkManagerWifi::askAccessPoint(const std::shared_ptr<Query> &query, const QString &accessPoint)
{
    QDBusMessage all = QDBusMessage::createMethodCall(QString::fromLatin1(kService), accessPoint, kProperties, QStringLiteral("GetAll"));
    all << kAccessPoint;
    call(all, [this, query](const QDBusMessage &reply) {
        const QVariantMap record = reply.type() == QDBusMessage::ReplyMessage ? recordOf(reply.arguments().value(0)) : QVariantMap();
        const QVariant ssid = record.value(QStringLiteral("Ssid"));
        const QVariant address = record.value(QStringLiteral("HwAddress"));
        // A property absent from the record is accepted and read as empty below, while one of the
        // wrong type makes the whole access point unreadable.
        const bool readable = (ssid.isNull() || ssid.typeId() == QMetaType::QByteArray)
                              && (address.isNull() || address.typeId() == QMetaType::QString);
        const QByteArray name = ssid.toByteArray();
        const QString bssid = address.toString();
        // The name is measured in bytes before decoding, so 32 bytes pass and 33 do not. Either a
        // name or an address alone is enough; with neither, the search goes on to the next device.
        if (!readable || name.size() > kMaxSsidBytes || bssid.size() > kMaxAddressChars || (name.isEmpty() && bssid.isEmpty())) {
            askDevice(query);
            return;
        }
        deliver(query, QZ_WifiNetwork{QString::fromUtf8(name), bssid});
    });
}
