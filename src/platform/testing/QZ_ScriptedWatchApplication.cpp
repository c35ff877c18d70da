/*
 * Simulates a watch's serial-style Bluetooth service up to its restart into a boot loader. The
 * constructor registers the peripheral and makes this object its responder; didReceiveWrite then
 * matches two commands byte for byte and ignores other writes. Replies go out on QZ_Timing delays,
 * and the restart changes which address is in reach.
 */
#include "QZ_ScriptedWatchApplication.h"

#include "QZ_Timing.h"

#include <QCryptographicHash>

QZ_ScriptedWatchApplication::QZ_ScriptedWatchApplication(QZ_LoopbackBleWorld *world, Script script, QObject *parent)
    : QObject(parent), mWorld(world), mScript(std::move(script))
{
    QZ_ScriptedPeripheral peripheral;
    peripheral.name = mScript.name;
    peripheral.address = mScript.address;
    peripheral.rssiTimeline = mScript.rssiTimeline;
    peripheral.connectDelayMsecs = mScript.connectDelayMsecs;
    peripheral.answersServiceDiscovery = mScript.answersServiceDiscovery;
    peripheral.dropsLinkForMsecs = mScript.dropsLinkForMsecs;
    QZ_BleServiceInfo uart{kUartService, {{kUartRx, false, true, false, false}}};
    if (!mScript.withoutTx)
        uart.characteristics.append({kUartTx, true, false, false, true});
    peripheral.services = {uart};
    mWorld->addPeripheral(peripheral);
    mWorld->setResponder(mScript.address, this);
}

QZ_ScriptedWatchApplication::~QZ_ScriptedWatchApplication()
{
    // Uses the world once more, so the world has to be alive when the watch is destroyed.
    mWorld->setResponder(mScript.address, nullptr);
}

QString QZ_ScriptedWatchApplication::nextAddress(const QString &address)
{
    bool ok = false;
    // The colons are dropped and the rest is read as one hexadecimal number; text that does not
    // parse gives an empty address.
    const quint64 value = QString(address).remove(QLatin1Char(':')).toULongLong(&ok, 16);
    if (!ok)
        return {};
    // C0:00:00:00:00:FF becomes C0:00:00:00:01:00, as the carry runs across the pairs. The mask
    // wraps the highest address to all zeros, and the padding keeps the 12 digits that the loop
    // below splits.
    const QString digits = QStringLiteral("%1").arg((value + 1) & 0xFFFFFFFFFFFFull, 12, 16, QLatin1Char('0')).toUpper();
    QStringList pairs;
    for (int i = 0; i < 12; i += 2)
        pairs.append(digits.mid(i, 2));
    return pairs.join(QLatin1Char(':'));
}

QByteArray QZ_ScriptedWatchApplication::expectedRebootCommand() const
{
    // The digits are upper case, and the comparison with the write is exact, so a command in
    // lower-case hex is ignored. An empty IMEI leaves the digits out: "vq*btota**".
    const QByteArray digest = QCryptographicHash::hash(mScript.imei.toUtf8(), QCryptographicHash::Md5).toHex().toUpper();
    return "vq*btota*" + (mScript.imei.isEmpty() ? QByteArray() : digest.right(4)) + "*";
}

void QZ_ScriptedWatchApplication::reply(const QByteArray &text)
{
    mWorld->notify(mScript.address, kUartService, kUartTx, text);
}

void QZ_ScriptedWatchApplication::didReceiveWrite(const QString &service, const QString &characteristic,
                                                  const QByteArray &value)
{
    if (service.compare(kUartService, Qt::CaseInsensitive) != 0 || characteristic.compare(kUartRx, Qt::CaseInsensitive) != 0)
        return;
    if (value == "@getinfo@") {
        QZ_Timing::singleShot(100, this, [this] { reply("#" + mScript.name.toUtf8() + "#" + mScript.version.toUtf8() + "#20261201"); });
        return;
    }
    if (value != expectedRebootCommand())
        return;
    ++mRebootCommands;
    // Three replies would come at 200, 1200 and 2200 ms. The restart timer counts from the same
    // write and does not wait for them, so at its default of 1500 ms the third falls after the
    // watch has left.
    for (int i = 0; i < mScript.restartReplies; ++i)
        QZ_Timing::singleShot(200 + 1000 * i, this, [this] { reply("RESTART"); });
    QZ_Timing::singleShot(mScript.restartAfterMsecs, this, [this] {
        // The watch leaves first, so that the swap does not itself put both addresses in reach
        // together.
        mWorld->setInReach(mScript.address, false);
        if (!mScript.bootLoaderAddress.isEmpty())
            mWorld->setInReach(mScript.bootLoaderAddress, true);
    });
}
