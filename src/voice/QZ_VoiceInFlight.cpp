/*
 * Searches the voices in flight from the front, so the earliest match in the list wins. The
 * pointers returned lead into the list itself and must not be kept across a change to it; no match
 * gives null.
 */
#include "QZ_VoiceInFlight.h"

QZ_LuvetraVoiceMode *QZ_VoiceInFlight::find(const QString &voiceId, bool received)
{
    for (QZ_LuvetraVoiceMode &voice : mVoices)
        if (voice.mIsRecieved == received && voice.mVoiceId == voiceId)
            return &voice;
    return nullptr;
}

QZ_LuvetraVoiceMode *QZ_VoiceInFlight::firstOutgoing(QZ_LuvetraVoiceMode::State state)
{
    for (QZ_LuvetraVoiceMode &voice : mVoices)
        if (!voice.mIsRecieved && voice.mVoiceState == state)
            return &voice;
    return nullptr;
}

QZ_LuvetraVoiceMode *QZ_VoiceInFlight::firstQueuedOf(const QString &userId)
{
    for (QZ_LuvetraVoiceMode &voice : mVoices)
        if (!voice.mIsRecieved && voice.mVoiceState == QZ_LuvetraVoiceMode::State::Queued
            && (voice.mUserId.isEmpty() || voice.mUserId == userId))
            return &voice;
    return nullptr;
}

void QZ_VoiceInFlight::remove(const QString &voiceId, bool received)
{
    for (qsizetype i = 0; i < mVoices.size(); ++i) {
        // The direction is part of the key: a received and a sent voice may share an id.
        if (mVoices.at(i).mIsRecieved == received && mVoices.at(i).mVoiceId == voiceId) {
            mVoices.removeAt(i);
            return;
        }
    }
}
