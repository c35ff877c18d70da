#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The customer hooks for a host application that embeds the core: the bound watches and every
// watch position are re-posted as notifications the host observes ("qznoti_postImeis",
// "qznoti_updateWearLoc"), and the host may dial a watch or send a voice file of its own.
class QZ_SorvikCustom {
public:
    // After every full wearer list: the IMEIs in list order (entries without one are skipped).
    static void QZZQ_HandleQWear(const QVariantList &wearers);
    // For each latest-data record: its position, unless it is 0,0.
    static void QZZQ_HandleTLD(const QVariantMap &latest);
    static void callWearPhone(const QString &imei);
    // A ".wav" or ".amr" file (any case) is copied into the voice folder and sent to the watch.
    static void sendChatVoiceWithVoiceFilePathWithVoiceLength(const QString &imei, const QString &path, int seconds);
    // The folder the voice messages live in.
    static QString voiceFolder();
};
