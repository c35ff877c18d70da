#pragma once

#include <QObject>
#include <QPair>
#include <QString>

class QZ_ChatMessageTable;

// Plays the voice message of a chat row: converted on its first play, a received one marked
// played (its animation starts a moment later, on its row wherever that is by then); a new play
// stops the one before.
class QZ_ChatVoicePlayback : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kAnimationDelayMsecs = 500;

    explicit QZ_ChatVoicePlayback(QZ_ChatMessageTable *table);

    void playVoiceAtRow(int row);

private:
    void delayPlayVoice(const QPair<bool, QString> &key);

    QZ_ChatMessageTable *mTable;
    QPair<bool, QString> mPlayingKey; // the message of the last playback started
};
