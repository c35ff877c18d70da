#include "BTGVMatchPlayer.h"

#include "AudioStoryDownload.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Timing.h"
#include "QZ_WebImageCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString kMp3 = QStringLiteral(".mp3");
const QString kComplete = QStringLiteral("_complete.mp3");
} // namespace

BTGVMatchPlayer::BTGVMatchPlayer(QObject *parent, std::unique_ptr<NetSoundPlayerDriver> driver,
                                 QZ_StreamAudioBackend *backend)
    : NetSoundPlayer(parent, std::move(driver), backend)
    , mRetries(new QObject(this))
{
}

BTGVMatchPlayer::~BTGVMatchPlayer()
{
    if (mConnection)
        mConnection->abandon();
}

// Names ---------------------------------------------------------------------------------------

QString BTGVMatchPlayer::cacheFolder()
{
    return QZ_WebImageCache::shared().folder() + QStringLiteral("/audio");
}

QString BTGVMatchPlayer::cacheFileName(const BTNetAudioData &audio, QZ_Reachability::NetworkKind network)
{
    using Kind = QZ_Reachability::NetworkKind;
    if (audio.audioType == BTNetAudioData::MatchAudio)
        return QStringLiteral("matchAudio_%1.mp3").arg(audio.audioId);
    if (audio.audioType != BTNetAudioData::HotAudio || network == Kind::None)
        return {};
    // A wired or unknown link is as good as WiFi; the low-rate copy is the cellular one.
    return network == Kind::Cellular ? QStringLiteral("hotAudio_low_%1.mp3").arg(audio.audioId)
                                     : QStringLiteral("hotAudio_%1.mp3").arg(audio.audioId);
}

QString BTGVMatchPlayer::completeFileName(const QString &partialName)
{
    QString name = partialName;
    name.remove(kMp3);
    return name + kComplete;
}

QString BTGVMatchPlayer::partialPath() const
{
    const QString name = cacheFileName(mAudioData, QZ_Reachability::shared()->networkKind());
    return name.isEmpty() ? QString() : cacheFolder() + QLatin1Char('/') + name;
}

QString BTGVMatchPlayer::audioSavePath() const
{
    const QString partial = partialPath();
    if (partial.isEmpty())
        return {};
    const QString complete = completeFileName(partial);
    return QFileInfo::exists(complete) ? complete : partial;
}

bool BTGVMatchPlayer::isMatchAudioCacheComplete() const
{
    const QString partial = mPartialPath.isEmpty() ? partialPath() : mPartialPath;
    return mAudioData.audioId > 0 && !partial.isEmpty() && QFileInfo::exists(completeFileName(partial));
}

bool BTGVMatchPlayer::isNetUrl(const QString &text)
{
    return text.startsWith(QLatin1String("http"));
}

// Starting ------------------------------------------------------------------------------------

void BTGVMatchPlayer::setAudioWith(const BTNetAudioData &audio)
{
    mAudioData = audio;
    mFailures = 0;
    mCacheFile.close();
    mPartialPath = partialPath();
    dropOversizedCacheFiles();
    mSavingPath = audioSavePath();
    QByteArray held;
    if (!mSavingPath.isEmpty()) {
        QFile file(mSavingPath);
        if (file.open(QIODevice::ReadOnly))
            held = file.readAll();
        if (isMatchAudioCacheComplete() && !held.isEmpty()) {
            // The whole story is here: no network.
            mHeldBytes = held.size();
            setTempAudioData(held);
            setFileLength(held.size());
            mIsFinishLoading = true;
            finishTempAudioData();
            start();
            return;
        }
    }
    mHeldBytes = held.size();
    // Only the player's own cache files are read from disk: an address that is not a web one
    // gives no audio, as an empty download does, and the cache file stays as it was.
    if (!isNetUrl(mAudioData.audioUrl)) {
        const qint64 id = mAudioData.audioId;
        QMetaObject::invokeMethod(
            this,
            [id] { QZ_NotificationCenter::defaultCenter()->postNotification(kAudioUrlInvalidate, {{kAudioIdKey, id}}); },
            Qt::QueuedConnection);
        return;
    }
    setTempAudioData(held);
    download();
}

// A file over the bound comes from a host that sent more than a story: it is never read whole.
void BTGVMatchPlayer::dropOversizedCacheFiles() const
{
    if (mPartialPath.isEmpty())
        return;
    for (const QString &path : {mPartialPath, completeFileName(mPartialPath)}) {
        if (QFileInfo(path).size() > AudioStoryDownload::kMaxStoryBytes)
            QFile::remove(path);
    }
}

void BTGVMatchPlayer::download()
{
    if (mConnection)
        mConnection->abandon();
    auto *job = new AudioStoryDownload(QUrl(mAudioData.audioUrl), mHeldBytes, this);
    mConnection = job;
    connect(job, &AudioStoryDownload::bytesArrived, this, [this, job](const QByteArray &bytes, bool startsOver) {
        // A dropped download's last bytes are not this one's.
        if (mConnection == job)
            takeBytes(bytes, startsOver);
    });
    connect(job, &QZ_HttpJob::finished, this, [this, job] {
        job->deleteLater();
        if (mConnection == job)
            downloadEnded(job);
    });
    job->start();
}

void BTGVMatchPlayer::reAskConnect()
{
    download();
}

// Download events ---------------------------------------------------------------------------------

void BTGVMatchPlayer::takeBytes(const QByteArray &received, bool startsOver)
{
    QByteArray bytes = received;
    bool fromStart = false;
    if (startsOver && mHeldBytes > 0) {
        // The server sent the whole story again. Before the playback the held bytes go; once it
        // plays, the repeated beginning is skipped so the bytes stay the story's own, in order.
        if (isIdle()) {
            mHeldBytes = 0;
            fromStart = true;
            setTempAudioData({});
        } else {
            mSkip = mHeldBytes;
        }
    }
    if (mSkip > 0) {
        const qint64 dropped = qMin<qint64>(mSkip, bytes.size());
        bytes.remove(0, dropped);
        mSkip -= dropped;
    }
    if (mConnection) {
        setHttpHeaders([&] {
            QVariantMap headers;
            for (const auto &[name, value] : mConnection->replyHeaders())
                headers.insert(QString::fromLatin1(name), QString::fromLatin1(value));
            return headers;
        }());
        setFileLength(mConnection->totalLength());
    }
    if (bytes.isEmpty())
        return;
    mFailures = 0;
    appendTempAudioData(bytes);
    mHeldBytes += bytes.size();
    keepInCacheFile(bytes, fromStart);
    if (!mDataReceive) {
        mDataReceive = true;
        start();
    }
    resumeWhenAhead();
}

// An underrun ends once enough audio lies ahead of the feed, or every byte is in.
void BTGVMatchPlayer::resumeWhenAhead()
{
    if (state() != Paused || pauseReason() != PausedForData)
        return;
    const qint64 held = tempAudioData().size();
    const qint64 ahead = held - byteIndex();
    quint32 rate = calculatedBitRate();
    if (rate == 0 || rate > kMaxBitRate)
        rate = kDefaultBitRate;
    if (double(ahead) / double(rate) > kResumeRatio || (fileLength() > 0 && held >= fileLength()) || mIsFinishLoading)
        start();
}

void BTGVMatchPlayer::downloadEnded(AudioStoryDownload *job)
{
    mConnection = nullptr;
    if (job->status().good()) {
        finishLoading();
        return;
    }
    if (job->isTooLarge()) {
        refuseStory();
        return;
    }
    // A range that starts at the story's end: the held bytes are the whole story.
    if (job->httpStatus() == 416 && mHeldBytes > 0) {
        for (const auto &[name, value] : job->replyHeaders()) {
            static const QRegularExpression whole(QStringLiteral("^bytes \\*/(\\d+)$"));
            const auto match = whole.match(QString::fromLatin1(value));
            if (name.compare("Content-Range", Qt::CaseInsensitive) == 0 && match.hasMatch()
                && match.captured(1).toLongLong() == mHeldBytes) {
                setFileLength(mHeldBytes);
                if (isIdle()) {
                    mDataReceive = true;
                    start();
                }
                finishLoading();
                return;
            }
        }
    }
    retryLater();
}

// Each failure in a row doubles the wait; a host that keeps failing is left alone.
void BTGVMatchPlayer::retryLater()
{
    if (mFailures >= kMaxRetries) {
        saveTempDataToFile();
        failWithErrorCode(1);
        return;
    }
    const int wait = kRetryMsecs << mFailures;
    ++mFailures;
    QZ_Timing::singleShot(wait, mRetries, [this] { reAskConnect(); });
}

// Not a story: nothing of it is kept, and it is not asked for again.
void BTGVMatchPlayer::refuseStory()
{
    mCacheFile.close();
    if (!mSavingPath.isEmpty() && !mSavingPath.endsWith(kComplete))
        QFile::remove(mSavingPath);
    mHeldBytes = 0;
    if (isIdle())
        setTempAudioData({});
    failWithErrorCode(5);
}

void BTGVMatchPlayer::finishLoading()
{
    mDataReceive = false;
    mIsFinishLoading = true;
    // Without an announced length the bytes that came are the story.
    if (fileLength() <= 0 && mHeldBytes > 0)
        setFileLength(mHeldBytes);
    finishTempAudioData();
    if (mHeldBytes == 0)
        QZ_NotificationCenter::defaultCenter()->postNotification(kAudioUrlInvalidate,
                                                                 {{kAudioIdKey, mAudioData.audioId}});
    saveTempDataToFile();
    reNameCacheFile();
    resumeWhenAhead();
}

// The cache file ---------------------------------------------------------------------------------

void BTGVMatchPlayer::keepInCacheFile(const QByteArray &bytes, bool fromStart)
{
    if (mSavingPath.isEmpty() || mSavingPath.endsWith(kComplete))
        return;
    if (fromStart)
        mCacheFile.close();
    if (!mCacheFile.isOpen()) {
        QDir().mkpath(QFileInfo(mSavingPath).absolutePath());
        mCacheFile.setFileName(mSavingPath);
        const QIODevice::OpenMode mode = fromStart ? QIODevice::Truncate : QIODevice::Append;
        if (!mCacheFile.open(QIODevice::WriteOnly | mode) || mCacheFile.size() != mHeldBytes - bytes.size()) {
            mCacheFile.close();
            QFile::remove(mSavingPath);
            mSavingPath.clear();
            return;
        }
    }
    if (mCacheFile.write(bytes) != bytes.size()) {
        mCacheFile.close();
        QFile::remove(mSavingPath);
        mSavingPath.clear();
    }
}

bool BTGVMatchPlayer::saveTempDataToFile()
{
    if (!mCacheFile.isOpen())
        return false;
    const bool kept = mCacheFile.flush() && mCacheFile.size() > 0;
    mCacheFile.close();
    return kept;
}

bool BTGVMatchPlayer::reNameCacheFile()
{
    if (mSavingPath.isEmpty() || mSavingPath.endsWith(kComplete) || !QFileInfo::exists(mSavingPath))
        return false;
    // Complete by its bytes alone, whatever network the name was made on.
    const qint64 length = fileLength();
    if (!mIsFinishLoading || length < 1 || QFileInfo(mSavingPath).size() < length)
        return false;
    const QString complete = completeFileName(mSavingPath);
    QFile::remove(complete);
    if (!QFile::rename(mSavingPath, complete))
        return false;
    mSavingPath = complete;
    return true;
}

// Ending ------------------------------------------------------------------------------------------

void BTGVMatchPlayer::stop()
{
    cancel();
    if (mConnection) {
        mConnection->abandon();
        mConnection = nullptr;
    }
    saveTempDataToFile();
    NetSoundPlayer::stop();
}

void BTGVMatchPlayer::cancel()
{
    delete mRetries;
    mRetries = new QObject(this);
}

bool BTGVMatchPlayer::isLoading() const
{
    const int now = state();
    return now == Idle || now == Starting || now == WaitingForData || now == WaitingForQueueToStart || now == Buffering;
}
