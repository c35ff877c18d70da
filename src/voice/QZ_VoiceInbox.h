#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QString>

class QZ_Timer;
class QZ_VoiceInFlight;
struct QZ_LuvetraVoiceMode;
struct QZ_VoiceLink;

// Size: one class because the three frame kinds (RAU, SAU, SAE), the bounds and the idle timers all work on
// the one table of open transfers, and the answer each frame gets depends on that table.
// The receiving side of the chat exchange. An announcement (RAU) of a watch of this account is
// accepted ("ARA&0&<id>") and the message is received (state 11); segments (SAU) collect in it;
// the end frame (SAE) is answered "ASA&1&<id>&<missing>" or, once its file and row are written,
// "ASA&0&<id>", followed by the chat's reload notice, the guardian's notice and a QZ_DeviceChanged
// (Shortcut).
// A voice is decoded on a worker thread first; one that would decode past the longest voice
// taken (QZ_AmrFormat::kMaxFrames) is refused: nothing is stored and the watch hears
// "ASA&1&<id>&", as for a transfer that broke. A repeat of a message taken already (a new transfer
// of a stored id, or its end frame again) is answered "ASA&0&<id>" and notifies no one again.
// What cannot be taken gets no answer: a malformed or oversize announcement, one of an unknown
// watch, segments that do not fit it, end frames of unknown ids. A transfer idle for
// kIdleTimeoutMsecs is dropped (one timer per transfer, started again by each of its frames).
// Open transfers are bounded per watch, in all, and in the bytes they hold: the oldest transfer
// still receiving makes room first, refused as broken ("ASA&1&<id>&") with one log line.
class QZ_VoiceInbox : public QObject {
public:
    static constexpr qint64 kIdleTimeoutMsecs = 120 * 1000;
    static constexpr int kMaxOpenPerWatch = 4;
    static constexpr int kMaxOpenInAll = 16;
    static constexpr qint64 kMaxBufferedBytes = 16 * 1024 * 1024;
    // The ids of the last messages taken whose repeated end frame is answered again.
    static constexpr qsizetype kFinishedRemembered = 64;

    QZ_VoiceInbox(QZ_VoiceInFlight &inFlight, const QZ_VoiceLink &link);

    void parseRAU(const QString &payload);
    void parseSAU(const QByteArray &payload);
    void parseSAE(const QString &payload);

private:
    struct DecodedVoice {
        qsizetype frames = 0; // -1: not AMR
        QByteArray wav;       // empty when it could not be decoded
    };
    static DecodedVoice decodeVoice(const QByteArray &amr);
    void decodeOffTheMainThread(const QString &voiceId, const QByteArray &amr);
    void voiceDecoded(const QString &voiceId, const QByteArray &amr, const DecodedVoice &decoded);
    // Writes the message's file (a picture; a position or text has none) and its row; false, with
    // nothing left behind, when either could not be written.
    bool store(QZ_LuvetraVoiceMode &voice);
    // The same for a voice: its AMR file, its WAV file when it decoded, its row.
    bool storeVoice(QZ_LuvetraVoiceMode &voice, const QByteArray &amr, const QByteArray &wav);
    bool insertRow(QZ_LuvetraVoiceMode &voice);
    // Taken: the receipt, and for a new message the notices.
    void finish(const QZ_LuvetraVoiceMode &voice, bool isNew);
    void notifyGuardian(const QZ_LuvetraVoiceMode &voice) const;
    // The transfer was heard from: its idle time starts again.
    void touch(const QString &voiceId);
    // Makes room for one more transfer of the watch; false when there is none to make.
    bool admitTransferOf(const QString &imei);
    // Drops the oldest transfer still receiving (of the watch, when one is named) other than
    // keep, refused as broken; false when there is none.
    bool dropOldestReceiving(const QString &imei, const QString &keep, const char *reason);
    void refuseAsBroken(const QString &voiceId, const char *reason);
    // The transfer is over: taken, refused or dropped.
    void close(const QString &voiceId);

    struct OpenTransfer {
        QString imei;
        quint64 order = 0;        // announcement order, oldest lowest
        qint64 bytes = 0;         // its segments' bytes held
        QZ_Timer *idleTimer = nullptr;
    };

    QZ_VoiceInFlight &mInFlight;
    const QZ_VoiceLink &mLink;
    QHash<QString, OpenTransfer> mOpen; // by message id
    qint64 mBufferedBytes = 0;          // of every open transfer
    QSet<QString> mDecoding;           // voices on the worker thread
    QStringList mFinished;             // the last ids taken, oldest first
    quint64 mNextOrder = 1;
};
