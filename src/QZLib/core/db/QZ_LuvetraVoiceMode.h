#pragma once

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
};
