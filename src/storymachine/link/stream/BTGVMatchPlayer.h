#pragma once

#include "BTNetAudioData.h"
#include "NetSoundPlayer.h"
#include "QZ_Reachability.h"

#include <QPointer>

class AudioStoryDownload;

// Plays one story from the network while it downloads and keeps its bytes in a cache file of its
// own: a later play continues the file with a range request, and a file that holds the whole
// story ("..._complete.mp3") plays with no network at all. A cut download is tried again every
// 2 s from the bytes held while the player lives.
class BTGVMatchPlayer : public NetSoundPlayer {
    Q_OBJECT
public:
    static constexpr int kRetryMsecs = 2000;
    // Seconds of audio ahead of the feed that end an underrun (bytes over bits per second, as the
    // rule has always been written).
    static constexpr double kResumeRatio = 0.62;
    static constexpr quint32 kDefaultBitRate = 64000;
    static constexpr quint32 kMaxBitRate = 128000;
    static inline const QString kAudioUrlInvalidate = QStringLiteral("audio_url_invalidate");
    static inline const QString kAudioIdKey = QStringLiteral("audioID");

    explicit BTGVMatchPlayer(QObject *parent = nullptr, std::unique_ptr<NetSoundPlayerDriver> driver = {},
                             QZ_StreamAudioBackend *backend = nullptr);
    ~BTGVMatchPlayer() override;

    // Keeps the audio and starts it: from its complete cache file, else from the network (the
    // playback begins with the first bytes).
    void setAudioWith(const BTNetAudioData &audio);
    const BTNetAudioData &audioData() const { return mAudioData; }

    // The complete file's path when it exists, else the partial file's; empty when the audio's
    // type and the network give it no cache name.
    QString audioSavePath() const;
    bool isMatchAudioCacheComplete() const;
    static bool isNetUrl(const QString &text);
    // The held bytes into the cache file, atomically; false without a path or bytes to keep.
    bool saveTempDataToFile();
    // Gives a finished download's file its complete name; true when it moved.
    bool reNameCacheFile();
    // A new download from the bytes held.
    void reAskConnect();
    // Drops the download, keeps what arrived for the next play, and stops the playback.
    void stop();
    // Not yet playing: states 0, 1, 2, 4 and 6.
    bool isLoading() const;
    // Drops the pending retry.
    void cancel();

    QString savingPath() const { return mSavingPath; }
    void setSavingPath(const QString &path) { mSavingPath = path; }
    bool isFinishLoading() const { return mIsFinishLoading; }
    bool dataReceive() const { return mDataReceive; }

    // Where the cache files lie: a folder of their own inside the web-image loader's, whose
    // budget trim looks at its own files only.
    static QString cacheFolder();
    // The partial file's name for the audio on that kind of network; empty when it has none.
    static QString cacheFileName(const BTNetAudioData &audio, QZ_Reachability::NetworkKind network);
    static QString completeFileName(const QString &partialName);

private:
    void download();
    void takeBytes(const QByteArray &bytes, bool startsOver);
    void downloadEnded(AudioStoryDownload *job);
    void finishLoading();
    void resumeWhenAhead();
    QString partialPath() const;

    QPointer<AudioStoryDownload> mConnection;
    QObject *mRetries = nullptr; // context of the pending retry: dropping it drops the retry
    QByteArray mCacheData;
    BTNetAudioData mAudioData;
    QString mSavingPath;
    QString mPartialPath;
    bool mIsFinishLoading = false;
    bool mDataReceive = false;
    qint64 mSkip = 0; // bytes of a full answer that repeat what plays already
};
