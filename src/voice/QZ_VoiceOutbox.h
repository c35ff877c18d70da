#pragma once

#include "QZ_Timer.h"

#include <QString>
#include <QStringList>

class QZ_VoiceInFlight;
struct QZ_LuvetraVoiceMode;
struct QZ_VoiceLink;

// The sending side of the chat exchange: one outgoing message in flight at a time. A message is
// announced (RAU); on acceptance (ARA&0) its segments and the end frame (SAE) go out; a complete
// receipt (ASA&0) stores it, an incomplete one (ASA&1&<list>) resends the listed segments. Then
// the next queued message is announced. Answers that name another message are ignored.
// A message fails (state 4, told as QZ_ChatChanged::What::SendFailed) on refusal, on a malformed
// answer, on kAnswerTimeoutMsecs without an answer, after kMaxResendRounds incomplete receipts (a
// server that asks again and again would keep it sending for ever), or when the link drops while
// it is sent; queued messages wait for a link.
class QZ_VoiceOutbox {
public:
    static constexpr qint64 kAnswerTimeoutMsecs = 59 * 1000;
    static constexpr int kMaxResendRounds = 8;

    QZ_VoiceOutbox(QZ_VoiceInFlight &inFlight, const QZ_VoiceLink &link);

    // Appends a new outgoing message: announced at once when nothing else of the account is queued
    // or sending and the link is open, else queued (state 1).
    void enqueue(QZ_LuvetraVoiceMode voice);
    // Announces the account's first queued message when none is being sent and the link is open.
    void sendTheSuspendVoice();

    void parseARA(const QString &payload);
    void parseASA(const QString &payload);
    // The link dropped: the message being sent fails.
    void linkLost();

    // The payload of a message as it goes on the wire: its file's bytes, or its JSON text.
    static QByteArray payloadOf(const QZ_LuvetraVoiceMode &voice);
    // The duration field of its announcement: whole seconds up to 12 for a voice, else 1.
    static qint64 announcedSeconds(const QZ_LuvetraVoiceMode &voice);

private:
    void announce(QZ_LuvetraVoiceMode &voice);
    // The fields of an answer to the message being sent; empty when none is being sent, or when
    // the answer is too short to name anything (the message then fails).
    QStringList answerFields(const QString &payload);
    // The listed segments of the message being sent and its end frame, and its answer awaited
    // anew; the message fails when one cannot be cut from its payload.
    void sendSegments(const QZ_LuvetraVoiceMode &voice, const QList<qint64> &indexes);
    void fail(bool refused);
    void finish();

    QZ_VoiceInFlight &mInFlight;
    const QZ_VoiceLink &mLink;
    QZ_Timer mAnswerTimer;
    int mResendRounds = 0; // of the message being sent
};
