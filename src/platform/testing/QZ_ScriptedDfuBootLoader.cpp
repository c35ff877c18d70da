/*
 * Plays the receiving end of a firmware transfer on the simulated Bluetooth world. Writes enter
 * through didReceiveWrite, are logged, and go to the op-code switch or to the packet handler;
 * mAwaitingSize and mReceiving tell the latter what a packet means. Answers leave through notify
 * after a QZ_Timing delay. The working order is start, size record, receive, image packets,
 * validate, activate; a packet that comes outside its phase is logged but otherwise ignored.
 */
#include "QZ_ScriptedDfuBootLoader.h"

#include "QZ_Timing.h"

#include <QtEndian>

QZ_ScriptedDfuBootLoader::QZ_ScriptedDfuBootLoader(QZ_LoopbackBleWorld *world, const QString &address,
                                                   QByteArray expectedImage, QZ_DfuBootLoaderSwitches switches, QObject *parent)
    : QObject(parent), mWorld(world), mAddress(address), mExpected(std::move(expectedImage)), mSwitches(std::move(switches))
{
    QZ_ScriptedPeripheral peripheral;
    peripheral.name = QStringLiteral("DfuTarg");
    peripheral.address = address;
    peripheral.connectDelayMsecs = 300;
    QZ_BleServiceInfo dfu{kDfuService, {{kControlPoint, false, true, false, true}}};
    if (!mSwitches.withoutPacketCharacteristic)
        dfu.characteristics.append({kPacket, false, false, true, false});
    peripheral.services = {dfu};
    mWorld->addPeripheral(peripheral);
    mWorld->setResponder(address, this);
    mWorld->setInReach(address, mSwitches.inReach);
}

QZ_ScriptedDfuBootLoader::~QZ_ScriptedDfuBootLoader()
{
    // The world was given a raw pointer to this object, so it is taken back here; the world must
    // therefore outlive the boot loader.
    mWorld->setResponder(mAddress, nullptr);
}

void QZ_ScriptedDfuBootLoader::didReceiveWrite(const QString &service, const QString &characteristic,
                                               const QByteArray &value)
{
    if (service.compare(kDfuService, Qt::CaseInsensitive) != 0)
        return;
    if (characteristic.compare(kControlPoint, Qt::CaseInsensitive) == 0) {
        mExchange.append(QStringLiteral("cp:") + QString::fromLatin1(value.toHex()));
        onControlPoint(value);
    } else if (characteristic.compare(kPacket, Qt::CaseInsensitive) == 0) {
        mExchange.append(QStringLiteral("pk:") + QString::fromLatin1(value.toHex()));
        onPacket(value);
    }
}

void QZ_ScriptedDfuBootLoader::notify(QByteArray value, qint64 delayMsecs)
{
    if (mSwitches.shortNotifications)
        value.truncate(2);
    QZ_Timing::singleShot(delayMsecs, this, [this, value] { mWorld->notify(mAddress, kDfuService, kControlPoint, value); });
}

void QZ_ScriptedDfuBootLoader::respond(quint8 request, qint64 delayMsecs)
{
    // Three bytes: 0x10, the request's op code, its status. A plain success for Start DFU is 10 01
    // 01.
    notify(QByteArray(1, char(0x10)) + char(request) + char(statusOf(request)), delayMsecs);
}

void QZ_ScriptedDfuBootLoader::onControlPoint(const QByteArray &value)
{
    if (value.isEmpty())
        return;
    switch (quint8(value.at(0))) {
    case 0x01: // Start DFU: the size record follows on the packet characteristic
        // The write 01 04 gets no answer yet: onPacket sends it once the size record is in.
        mAwaitingSize = value.size() == 2 && value.at(1) == 0x04;
        if (!mAwaitingSize)
            respond(0x01);
        break;
    case 0x08:
        // The interval is little-endian after the op code: 08 0A 00 asks for a receipt every 10
        // packets. Another length sets 0, which turns receipts off.
        mReceiptInterval = value.size() == 3 ? qFromLittleEndian<quint16>(value.constData() + 1) : 0;
        break;
    case 0x03:
        // Success stays unanswered here, because the response to 0x03 is sent by onPacket when the
        // whole image has arrived.
        mReceiving = statusOf(0x03) == 1;
        if (!mReceiving)
            respond(0x03);
        break;
    case 0x04:
        // A scripted failure status takes precedence over the comparison of the images.
        if (statusOf(0x04) == 1 && mReceived != mExpected)
            notify(QByteArray::fromHex("100405"), 50); // CRC Error
        else
            respond(0x04, 50);
        break;
    case 0x05:
        mActivated = true;
        QZ_Timing::singleShot(200, this, [this] { mWorld->setInReach(mAddress, false); });
        break;
    default:
        break;
    }
}

void QZ_ScriptedDfuBootLoader::onPacket(const QByteArray &value)
{
    if (mAwaitingSize) {
        mAwaitingSize = false;
        // The size is read from the last four of the 12 bytes, little-endian: 00 10 00 00 gives
        // 4096.
        mImageSize = value.size() == 12 ? qFromLittleEndian<quint32>(value.constData() + 8) : 0;
        respond(0x01, 50);
        return;
    }
    if (!mReceiving)
        return;
    mReceived.append(value);
    ++mPackets;
    // The counter is at least 1 here, so the default of -1 never matches.
    if (mPackets == mSwitches.claimAfterPackets) {
        mReceiving = false;
        for (const QByteArray &claim : std::as_const(mSwitches.claims))
            notify(claim, 10);
        QZ_Timing::singleShot(100, this, [this] { mWorld->setInReach(mAddress, false); });
        return;
    }
    if (mPackets == mSwitches.dropAfterPackets) {
        mReceiving = false;
        mWorld->setInReach(mAddress, false);
        return;
    }
    // This comes before the receipt check, so the packet that completes the image gets the final
    // response and no receipt, even when it falls on the interval.
    if (quint32(mReceived.size()) >= mImageSize) {
        mReceiving = false;
        respond(0x03, 20);
        return;
    }
    if (mReceiptInterval > 0 && mPackets % mReceiptInterval == 0) {
        QByteArray receipt(5, '\0');
        receipt[0] = char(0x11);
        // With an interval of 10 and 20-byte packets, the first receipt reports 200 bytes: 11 C8
        // 00 00 00.
        qToLittleEndian<quint32>(quint32(mReceived.size() + mSwitches.receiptCountOffset), receipt.data() + 1);
        notify(receipt, mSwitches.receiptDelayMsecs + 10);
    }
}
