#pragma once

#include "QZ_LuvetraVoiceMode.h"
#include "QZ_VoiceFrameHandler.h"
#include "QZ_VoiceInFlight.h"
#include "QZ_VoiceInbox.h"
#include "QZ_VoiceLink.h"
#include "QZ_VoiceMessages.h"
#include "QZ_VoiceOutbox.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <optional>

// The chat exchange with the watches, one per process: the five ways to send a message, the
// handler of every chat frame the socket engine receives, and the conversation the chat screen
// reads (stored rows, then the messages still in flight). Main thread only.
class QZ_VoiceManagerment : public QObject, public QZ_VoiceFrameHandler, public QZ_VoiceMessages {
public:
    static QZ_VoiceManagerment *shareInstance();
    static void destroyInstance();
    // Registers the shared exchange as the socket engine's chat-frame handler and the core's
    // voice port (start-up).
    static void install();

    ~QZ_VoiceManagerment() override;

    // Sending. Each makes one message that is in flight when the call returns; input that cannot
    // make a message (an empty text, a missing file, an id already in flight, a text with "&")
    // does nothing.
    void sendVoiceTo(const QString &imei, const QString &wavName, const QString &voiceId, int seconds) override;
    void sendExpression(const QString &imei, const QString &expressionName, const QString &voiceId);
    void sendPosition(const QString &imei, const QVariantMap &positionInfo, const QString &voiceId);
    void sendText(const QString &imei, const QString &content, const QString &voiceId);
    void sendImage(const QString &imei, const QString &imageFileName, const QString &voiceId);

    // Frames from the socket engine.
    void parseSAU(const QByteArray &payload) override { mInbox.parseSAU(payload); }
    void parseGetAllEmo(const QByteArray &payload) override;
    void parseRAU(const QString &payload) override { mInbox.parseRAU(payload); }
    void parseARA(const QString &payload) override { mOutbox.parseARA(payload); }
    void parseSAE(const QString &payload) override { mInbox.parseSAE(payload); }
    void parseASA(const QString &payload) override { mOutbox.parseASA(payload); }
    void parseARD(const QString &) override {}

    // The conversation shown.
    void initDeviceImeiWithWearId(const QString &imei, const QString &wearId);
    void updateVoiceInfo(); // the current watch's
    QString currentImei() const { return mCurrentImei; }
    QString currentWearId() const { return mCurrentWearId; }
    // Its stored messages by time, then its messages in flight (both directions) in order.
    QList<QZ_LuvetraVoiceMode> getVoiceInfoArray() const;
    // Its stored messages by time, count of them before the newest skipped ones: a long chat read
    // from its end.
    QList<QZ_LuvetraVoiceMode> storedPage(int skippedNewest, int count) const;
    // Its messages in flight alone, in order.
    QList<QZ_LuvetraVoiceMode> inFlightOfCurrentWatch() const;
    // Its stored message of that id; none when there is none.
    std::optional<QZ_LuvetraVoiceMode> storedMessage(const QString &voiceId) const;
    int getUnreadMsgCount(const QString &imei, const QString &wearId) override;
    void signAreadyRead(const QString &voiceId);
    // Whether the message can be deleted: not while it is queued, sending or arriving.
    static bool canDelete(const QZ_LuvetraVoiceMode &voice);
    // Deletes the message of its own watch (whichever watch is current): its own files, its row,
    // and a failed message also from the messages in flight, so that it does not come back. False
    // when it cannot be deleted or nothing was there.
    bool deleteMessage(const QZ_LuvetraVoiceMode &voice);
    QString amrToWav(const QString &amrName) override;

    // Every message in flight, of every watch.
    const QList<QZ_LuvetraVoiceMode> &voiceInfoArray() const { return mInFlight.all(); }
    // Replaces the way to the device server (tests); the engine's by default.
    void setLink(const QZ_VoiceLink &link) { mLink = link; }

private:
    QZ_VoiceManagerment();
    // The fields every message made on the phone shares; false when the watch or id cannot be used.
    bool prepare(QZ_LuvetraVoiceMode &voice, const QString &imei, const QString &voiceId, const QString &type,
                 qint64 size) const;
    void sendRecord(const QString &imei, const QJsonObject &record, const QString &voiceId, const QString &type);

    QZ_VoiceLink mLink;
    QZ_VoiceInFlight mInFlight;
    QZ_VoiceOutbox mOutbox;
    QZ_VoiceInbox mInbox;
    QString mCurrentImei;
    QString mCurrentWearId;
};
