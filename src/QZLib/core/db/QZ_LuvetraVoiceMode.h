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
    qint64 mVoiceState = 0; // 1 queued, 2 sending, 3 sent, 4 failed, 11 receiving, 12 received
    QString mVoiceAmrPath; // file name in the voice folder, or the text of a position/text message
    QString mVoiceWavPath; // same use
    bool mIsRecieved = false; // came from the watch

    // In flight only, never stored.
    QString mSendingTime;  // "yyyyMMddHHmmss" when an outgoing message was made
    qint64 dataSize = 0;   // payload bytes announced or sent
    qint64 voiceSegment = 0; // segments of the payload
    QMap<qint64, QByteArray> voiceSegmentDic; // received segments by index

    static constexpr qint64 kSegmentSize = 10240;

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
