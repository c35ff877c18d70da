/*
 * Fills the player's buffer from a download, a local file, a given array or a running conversion,
 * and decides when playback starts. For a URL, download() creates a job whose pieces go through
 * takeBytes and whose good end goes to downloadFinished. After a cut, download() runs again and
 * uses the size of the buffer as its offset, so the buffer must hold exactly the story's first
 * bytes. Finished downloads and conversions are also written to disk when a saving path is set.
 */
#include "AudioModel.h"

#include "AudioStoryDownload.h"
#include "BTUtilityClass.h"
#include "QZ_KeptFile.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Timing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

AudioModel::AudioModel(QObject *parent, std::unique_ptr<NetSoundPlayerDriver> driver, QZ_StreamAudioBackend *backend)
    : NetSoundPlayer(parent, std::move(driver), backend)
{
}

// The job is a child and would be destroyed only later, by QObject's destructor, so it is
// abandoned while this object is still whole.
AudioModel::~AudioModel()
{
    if (mDownload)
        mDownload->abandon();
}

void AudioModel::playUrl(const QUrl &url)
{
    mUrl = url;
    QZ_NotificationCenter::defaultCenter()->postNotification(kPauseDownloadQueue);
    download();
}

void AudioModel::download()
{
    // The bytes held set the offset: with 40,000 in the buffer the job asks for the story from
    // byte 40,000 on, and with none for all of it.
    auto *job = new AudioStoryDownload(mUrl, tempAudioData().size(), this);
    mDownload = job;
    connect(job, &AudioStoryDownload::bytesArrived, this, [this](const QByteArray &bytes, bool startsOver) {
        if (startsOver && !tempAudioData().isEmpty() && isIdle())
            setTempAudioData({}); // the server ignored the range: its bytes begin again
        takeBytes(bytes);
    });
    connect(job, &QZ_HttpJob::finished, this, [this, job] {
        // The job is emitting this signal, so it may only be deleted later; its status is still
        // read below.
        job->deleteLater();
        if (mDownload && mDownload->totalLength() > 0)
            setFileLength(mDownload->totalLength());
        if (job->status().good()) {
            downloadFinished();
            return;
        }
        if (job->isTooLarge()) {
            failWithErrorCode(5); // no story: asking again brings the same
            return;
        }
        // Tried again from the bytes held.
        mIsBrokenDownloads = true;
        QZ_Timing::singleShot(kRetryMsecs, this, [this] { download(); });
    });
    job->start();
}

void AudioModel::takeBytes(const QByteArray &bytes)
{
    // The total is 0 until the reply's headers are read, and stays 0 when they give no length, so
    // 0 is not passed on.
    if (mDownload && mDownload->totalLength() > 0)
        setFileLength(mDownload->totalLength());
    appendTempAudioData(bytes);
    startWhenEnoughArrived();
}

void AudioModel::downloadFinished()
{
    // The end is marked before the start check, so playback that begins here has the complete
    // buffer.
    mIsFinishLoading = true;
    finishTempAudioData();
    startWhenEnoughArrived();
    if (state() == Idle)
        start(); // a story shorter than the start threshold
    QZ_NotificationCenter::defaultCenter()->postNotification(kResumeDownloadQueue);
    if (!mSavingPath.isEmpty())
        save(tempAudioData(), {});
}

// Playback begins once more than 5,120 bytes are held, and goes on when bytes catch up with it.
void AudioModel::startWhenEnoughArrived()
{
    // The threshold applies to the first start only; a player that ran dry goes on with the next
    // piece. A pause for any other reason is left alone.
    if (state() == Idle && tempAudioData().size() > kStartBytes)
        start();
    else if (state() == Paused && pauseReason() == PausedForData)
        start();
}

void AudioModel::playLocalFile(const QString &path)
{
    // A file that cannot be opened becomes an empty buffer, and playData runs with it all the
    // same.
    QFile file(path);
    playData(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

void AudioModel::playData(const QByteArray &bytes)
{
    // All bytes are present at once, so length and end are set first and playback starts without
    // the threshold.
    setTempAudioData(bytes);
    setFileLength(bytes.size());
    mIsFinishLoading = true;
    finishTempAudioData();
    start();
}

void AudioModel::appendConvertedData(const QByteArray &bytes)
{
    setIsRecordAudio(true);
    appendTempAudioData(bytes);
    startWhenEnoughArrived();
}

void AudioModel::finishConversion()
{
    mIsFinishLoading = true;
    // The length of a conversion is known only now, so it is taken from the buffer.
    setFileLength(tempAudioData().size());
    finishTempAudioData();
    if (state() == Idle)
        start();
    // Posted before the file is written; a listener that needs the file on disk has to wait for
    // kRecordSaved.
    QZ_NotificationCenter::defaultCenter()->postNotification(
        kConvertFinished, {{QStringLiteral("audioModel"), QVariant::fromValue<QObject *>(this)}});
    if (!mSavingPath.isEmpty())
        save(tempAudioData(), kRecordSaved);
}

QString AudioModel::storyCachePath()
{
    return BTUtilityClass::machineRootFolderPath() + QStringLiteral("/storyCache.plist");
}

QStringList AudioModel::cachedStories()
{
    QFile file(storyCachePath());
    // A missing list, like one that is not a JSON array, gives no names, and entries that are not
    // strings are skipped.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QJsonValue &name : QJsonDocument::fromJson(file.readAll()).array())
        if (name.isString())
            names << name.toString();
    return names;
}

void AudioModel::save(const QByteArray &bytes, const QString &notification)
{
    QDir().mkpath(QFileInfo(mSavingPath).absolutePath());
    // The file is written before the list, so a failed write adds no name for a story that is not
    // there.
    if (!QZ_KeptFile::write(mSavingPath, bytes))
        return;
    QStringList names = cachedStories();
    const QString name = QFileInfo(mSavingPath).fileName();
    // Saving under the same file name again replaces the file but adds no second entry.
    if (!names.contains(name)) {
        names << name;
        QDir().mkpath(QFileInfo(storyCachePath()).absolutePath());
        QZ_KeptFile::write(storyCachePath(), QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
    }
    // Also posted when the name was already listed. A downloaded story passes an empty name and is
    // saved silently.
    if (!notification.isEmpty())
        QZ_NotificationCenter::defaultCenter()->postNotification(notification, {}, QVariant::fromValue<QObject *>(this));
}
