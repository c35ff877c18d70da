#pragma once

#include "QZ_PortSlot.h"

#include <QString>

// The voice chat's message store as the facade and the partner hooks see it: the count of a
// watch's received, unplayed messages, and voice files of the voice folder sent as chat messages.
// The voice feature implements it and installs it at start-up; with none installed a watch has
// no unplayed messages and no voice file is sent.
class QZ_VoiceMessages : public QZ_PortSlot<QZ_VoiceMessages> {
public:
    virtual ~QZ_VoiceMessages() = default;
    virtual int getUnreadMsgCount(const QString &imei, const QString &wearId) = 0;
    // Converts an AMR file of the voice folder; the name of the WAV file written beside it.
    virtual QString amrToWav(const QString &amrName) = 0;
    // Sends a WAV file of the voice folder as a voice message of the watch's chat.
    virtual void sendVoiceTo(const QString &imei, const QString &wavName, const QString &voiceId, int seconds) = 0;
};
