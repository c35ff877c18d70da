/*
 * Works out the button's title, tag and hand from a game record and the current time, starting
 * from the "start" state and switching to "stop" while play time is left.
 */
#include "QZ_GameButtonState.h"

#include "QZ_Localizable.h"

QZ_GameButtonState QZ_GameButtonState::forGame(const QVariantMap &record, int game, const QDateTime &now)
{
    QZ_GameButtonState state{QZ_Localizable::text("开始游戏"), 0, kRightHand};
    if (record.isEmpty() || record.value(QStringLiteral("game")).toInt() != game || !record.value(QStringLiteral("enable")).toBool())
        return state;
    state.hand = record.value(QStringLiteral("hand")).toInt();
    const QDateTime date = record.value(QStringLiteral("date")).toDateTime();
    const qint64 minutes = record.value(QStringLiteral("duration")).toLongLong();
    const qint64 playSecs = minutes < 1 ? kDefaultPlaySecs : minutes * 60;
    // A record dated after now gives negative seconds and so counts as running.
    if (date.isValid() && date.secsTo(now) < playSecs) {
        state.title = QZ_Localizable::text("结束游戏");
        state.tag = 1;
    }
    return state;
}
