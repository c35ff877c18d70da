#pragma once

#include "QZ_LoopbackBleWorld.h"

#include <QHash>
#include <QObject>

// How a scripted boot loader departs from a smooth transfer.
struct QZ_DfuBootLoaderSwitches {
    QHash<quint8, quint8> statusOf;  // request op code -> the status it answers (else 1, success)
    bool shortNotifications = false; // every notification cut to 2 bytes
    bool withoutPacketCharacteristic = false;
    int dropAfterPackets = -1;       // the link drops once this many packets arrived
    int receiptCountOffset = 0;      // added to every receipt's byte count
    qint64 receiptDelayMsecs = 0;
    bool inReach = false;            // else it appears when the watch restarts into it
    // A glitching or foreign peer: once this many packets arrived, it sends these notifications
    // whatever was asked, then leaves the air.
    int claimAfterPackets = -1;
    QList<QByteArray> claims;
};

// A watch's boot loader on the loopback adapter, advertised as "DfuTarg", speaking Nordic's legacy
// DFU: Start DFU with the size record, the receipt interval, Receive Firmware Image and the image
// packets (a receipt with the byte count every interval), Validate against the image it expects,
// Activate and Reset (it leaves the air). Switches make it answer a request with another status,
// send short notifications, lack a characteristic, drop the link mid-transfer, miscount a receipt,
// take its time over receipts or claim responses to requests never made.
class QZ_ScriptedDfuBootLoader : public QObject, public QZ_LoopbackGattResponder {
    Q_OBJECT
public:
    static inline const QString kDfuService = QStringLiteral("00001530-1212-efde-1523-785feabcd123");
    static inline const QString kControlPoint = QStringLiteral("00001531-1212-efde-1523-785feabcd123");
    static inline const QString kPacket = QStringLiteral("00001532-1212-efde-1523-785feabcd123");


    QZ_ScriptedDfuBootLoader(QZ_LoopbackBleWorld *world, const QString &address, QByteArray expectedImage,
                             QZ_DfuBootLoaderSwitches switches = QZ_DfuBootLoaderSwitches(), QObject *parent = nullptr);
    ~QZ_ScriptedDfuBootLoader() override;

    QByteArray received() const { return mReceived; }
    // Every write in order, control point and packet characteristic alike, as "cp:0104" / "pk:…".
    QStringList exchange() const { return mExchange; }
    int packets() const { return mPackets; }
    bool activated() const { return mActivated; }

    void didReceiveWrite(const QString &service, const QString &characteristic, const QByteArray &value) override;

private:
    void onControlPoint(const QByteArray &value);
    void onPacket(const QByteArray &value);
    void respond(quint8 request, qint64 delayMsecs = 0);
    void notify(QByteArray value, qint64 delayMsecs);
    quint8 statusOf(quint8 request) const { return mSwitches.statusOf.value(request, 1); }

    QZ_LoopbackBleWorld *mWorld;
    QString mAddress;
    QByteArray mExpected;
    QZ_DfuBootLoaderSwitches mSwitches;
    QByteArray mReceived;
    QStringList mExchange;
    bool mAwaitingSize = false;
    bool mReceiving = false;
    bool mActivated = false;
    quint32 mImageSize = 0;
    int mReceiptInterval = 0;
    int mPackets = 0;
};
