#pragma once

#include "BTMatchAudioCacheFile.h"
#include "BTNetAudioData.h"
#include "NetSoundPlayer.h"

#include <QPointer>

class AudioStoryDownload;

// Plays one story from the network while it downloads and writes its bytes, as they come, to its
// cache file (BTMatchAudioCacheFile): a later play continues the file with a range request, and a
// file that holds the whole story plays with no network at all. A failed download is
// tried again from the bytes held after 2 s, then 4, 8, 16 and 32 s while no try brings a good part
// of the story (kMinTryBytes; a few bytes a request are no progress, and a download that ends short
// of the announced length has failed); after kMaxRetries in a row, or kMaxTries downloads of the
// story in all, the player gives up with error 1. A story larger than
// AudioStoryDownload::kMaxStoryBytes is refused with error 5 and its file dropped.
class BTGVMatchPlayer : public NetSoundPlayer {
    Q_OBJECT
public:
    static constexpr int kRetryMsecs = 2000;
    static constexpr int kMaxRetries = 5;
    static constexpr qint64 kMinTryBytes = 16 * 1024;
    static constexpr int kMaxTries = 30;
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
    // Flushes and closes the cache file the bytes are written to as they come; false without a
    // path or bytes to keep.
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

    QString savingPath() const { return mCache.path(); }
    void setSavingPath(const QString &path) { mCache.setPath(path); }
    bool isFinishLoading() const { return mIsFinishLoading; }
    bool dataReceive() const { return mDataReceive; }
    // A download is under way (not waiting for a retry, nor given up).
    bool isDownloading() const { return !mConnection.isNull(); }

private:
    void download();
    void takeBytes(const QByteArray &bytes, bool startsOver);
    void downloadEnded(AudioStoryDownload *job);
    void finishLoading();
    void resumeWhenAhead();
    void retryLater();
    void refuseStory();

    QPointer<AudioStoryDownload> mConnection;
    QObject *mRetries = nullptr; // context of the pending retry: dropping it drops the retry
    BTMatchAudioCacheFile mCache;
    qint64 mHeldBytes = 0; // the story's bytes from its first, in memory and in the cache file
    int mFailures = 0;     // downloads in a row that failed without bringing kMinTryBytes
    int mTries = 0;        // downloads of this story so far
    qint64 mTryBytes = 0;  // bytes the download under way brought
    BTNetAudioData mAudioData;
    bool mIsFinishLoading = false;
    bool mDataReceive = false;
    qint64 mSkip = 0; // bytes of a full answer that repeat what plays already
};
