/*
 * Plays a toy peripheral in the loopback world, sending acceleration samples, button presses and
 * touches as framed notifications. The world's signals drive it, and as they carry the traffic of
 * other peripherals too, the handlers filter on address and characteristic first. A subscription
 * is answered with the toy's mac; a written report interval starts mReports, whose timeouts send
 * samples until the interval is zero, the client unsubscribes or the link is gone. Further senders
 * emit broken or cut-up data on demand.
 */
#include "QZ_LoopbackStoryToy.h"

#include <QJsonArray>
#include <QtEndian>

#include <cmath>

namespace {
const QByteArray kHeader = QByteArray::fromHex("545448500001");
constexpr char kReportIntervalCommand = 0x02;

QByteArray littleEndian16(qint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}
} // namespace

QZ_LoopbackStoryToy::QZ_LoopbackStoryToy(QZ_LoopbackBleWorld *world, const Options &options)
    : mWorld(world), mOptions(options)
{
    world->addPeripheral(peripheral(options));
    connect(world, &QZ_LoopbackBleWorld::written, this, &QZ_LoopbackStoryToy::written);
    connect(world, &QZ_LoopbackBleWorld::subscriptionChanged, this, &QZ_LoopbackStoryToy::subscriptionChanged);
    connect(&mReports, &QZ_Timer::timeout, this, &QZ_LoopbackStoryToy::sendSample);
}

std::vector<std::unique_ptr<QZ_LoopbackStoryToy>> QZ_LoopbackStoryToy::fromJson(QZ_LoopbackBleWorld *world,
                                                                              const QJsonObject &script)
{
    std::vector<std::unique_ptr<QZ_LoopbackStoryToy>> toys;
    for (const QJsonValue &entry : script.value(QStringLiteral("storyToys")).toArray()) {
        const QJsonObject object = entry.toObject();
        Options options;
        options.address = object.value(QStringLiteral("address")).toString();
        if (options.address.isEmpty())
            continue;
        options.name = object.value(QStringLiteral("name")).toString(options.name);
        const QByteArray mac = QByteArray::fromHex(object.value(QStringLiteral("mac")).toString().toLatin1());
        // A value of any other length keeps the default mac.
        if (mac.size() == 6)
            options.mac = mac;
        options.rssi = object.value(QStringLiteral("rssi")).toInt(options.rssi);
        options.connectDelayMsecs = qint64(object.value(QStringLiteral("connectMsecs")).toDouble(500));
        options.squatMsecs = qMax<qint64>(0, qint64(object.value(QStringLiteral("squatMsecs")).toDouble(0)));
        // At least 1, since sendSample divides by it.
        options.squatEvery = qMax(1, object.value(QStringLiteral("squatEvery")).toInt(1));
        toys.push_back(std::make_unique<QZ_LoopbackStoryToy>(world, options));
    }
    return toys;
}

QZ_ScriptedPeripheral QZ_LoopbackStoryToy::peripheral(const Options &options)
{
    QZ_ScriptedPeripheral toy;
    toy.name = options.name;
    toy.address = options.address;
    toy.rssiTimeline = {{0, options.rssi}};
    toy.connectDelayMsecs = options.connectDelayMsecs;
    toy.disconnectReportDelayMsecs = options.disconnectReportDelayMsecs;
    toy.failsToConnect = options.failsToConnect;
    if (options.hasDataService) {
        QZ_BleCharacteristicInfo notify{kNotifyCharacteristic, false, false, false, true};
        QZ_BleCharacteristicInfo write{kWriteCharacteristic, false, true, false, false};
        toy.services = {{kDataService, {notify, write}}};
    } else {
        toy.services = {{QStringLiteral("0000180F-0000-1000-8000-00805F9B34FB"), {}}}; // a battery service only
    }
    return toy;
}

QByteArray QZ_LoopbackStoryToy::frame(const QByteArray &message)
{
    return kHeader + message;
}

void QZ_LoopbackStoryToy::notifyFrame(const QByteArray &bytes)
{
    if (mWorld)
        mWorld->notify(mOptions.address, kDataService, kNotifyCharacteristic, bytes);
}

void QZ_LoopbackStoryToy::subscriptionChanged(const QString &address, const QString &characteristic, bool subscribed)
{
    if (address != mOptions.address || characteristic.compare(kNotifyCharacteristic, Qt::CaseInsensitive) != 0)
        return;
    // The answer goes out from inside the signal and gets through because the central records the
    // subscription before emitting.
    if (subscribed)
        notifyFrame(frame(QByteArray(1, char(0x94)) + mOptions.mac));
    else
        mReports.stop();
}

void QZ_LoopbackStoryToy::written(const QString &address, const QString &characteristic, const QByteArray &value)
{
    if (address != mOptions.address || characteristic.compare(kWriteCharacteristic, Qt::CaseInsensitive) != 0)
        return;
    // A command is 11 bytes: the 6-byte header, the command byte at 6 and a little-endian 32-bit
    // interval at 7 to 10. For 100 msecs those four are 64 00 00 00 in hex. The size is checked
    // first, as at(6) needs that byte to exist.
    if (value.size() != kHeader.size() + 5 || !value.startsWith(kHeader) || value.at(6) != kReportIntervalCommand)
        return;
    const qint64 before = mReportMsecs;
    mReportMsecs = qFromLittleEndian<qint32>(value.constData() + 7);
    mReportedMsecs = 0;
    // A run begins only when the interval goes from none to a positive one. Changing 100 to 50
    // msecs continues the same run, though its elapsed time restarts at 0.
    if (before <= 0 && mReportMsecs > 0)
        ++mRuns;
    if (mReportMsecs > 0)
        mReports.start(mReportMsecs);
    else
        mReports.stop();
}

void QZ_LoopbackStoryToy::sendSample()
{
    // The world emits no signal when a link is lost, so the timer finds out here and stops itself.
    if (!mWorld || !mWorld->isLinked(mOptions.address)) {
        mReports.stop();
        return;
    }
    // A gentle swing on two axes with gravity on the third, as the toy held in a hand reads; a
    // squatting child's toy jumps on y once a period.
    ++mSample;
    mReportedMsecs += mReportMsecs;
    const qint16 x = qint16(std::lround(120 * std::sin(mSample / 3.0)));
    qint16 y = qint16(std::lround(60 * std::cos(mSample / 5.0)));
    // With squatEvery at 2, runs 1, 3 and 5 squat and runs 2 and 4 only swing. With squatMsecs at
    // 1000 and an interval of 100, y is -100 up to 900, 200 from 1000 to 1900, and -100 again from
    // 2000.
    if (mOptions.squatMsecs > 0 && (mRuns - 1) % qMax(1, mOptions.squatEvery) == 0)
        y = (mReportedMsecs / mOptions.squatMsecs) % 2 ? 200 : -100;
    sendAcceleration(x, y, 256);
}

void QZ_LoopbackStoryToy::sendAcceleration(qint16 x, qint16 y, qint16 z)
{
    // Negative values go out in 10-bit two's complement, so -100 becomes 924, bytes 9C 03. This
    // holds from -512 to 511, and the values sendSample makes stay inside that range.
    const auto axis = [](qint16 value) { return qint16(value < 0 ? value + 1024 : value); };
    QByteArray value = QByteArray::fromHex("820900") + littleEndian16(axis(x)) + QByteArray(1, '\0')
                       + littleEndian16(axis(y)) + QByteArray(1, '\0') + littleEndian16(axis(z));
    notifyFrame(frame(value));
}

void QZ_LoopbackStoryToy::pressButton(int id, int eventType)
{
    notifyFrame(frame(QByteArray::fromHex("8A0400") + char(id) + '\0' + char(eventType)));
}

void QZ_LoopbackStoryToy::touch(int id, int touchType)
{
    notifyFrame(frame(QByteArray::fromHex("89060B0000") + char(id) + '\0' + char(touchType)));
}

void QZ_LoopbackStoryToy::sendGarbage()
{
    // Sent without frame(), and the bytes do not begin with kHeader.
    notifyFrame(QByteArray::fromHex("00FF5454EE0154"));
}

void QZ_LoopbackStoryToy::sendSplitFrame()
{
    const QByteArray button = frame(QByteArray::fromHex("8A0400160001"));
    // The cut at 5 falls inside the 6-byte header, so the 12 bytes arrive as 5 and 7 and neither
    // part starts with a whole header.
    notifyFrame(button.left(5));
    notifyFrame(button.mid(5));
}

void QZ_LoopbackStoryToy::sendUnknownTag()
{
    notifyFrame(frame(QByteArray::fromHex("8F0102")));
}

void QZ_LoopbackStoryToy::sendOversizedLength()
{
    notifyFrame(frame(QByteArray::fromHex("81FFFFFFFF7F")));
}

void QZ_LoopbackStoryToy::sendShortAcceleration()
{
    // Six message bytes, where sendAcceleration sends eleven under the same first byte.
    notifyFrame(frame(QByteArray::fromHex("820400010000")));
}

void QZ_LoopbackStoryToy::dropLink()
{
    // The toy stays out of reach until setInReach is called with true; reports stop at the next
    // sample, which finds no link.
    if (mWorld)
        mWorld->setInReach(mOptions.address, false);
}

void QZ_LoopbackStoryToy::removeAdapter()
{
    // Acts on the whole world, so other peripherals lose their links as well.
    if (mWorld)
        mWorld->setAdapterState(QZ_BleAdapterState::Unsupported);
}
