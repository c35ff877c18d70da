#pragma once

#include "QZ_VoiceMessages.h"

#include <QHash>
#include <QStringList>

// Voice manager double: remembers conversions as "convert:<amr>" and sends as
// "send:<imei>:<wav>:<voiceId>:<seconds>"; converts by renaming ".amr" to ".wav"; reports the
// scripted unplayed count of "<imei>|<wearId>" (0 when unscripted).
class RecordingVoiceMessages : public QZ_VoiceMessages {
public:
    QStringList calls;
    QHash<QString, int> unread;

    int getUnreadMsgCount(const QString &imei, const QString &wearId) override { return unread.value(imei + "|" + wearId); }
    QString amrToWav(const QString &amrName) override
    {
        calls << "convert:" + amrName;
        return QString(amrName).replace(".amr", ".wav");
    }
    void sendVoiceTo(const QString &imei, const QString &wavName, const QString &voiceId, int seconds) override
    {
        calls << QStringLiteral("send:%1:%2:%3:%4").arg(imei, wavName, voiceId).arg(seconds);
    }
};
