#pragma once

#include <QString>
#include <QtGlobal>

// What the net-audio player plays.
struct BTNetAudioData {
    enum AudioType { MatchAudio = 0, HotAudio = 1 };

    QString audioUrl;
    qint64 audioId = 0; // the story id, part of the player's cache file name
    qint32 audioType = MatchAudio;
};
