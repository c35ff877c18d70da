/*
 * Turns the boot loader's notifications into the next writes of a firmware transfer, without
 * touching a link itself. start() sets mAwaiting to the first request and onControlPoint() moves
 * it on one request at a time, so that one field keeps the order of the exchange. While the image
 * is on its way, each matching packet receipt releases the next batch of packets. After a failure
 * mEnded stays set and further notifications give an empty step.
 */
#include "QZ_LegacyDfuClient.h"

#include "QZ_FirmwareLog.h"

#include <QDebug>
#include <QtEndian>

#include <utility>

std::optional<QZ_DfuResponse> QZ_DfuResponse::decode(const QByteArray &value)
{
    if (value.size() < 3)
        return std::nullopt;
    QZ_DfuResponse response;
    response.responseCode = quint8(value.at(0));
    response.requestedCode = quint8(value.at(1));
    response.responseStatus = quint8(value.at(2));
    // In a receipt the count starts at byte 1, so the two bytes just read as request and status
    // are part of it and are cleared again. The bytes 11 C8 00 00 00 give receivedBytes 200.
    if (response.responseCode == kPacketReceipt) {
        if (value.size() < 5)
            return std::nullopt;
        response.requestedCode = 0;
        response.responseStatus = 0;
        response.receivedBytes = qFromLittleEndian<quint32>(value.constData() + 1);
    }
    return response;
}

QString QZ_DfuResponse::statusText(quint8 status)
{
    // Success (1) has no text of its own and would give the default; onControlPoint() uses the
    // text only for a failed request.
    switch (status) {
    case 2:
        return QStringLiteral("Invalid Response");
    case 3:
        return QStringLiteral("Operation Not Supported");
    case 4:
        return QStringLiteral("Data Size Exceeds");
    case 5:
        return QStringLiteral("CRC Error");
    case 6:
        return QStringLiteral("Operation Failed");
    default:
        return QStringLiteral("unknown Error");
    }
}

// Rounds up so that a short tail gets its own packet: 45 bytes give (45 + 19) / 20 = 3 packets,
// the last with 5 bytes. The size is read from mImage, which is declared before mPackets and so
// already holds the moved bytes.
QZ_LegacyDfuClient::QZ_LegacyDfuClient(QByteArray image)
    : mImage(std::move(image)), mPackets(int((mImage.size() + kPacketBytes - 1) / kPacketBytes))
{
}

QByteArray QZ_LegacyDfuClient::sizeRecord(quint32 applicationBytes)
{
    // Soft device, boot loader and application sizes; only an application is ever sent.
    QByteArray record(12, '\0');
    // The application's size fills bytes 8 to 11, least significant byte first; the two sizes
    // before it stay zero.
    qToLittleEndian<quint32>(applicationBytes, record.data() + 8);
    return record;
}

QByteArray QZ_LegacyDfuClient::packetReceiptRequest(quint16 packets)
{
    // The op code, then the count in little-endian order: 10 packets give 08 0A 00.
    QByteArray bytes(3, '\0');
    bytes[0] = char(PacketReceiptRequest);
    qToLittleEndian<quint16>(packets, bytes.data() + 1);
    return bytes;
}

QZ_DfuStep QZ_LegacyDfuClient::start()
{
    QZ_DfuStep step;
    mAwaiting = StartDfu;
    step.writes = {{QZ_DfuWrite::Target::ControlPoint, startDfu(kApplicationImage)},
                   {QZ_DfuWrite::Target::Packet, sizeRecord(binFileSize())}};
    return step;
}

void QZ_LegacyDfuClient::fail(QZ_DfuStep &step, const QString &error)
{
    // Both fields are set so that no late response can restart the exchange. The reset is appended
    // last, and the caller must still send the step's writes although it carries an error.
    mEnded = true;
    mAwaiting = 0;
    step.error = error;
    step.writes.append({QZ_DfuWrite::Target::ControlPoint, request(ResetSystem)});
}

void QZ_LegacyDfuClient::writeNextPackets(QZ_DfuStep &step)
{
    for (int sent = 0; sent < kPacketsPerReceipt && mWritten < mPackets; ++sent) {
        // The index is taken before the increment, so a percentage counts the bytes ahead of this
        // packet: index 5 of a 1000-byte image gives 100 * 100 / 1000 = 10. The last packet gives
        // no percentage but sets allPacketsSent. The product is formed in 64 bits so that a large
        // image cannot overflow it.
        const int index = mWritten++;
        step.writes.append({QZ_DfuWrite::Target::Packet, mImage.mid(qsizetype(index) * kPacketBytes, kPacketBytes)});
        if (mWritten == mPackets)
            step.allPacketsSent = true;
        else
            step.percentages.append(int(qint64(index) * kPacketBytes * 100 / mImage.size()));
    }
}

QZ_DfuStep QZ_LegacyDfuClient::onControlPoint(const QByteArray &value)
{
    QZ_DfuStep step;
    const std::optional<QZ_DfuResponse> response = QZ_DfuResponse::decode(value);
    if (mEnded || !response)
        return step;
    if (response->responseCode == QZ_DfuResponse::kPacketReceipt) {
        if (mAwaiting != ReceiveFirmwareImage)
            return step; // no image is on its way
        // The count covers every packet before the receipt; another count means lost or foreign data.
        const qint64 written = qMin<qint64>(qint64(mWritten) * kPacketBytes, mImage.size());
        // The minimum allows for a short last packet: a 45-byte image sent in 3 packets must be
        // confirmed with 45, not 60.
        if (response->receivedBytes != written) {
            fail(step, QStringLiteral("Error on Packet Receipt\n Message: %1 bytes received, %2 sent")
                           .arg(response->receivedBytes)
                           .arg(written));
            return step;
        }
        // Once all packets are out this adds nothing, and the run waits for the response to
        // Receive Firmware Image.
        writeNextPackets(step);
        return step;
    }
    if (response->responseCode != QZ_DfuResponse::kResponse)
        return step;
    // A response counts only for the request last sent: a stray or foreign "success" must never
    // move the run on, least of all to activation.
    if (mAwaiting == 0 || response->requestedCode != mAwaiting) {
        qCWarning(lcFirmware).noquote() << QStringLiteral("DFU response to %1 ignored while awaiting %2")
                                 .arg(response->requestedCode)
                                 .arg(mAwaiting);
        return step;
    }
    const bool success = response->responseStatus == QZ_DfuResponse::kSuccess;
    const QString status = QZ_DfuResponse::statusText(response->responseStatus);
    switch (response->requestedCode) {
    case StartDfu:
        if (!success) {
            fail(step, QStringLiteral("Error on StartDFU\n Message: %1").arg(status));
            break;
        }
        // The receipt interval goes out before the image request, and the first batch follows in
        // the same step without waiting for an answer. A response to the interval request is not
        // awaited and would be ignored above.
        mAwaiting = ReceiveFirmwareImage;
        step.writes.append({QZ_DfuWrite::Target::ControlPoint, packetReceiptRequest(kPacketsPerReceipt)});
        step.writes.append({QZ_DfuWrite::Target::ControlPoint, request(ReceiveFirmwareImage)});
        writeNextPackets(step);
        break;
    case ReceiveFirmwareImage:
        if (!success) {
            fail(step, QStringLiteral("Error on Receive Firmware Image\n Message: %1").arg(status));
            break;
        }
        // The boot loader answers once it holds the whole image; before the last packet left, it cannot.
        if (mWritten < mPackets) {
            fail(step, QStringLiteral("Error on Receive Firmware Image\n Message: %1 of %2 packets sent")
                           .arg(mWritten)
                           .arg(mPackets));
            break;
        }
        mAwaiting = ValidateFirmware;
        step.writes.append({QZ_DfuWrite::Target::ControlPoint, request(ValidateFirmware)});
        break;
    case ValidateFirmware:
        if (!success) {
            fail(step, QStringLiteral("Error on Validate Firmware Request\n Message: %1").arg(status));
            break;
        }
        // No further response is expected: from here the owner reads success from activated() when
        // the link drops.
        mAwaiting = 0;
        mActivated = true;
        step.writes.append({QZ_DfuWrite::Target::ControlPoint, request(ActivateAndReset)});
        break;
    default:
        break;
    }
    return step;
}
