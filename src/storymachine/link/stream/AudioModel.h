#pragma once

#include "NetSoundPlayer.h"

#include <QPointer>
#include <QUrl>

class AudioStoryDownload;

// A stream player that gets its own bytes: a story downloaded while it plays (a cut download is
// tried again 2 s later from the bytes held; a story over AudioStoryDownload::kMaxStoryBytes ends
// with error 5), a local file, a given buffer, or a recording being
// converted. Stories it saves are listed in "storyCache.plist" (a JSON list of file names) in the
// story module's folder. Nothing in the application makes one yet.
class AudioModel : public NetSoundPlayer {
    Q_OBJECT
public:
    static constexpr qint64 kStartBytes = 5120;
    static constexpr int kRetryMsecs = 2000;
    static inline const QString kPauseDownloadQueue = QStringLiteral("pauseDownloadQueue");
    static inline const QString kResumeDownloadQueue = QStringLiteral("resumeDownloadQueue");
    static inline const QString kConvertFinished = QStringLiteral("OneAudioConvertFinish");
    static inline const QString kRecordSaved = QStringLiteral("SaveRecordCacheFileSuccessfulNotification");

    explicit AudioModel(QObject *parent = nullptr, std::unique_ptr<NetSoundPlayerDriver> driver = {},
                        QZ_StreamAudioBackend *backend = nullptr);
    ~AudioModel() override;

    // Plays while it downloads; with a saving path the finished story is kept there and listed.
    void playUrl(const QUrl &url);
    void playLocalFile(const QString &path);
    void playData(const QByteArray &bytes);
    // A recording being converted: its bytes as they come, then the end (the last buffer plays).
    void appendConvertedData(const QByteArray &bytes);
    void finishConversion();

    void setSavingPath(const QString &path) { mSavingPath = path; }
    QString savingPath() const { return mSavingPath; }
    bool isFinishLoading() const { return mIsFinishLoading; }
    bool isBrokenDownloads() const { return mIsBrokenDownloads; }

    static QString storyCachePath();
    static QStringList cachedStories();

private:
    void download();
    void takeBytes(const QByteArray &bytes);
    void downloadFinished();
    void startWhenEnoughArrived();
    void save(const QByteArray &bytes, const QString &notification);

    QUrl mUrl;
    QPointer<AudioStoryDownload> mDownload;
    QString mSavingPath;
    bool mIsFinishLoading = false;
    bool mIsBrokenDownloads = false;
};
