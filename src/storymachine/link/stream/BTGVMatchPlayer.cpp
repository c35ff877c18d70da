#include "BTGVMatchPlayer.h"

#include "AudioStoryDownload.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Timing.h"

#include <QRegularExpression>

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

// The cache file -----------------------------------------------------------------------------------

QString BTGVMatchPlayer::audioSavePath() const
{
    return BTMatchAudioCacheFile::savePath(mAudioData);
}

bool BTGVMatchPlayer::isMatchAudioCacheComplete() const
{
    return mAudioData.audioId > 0 && mCache.hasCompleteFile(mAudioData);
}

bool BTGVMatchPlayer::saveTempDataToFile()
{
    return mCache.close();
}

bool BTGVMatchPlayer::reNameCacheFile()
{
    return mIsFinishLoading && mCache.markComplete(fileLength());
}

// Starting ------------------------------------------------------------------------------------

bool BTGVMatchPlayer::isNetUrl(const QString &text)
{
    return text.startsWith(QLatin1String("http"));
}

void BTGVMatchPlayer::setAudioWith(const BTNetAudioData &audio)
{
    mAudioData = audio;
    mFailures = 0;
    mTries = 0;
    const QByteArray held = mCache.begin(audio);
    if (!mCache.path().isEmpty()) {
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

void BTGVMatchPlayer::download()
{
    if (mConnection)
        mConnection->abandon();
    auto *job = new AudioStoryDownload(QUrl(mAudioData.audioUrl), mHeldBytes, this);
    mConnection = job;
    ++mTries;
    mTryBytes = 0;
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
    mTryBytes += bytes.size();
    appendTempAudioData(bytes);
    mCache.append(bytes, fromStart, mHeldBytes);
    mHeldBytes += bytes.size();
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
    // An answer that ends short of the length it announced is a cut one.
    if (job->status().good() && (fileLength() <= 0 || mHeldBytes >= fileLength())) {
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

// Each failure in a row doubles the wait; a try that brought a good part of the story starts the
// count again. A host that keeps failing, or that sends a little at a time for ever, is left alone.
void BTGVMatchPlayer::retryLater()
{
    if (mTryBytes >= kMinTryBytes)
        mFailures = 0;
    if (mFailures >= kMaxRetries || mTries >= kMaxTries) {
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
    mCache.discard();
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
