#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// What the motion-game screen's start/stop button offers for a game, from the watch's last known
// game record {game, hand, enable, date, duration (minutes)}: a game switched on counts as running
// for its play time after the record's date.
class QZ_GameButtonState {
public:
    static constexpr qint64 kDefaultPlaySecs = 900;
    static constexpr int kRightHand = 1;

    QString title; // "结束游戏" or "开始游戏"
    int tag = 0;   // 1 while it offers the stop
    int hand = kRightHand;

    static QZ_GameButtonState forGame(const QVariantMap &record, int game, const QDateTime &now);
};
