#pragma once

#include "QZ_AudioFilePlayer.h"
#include "QZ_Timer.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

class QZ_VirtualAudioFilePlayers;

// A file player that plays nothing: a file "plays" for the duration its source names for its file
// name (on virtual time in tests), then reports its end; a looping one plays until stopped.
class QZ_VirtualAudioFilePlayer : public QObject, public QZ_AudioFilePlayer {
    Q_OBJECT
public:
    explicit QZ_VirtualAudioFilePlayer(QZ_VirtualAudioFilePlayers *source);
    ~QZ_VirtualAudioFilePlayer() override;

    bool play(const QString &file, bool loop, Finished finished) override;
    void stop() override;
    bool isPlaying() const override { return !mFile.isEmpty(); }
    void setVolume(float volume) override { mVolume = volume; }

    QString file() const { return mFile; }
    bool isLooping() const { return mLoop; }
    float volume() const { return mVolume; }
    // Ends the file now, as though it had played to its end (or failed to).
    void finishNow(bool successfully = true);

private:
    QPointer<QZ_VirtualAudioFilePlayers> mSource;
    QZ_Timer mEnd;
    QString mFile;
    bool mLoop = false;
    float mVolume = 1.0f;
    Finished mFinished;
};

// The file players of a test: each call remembered ("play:<file name>", "loop:<file name>",
// "stop:<file name>"), the live players kept to look at and end.
class QZ_VirtualAudioFilePlayers : public QObject, public QZ_AudioFilePlayerSource {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMsecs = 1000;

    QStringList calls;
    // Durations by file name ("3.mp3"); kDefaultMsecs for the others.
    QHash<QString, qint64> durations;

    std::unique_ptr<QZ_AudioFilePlayer> createPlayer() override
    {
        auto player = std::make_unique<QZ_VirtualAudioFilePlayer>(this);
        mPlayers.append(player.get());
        return player;
    }

    // The players playing now, in the order they were made.
    QList<QZ_VirtualAudioFilePlayer *> playing() const
    {
        QList<QZ_VirtualAudioFilePlayer *> live;
        for (const QPointer<QZ_VirtualAudioFilePlayer> &player : mPlayers)
            if (player && player->isPlaying())
                live.append(player);
        return live;
    }
    // The playing player of that file name, or nullptr.
    QZ_VirtualAudioFilePlayer *playerOf(const QString &fileName) const
    {
        for (QZ_VirtualAudioFilePlayer *player : playing())
            if (QFileInfo(player->file()).fileName() == fileName)
                return player;
        return nullptr;
    }
    void clear()
    {
        calls.clear();
        durations.clear();
    }

private:
    QList<QPointer<QZ_VirtualAudioFilePlayer>> mPlayers;
};
