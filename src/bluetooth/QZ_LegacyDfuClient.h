#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A control-point notification of the boot loader: a response to a request (0x10, the request's
// op code, its status) or a packet receipt (0x11 and the image bytes received so far).
struct QZ_DfuResponse {
    static constexpr quint8 kResponse = 0x10;
    static constexpr quint8 kPacketReceipt = 0x11;
    static constexpr quint8 kSuccess = 1;

    quint8 responseCode = 0;
    quint8 requestedCode = 0;
    quint8 responseStatus = 0;
    quint32 receivedBytes = 0; // a packet receipt's count; 0 when it carries none

    // A value of at least 3 bytes; a shorter one is no response at all.
    static std::optional<QZ_DfuResponse> decode(const QByteArray &value);
    // "Invalid Response" … "Operation Failed", or "unknown Error".
    static QString statusText(quint8 status);
};

// What the client asks of the link: a request to the control point (written with response) or an
// image size or packet to the packet characteristic (written without response).
struct QZ_DfuWrite {
    enum class Target { ControlPoint, Packet };
    Target target = Target::ControlPoint;
    QByteArray bytes;
    bool operator==(const QZ_DfuWrite &other) const = default;
};

// What one step of the exchange gives: the writes in order, the percentages reached by the
// packets written, and whether the last packet went out or the run ended with an error (then the
// writes end with reset system).
struct QZ_DfuStep {
    QList<QZ_DfuWrite> writes;
    QList<int> percentages;
    bool allPacketsSent = false;
    QString error;
};

// The phone's side of the boot loader's legacy DFU exchange for one application image: bytes in,
// writes out, no link. start() gives Start DFU and the size record; each control-point
// notification gives what follows it: the receipt request (every 10 packets), Receive Firmware
// Image and the first packets; more packets per receipt; Validate; Activate and Reset.
class QZ_LegacyDfuClient {
public:
    static constexpr int kPacketBytes = 20;
    static constexpr int kPacketsPerReceipt = 10;
    static constexpr quint8 kApplicationImage = 4;

    enum OpCode : quint8 {
        StartDfu = 0x01,
        ReceiveFirmwareImage = 0x03,
        ValidateFirmware = 0x04,
        ActivateAndReset = 0x05,
        ResetSystem = 0x06,
        PacketReceiptRequest = 0x08,
    };

    explicit QZ_LegacyDfuClient(QByteArray image);

    QZ_DfuStep start();
    QZ_DfuStep onControlPoint(const QByteArray &value);

    int numberOfPackets() const { return mPackets; }
    int writingPacketNumber() const { return mWritten; }
    quint32 binFileSize() const { return quint32(mImage.size()); }
    // Activate and Reset has been written: the link's drop that follows is the success.
    bool activated() const { return mActivated; }
    bool ended() const { return mEnded; }

    // The requests' bytes.
    static QByteArray startDfu(quint8 imageType) { return request(StartDfu) + char(imageType); }
    static QByteArray sizeRecord(quint32 applicationBytes);
    static QByteArray packetReceiptRequest(quint16 packets);
    static QByteArray request(OpCode code) { return QByteArray(1, char(code)); }

private:
    void writeNextPackets(QZ_DfuStep &step);
    void fail(QZ_DfuStep &step, const QString &error);

    QByteArray mImage;
    int mPackets = 0;
    int mWritten = 0;
    quint8 mAwaiting = 0; // the op code whose response may come next; 0 for none
    bool mActivated = false;
    bool mEnded = false;
};
