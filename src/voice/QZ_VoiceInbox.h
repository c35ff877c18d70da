#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QZ_VoiceInFlight;
struct QZ_LuvetraVoiceMode;
struct QZ_VoiceLink;

// The receiving side of the chat exchange. An announcement (RAU) of a watch of this account is
// accepted ("ARA&0&<id>") and the message is received (state 11); segments (SAU) collect in it;
// the end frame (SAE) is answered "ASA&1&<id>&<missing>" or, once its file and row are written,
// "ASA&0&<id>", followed by the chat's reload notice, the guardian's notice and "deviceUpdate".
// What cannot be taken gets no answer: a malformed or oversize announcement, one of an unknown
// watch, segments that do not fit it, end frames of unknown ids. A transfer idle for
// kIdleTimeoutMsecs is dropped.
class QZ_VoiceInbox : public QObject {
public:
    static constexpr qint64 kIdleTimeoutMsecs = 120 * 1000;

    QZ_VoiceInbox(QZ_VoiceInFlight &inFlight, const QZ_VoiceLink &link);

    void parseRAU(const QString &payload);
    void parseSAU(const QByteArray &payload);
    void parseSAE(const QString &payload);

private:
    // Writes the message's file (if its type has one) and its row; false, with nothing left
    // behind, when either could not be written.
    bool store(QZ_LuvetraVoiceMode &voice);
    void notifyGuardian(const QZ_LuvetraVoiceMode &voice) const;
    // The transfer was heard from: its idle time starts again.
    void touch(const QString &voiceId);

    QZ_VoiceInFlight &mInFlight;
    const QZ_VoiceLink &mLink;
    QHash<QString, quint64> mActivity; // id -> serial of its last frame
    quint64 mNextActivity = 1;
};
