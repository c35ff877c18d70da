#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// One chat message with a watch as the voice table stores it: a voice recording, photo,
// emoticon, position or text message. The voice chat fills it; the local database keeps it.
struct QZ_LuvetraVoiceMode {
    QString mUserId;       // login uid of the account that owns the message
    QString mWearId;       // wearer id of the watch
    QString mImei;         // IMEI of the watch
    QString mVoiceTime;    // "yyyyMMddHHmmss"; stored messages are ordered by it
    float mVoiceDuration = 0; // seconds
    QString mSource;       // "T" or "M"
    bool mIsPlayed = false;
    QString mVoiceId;      // message id
    QString mSourceType;   // "DF" voice, "DI" photo, "EI" emoticon, "PO" position, "TX" text
    // Where the message is on its way. Only Sent and Received are stored; the others live in the
    // exchange's in-flight list alone.
    enum class State : qint64 { Unset = 0, Queued = 1, Sending = 2, Sent = 3, Failed = 4, Receiving = 11,
                                Received = 12 };
    State mVoiceState = State::Unset;
    QString mVoiceAmrPath; // file name in the voice folder, or the text of a position/text message
    QString mVoiceWavPath; // same use
    bool mIsRecieved = false; // came from the watch

    // In flight only, never stored.
    QString mSendingTime;  // "yyyyMMddHHmmss" when an outgoing message was made
    qint64 dataSize = 0;   // payload bytes announced or sent
    qint64 voiceSegment = 0; // segments of the payload
    QMap<qint64, QByteArray> voiceSegmentDic; // received segments by index

    static constexpr qint64 kSegmentSize = 10240;

    // The voice table keeps a state as its number. A stored number this app does not know stays as
    // it is (the enum holds any qint64): no cell marks it, and writing the row back keeps it.
    static constexpr qint64 storedState(State state) { return qToUnderlying(state); }
    static constexpr State stateOfStored(qint64 stored) { return State(stored); }

    // Every index 0 … voiceSegment-1 is present with its expected length (kSegmentSize, the last
    // one the rest of dataSize). Indexes outside that range never count.
    bool isReceiveFinished() const;
    // The indexes absent or of the wrong length, ascending, joined by "-" ("1-3-4"); empty when
    // none is missing or there are no segments.
    QString lostVoiceSegment() const;
    // The segments 0 … voiceSegment-1 in order; a missing one is skipped.
    QByteArray combineVoiceData() const;
    // Removes the message's own files in its type's folder: a voice message's AMR and WAV, the
    // picture of a photo or of a received emoticon; nothing for positions, texts and sent
    // emoticons (their fields hold the message text or name pack pictures).
    void deleteLocalAudioFile() const;
    // Removes the file at the path when there is one; false when that failed.
    static bool deleteWithContentPath(const QString &path);

private:
    qint64 expectedSegmentSize(qint64 index) const;
};
