/*
 * Works out which of the toy's files are missing or stale, then fetches and installs them through
 * one queue. Control runs from a start method to addOneRequestToQueue, startNext, requestEnded and
 * the finish or failure handler, after which startNext is called again. Staleness is held both in
 * the mNeed members and in the user defaults; checkLinkListReady loads the members, so call it or
 * checkUpdateInfo before relying on a needDownLoad answer. Pack addresses are read from the list
 * file on disk, so the list has to be there before a pack can be fetched.
 */
#include "BTMachineDownloadManager.h"

#include "BTSettingKeys.h"
#include "BTUserDefaults.h"
#include "BTUtilityClass.h"
#include "QZ_Clock.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_ZipStagingUnpacker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {
const QString kRadishFolder = QStringLiteral("radishTip");
const QString kFreezeFolder = QStringLiteral("muTouTip");

// Both ends are included and numbers are not padded: folder "mptip" from 0 to 6 gives seven paths,
// mptip/0.mp3 to mptip/6.mp3.
QStringList numbered(const QString &folder, int from, int to)
{
    QStringList files;
    for (int i = from; i <= to; ++i)
        files << QStringLiteral("%1/%2.mp3").arg(folder).arg(i);
    return files;
}

} // namespace

// The application object becomes the owner, so make the first call after it exists and do not use
// the manager once it has gone.
BTMachineDownloadManager *BTMachineDownloadManager::shared()
{
    static BTMachineDownloadManager *manager =
        new BTMachineDownloadManager(BTUtilityClass::machineRootFolderPath(), QCoreApplication::instance());
    return manager;
}

BTMachineDownloadManager::BTMachineDownloadManager(const QString &machineFolder, QObject *parent)
    : QObject(parent), mFolder(machineFolder)
{
    QDir().mkpath(mFolder);
}

BTMachineDownloadManager::~BTMachineDownloadManager() = default;

qint64 BTMachineDownloadManager::nowSeconds()
{
    return QZ_Clock::currentMSecsSinceEpoch() / 1000;
}

QString BTMachineDownloadManager::linkListUrl()
{
    const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
    if (deployment.host(kRole).isEmpty())
        return {};
    return deployment.url(kRole, deployment.httpScheme(kRole), 0, kListPath);
}

QStringList BTMachineDownloadManager::radishFiles()
{
    return numbered(kRadishFolder, 1, 20) << kRadishFolder + QStringLiteral("/background.mp3");
}

QStringList BTMachineDownloadManager::freezeFiles()
{
    return numbered(kFreezeFolder, 6, 17);
}

// Eleven files, 0 to 6 and 11 to 14; the absence of 7 to 10 does not make the pack incomplete.
QStringList BTMachineDownloadManager::commonTipFiles()
{
    return numbered(QStringLiteral("mptip"), 0, 6) + numbered(QStringLiteral("mptip"), 11, 14);
}

void BTMachineDownloadManager::checkUpdateInfo()
{
    if (!checkLinkListReady())
        startDownLinkList();
}

std::optional<BTMachineLinkList> BTMachineDownloadManager::readList() const
{
    QFile file(QDir(mFolder).filePath(kListFile));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the cap is read so that parse can tell an oversized file, which it turns into
    // an empty list, from one of exactly the cap. An unreadable text is thus still a list; only a
    // file that cannot be opened gives nullopt.
    return BTMachineLinkList::parse(file.read(BTMachineLinkList::kMaxBytes + 1));
}

// Besides answering, this loads the stamp and the three stale flags; without a list file they keep
// their earlier values.
bool BTMachineDownloadManager::checkLinkListReady()
{
    const std::optional<BTMachineLinkList> list = readList();
    if (!list)
        return false;
    // Taken even from a list that is too old, because the stamp of the next download is compared
    // with it.
    mStamp = list->stamp();
    mNeedSleep = BTUserDefaults::boolForKey(kUpdateSleep);
    mNeedRadish = BTUserDefaults::boolForKey(kUpdateLuoBoDu);
    mNeedFreeze = BTUserDefaults::boolForKey(kUpdateMuTouRen);
    const qint64 age = nowSeconds() - BTUserDefaults::integerForKey(BTSettingKeys::linkListTime);
    // At an age of 86399 seconds the list is still fresh, at 86400 it is not. A fresh list without
    // exactly six entries is fetched again too.
    return age <= kFreshSeconds && list->isValid();
}

// Looks at existence only, so an empty or damaged file counts as present.
bool BTMachineDownloadManager::allExist(const QStringList &files) const
{
    const QDir folder(mFolder);
    return std::all_of(files.cbegin(), files.cend(), [&](const QString &file) { return QFileInfo::exists(folder.filePath(file)); });
}

bool BTMachineDownloadManager::checkRadishTip() const
{
    return allExist(radishFiles());
}

bool BTMachineDownloadManager::checkMuTouTip() const
{
    return allExist(freezeFiles());
}

bool BTMachineDownloadManager::checkMP3Ready() const
{
    return allExist({QStringLiteral("sleep.mp3")});
}

bool BTMachineDownloadManager::checkCommonTips() const
{
    return allExist(commonTipFiles());
}

// With all 21 files in place a set flag still asks for the pack, and one missing file asks for it
// even when the flag is clear.
bool BTMachineDownloadManager::needDownLoadLuoBoDun() const
{
    return !checkRadishTip() || mNeedRadish;
}

bool BTMachineDownloadManager::needDownLoadMuTouRen() const
{
    return !checkMuTouTip() || mNeedFreeze;
}

bool BTMachineDownloadManager::needDownLoadSleep() const
{
    return !checkMP3Ready() || mNeedSleep;
}

void BTMachineDownloadManager::startDownLinkList()
{
    if (isInDownloadQueue(BTMachineDownData::LinkList))
        return;
    addOneRequestToQueue({BTMachineDownData::LinkList, linkListUrl(), QDir(mFolder).filePath(kListFile)});
}

// Without a list file the game packs give up here and their delegates hear nothing, while the
// sleep and common packs are queued with an empty address. A list that lacks a usable address for
// the key also gives an empty one.
void BTMachineDownloadManager::startPack(int type, const QString &key, const QString &zipName, bool needReadableList)
{
    if (isInDownloadQueue(type))
        return;
    const std::optional<BTMachineLinkList> list = readList();
    if (needReadableList && !list)
        return;
    const QString url = list ? list->packUrl(key) : QString();
    addOneRequestToQueue({type, url, QDir(mFolder).filePath(zipName)});
}

void BTMachineDownloadManager::startDownRadishTip()
{
    startPack(BTMachineDownData::RadishPack, QStringLiteral("radishTip"), QStringLiteral("radishTip.zip"), true);
}

void BTMachineDownloadManager::startDownMuTouTip()
{
    startPack(BTMachineDownData::FreezePack, QStringLiteral("klutzTip"), QStringLiteral("klutz.zip"), true);
}

void BTMachineDownloadManager::startDownMP3()
{
    startPack(BTMachineDownData::SleepPack, QStringLiteral("sleepStory"), QStringLiteral("sleepcommontip.zip"), false);
}

void BTMachineDownloadManager::startDownMptip()
{
    startPack(BTMachineDownData::CommonTipsPack, QStringLiteral("commonTip"), QStringLiteral("magiccommontip.zip"), false);
}

// The running download has already left mQueue, so both places must be searched to keep one entry
// per kind.
bool BTMachineDownloadManager::isInDownloadQueue(int type) const
{
    if (mRunning && mRunning->eDownType == type)
        return true;
    return std::any_of(mQueue.cbegin(), mQueue.cend(), [type](const BTMachineDownData &data) { return data.eDownType == type; });
}

void BTMachineDownloadManager::addOneRequestToQueue(const BTMachineDownData &data)
{
    if (isInDownloadQueue(data.eDownType))
        return;
    mQueue.append(data);
    if (!mRunning)
        startNext();
}

void BTMachineDownloadManager::cancelDownload(int type)
{
    // Waiting entries of this type go first; a running download of another type is left alone.
    mQueue.removeIf([type](const BTMachineDownData &data) { return data.eDownType == type; });
    if (!mRunning || mRunning->eDownType != type)
        return;
    const QString partial = mRunning->strPath;
    mRequest->abandon();
    // The pointer is given up without deleting at once, so a cancel made from within the request's
    // own signal does not destroy it under its caller.
    mRequest.release()->deleteLater();
    // Must be emptied before startNext: with an empty queue a leftover value would make later
    // additions wait for a download that no longer exists.
    mRunning.reset();
    QFile::remove(partial);
    startNext();
}

void BTMachineDownloadManager::startNext()
{
    if (mQueue.isEmpty())
        return;
    mRunning = mQueue.takeFirst();
    KPVelaHTTPRequest::Settings settings;
    // Only web addresses are fetched: a pack address from the list is the content host's word.
    settings.url = QUrl(mRunning->strUrl);
    settings.downloadDestinationPath = mRunning->strPath;
    // Stored and connected before start, since requestEnded drops a job that is not mRequest and
    // would otherwise miss an early end.
    mRequest = std::make_unique<KPVelaHTTPRequest>(settings);
    connect(mRequest.get(), &QZ_HttpJob::finished, this, &BTMachineDownloadManager::requestEnded);
    mRequest->start();
}

void BTMachineDownloadManager::requestEnded(QZ_HttpJob *job)
{
    // A job that was cancelled or replaced may still report; it must not end the current download.
    if (job != mRequest.get() || !mRunning)
        return;
    // Copied, and the status read, before the members are cleared, because the handlers below
    // still need both. The job is emitting this signal, hence deleteLater.
    const BTMachineDownData data = *mRunning;
    const bool good = job->status().good();
    mRequest.release()->deleteLater();
    mRunning.reset();
    if (good)
        machineRequestFinisihed(data);
    else
        machineRequestFailed(data);
    startNext();
}

void BTMachineDownloadManager::machineRequestFinisihed(const BTMachineDownData &data)
{
    switch (data.eDownType) {
    case BTMachineDownData::LinkList: {
        // The age used by checkLinkListReady counts from here, whatever the list turns out to
        // hold.
        BTUserDefaults::setInteger(nowSeconds(), BTSettingKeys::linkListTime);
        const std::optional<BTMachineLinkList> list = readList();
        if (!list)
            return;
        // With mStamp 5, a new stamp of 7 marks all three packs and a stamp of 5 marks none.
        // mStamp itself moves on at the next checkLinkListReady; the flags are also stored so that
        // they outlast a restart.
        if (list->stamp() > mStamp) {
            mNeedSleep = mNeedRadish = mNeedFreeze = true;
            BTUserDefaults::setBool(true, kUpdateSleep);
            BTUserDefaults::setBool(true, kUpdateLuoBoDu);
            BTUserDefaults::setBool(true, kUpdateMuTouRen);
        }
        return;
    }
    case BTMachineDownData::SleepPack:
        // The flag is cleared only after the new files are in place, so a pack that fails to
        // unpack is still reported as needed.
        if (unpackPack(data)) {
            mNeedSleep = false;
            BTUserDefaults::setBool(false, kUpdateSleep);
            if (mSleepDelegate)
                mSleepDelegate->sleepDownloadFinish();
        } else if (mSleepDelegate) {
            mSleepDelegate->sleepDownloadFailed();
        }
        return;
    // This kind has no flag and no delegate; checkCommonTips shows whether its files arrived.
    case BTMachineDownData::CommonTipsPack:
        unpackPack(data);
        return;
    case BTMachineDownData::RadishPack:
        if (unpackPack(data)) {
            mNeedRadish = false;
            BTUserDefaults::setBool(false, kUpdateLuoBoDu);
            if (mRadishDelegate)
                mRadishDelegate->luoBoDunDownloadFinish();
        } else if (mRadishDelegate) {
            mRadishDelegate->luoBoDunDownloadFailed();
        }
        return;
    case BTMachineDownData::FreezePack:
        if (unpackPack(data)) {
            mNeedFreeze = false;
            BTUserDefaults::setBool(false, kUpdateMuTouRen);
            if (mFreezeDelegate)
                mFreezeDelegate->muTouRenDownloadFinish();
        } else if (mFreezeDelegate) {
            mFreezeDelegate->muTouRenDownloadFailed();
        }
        return;
    default:
        return;
    }
}

void BTMachineDownloadManager::machineRequestFailed(const BTMachineDownData &data)
{
    // A failed list or common-tips download is tried again at the next check.
    if (data.eDownType == BTMachineDownData::FreezePack && mFreezeDelegate)
        mFreezeDelegate->muTouRenDownloadFailed();
    else if (data.eDownType == BTMachineDownData::RadishPack && mRadishDelegate)
        mRadishDelegate->luoBoDunDownloadFailed();
    else if (data.eDownType == BTMachineDownData::SleepPack && mSleepDelegate)
        mSleepDelegate->sleepDownloadFailed();
}

bool BTMachineDownloadManager::unpackPack(const BTMachineDownData &data) const
{
    // The staging folder lies inside the machine folder, next to where its entries end up, and is
    // removed with this object on every return.
    QTemporaryDir staging(QDir(mFolder).filePath(QStringLiteral(".pack-staging-XXXXXX")));
    if (!staging.isValid())
        return false;
    const QString stagingPath = staging.path() + QLatin1Char('/');
    QString error;
    const bool unpacked = QZ_ZipStagingUnpacker::unpack(
        data.strPath, stagingPath, [](const QString &) { return true; },
        {200, kMaxPackBytes}, &error);
    if (!unpacked) {
        qWarning().noquote() << "story pack" << QFileInfo(data.strPath).fileName() << "refused:" << error;
        return false;
    }
    // A game's pack is its folder, swapped in whole; the other packs' top entries one by one.
    if (data.eDownType == BTMachineDownData::RadishPack || data.eDownType == BTMachineDownData::FreezePack) {
        const QString folder = data.eDownType == BTMachineDownData::RadishPack ? kRadishFolder : kFreezeFolder;
        const QString staged = staging.path() + QStringLiteral("/") + folder;
        // Created if the archive lacks it, so both radishTip/1.mp3 and a bare 1.mp3 end up as
        // radishTip/1.mp3.
        if (!QDir().mkpath(staged))
            return false;
        QDir root(staging.path());
        // The folder itself is skipped, as it cannot move into itself. A rename does not
        // overwrite, so an archive holding both forms of one file is refused before the installed
        // folder is touched.
        for (const QString &entry : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (entry != folder && !root.rename(entry, folder + QLatin1Char('/') + entry))
                return false;
        return QZ_ZipStagingUnpacker::swapIn(staged, QDir(mFolder).filePath(folder));
    }
    // Other files in the machine folder stay as they are. Entries swapped in before a failing one
    // remain, and the false result keeps the sleep flag set.
    const QDir root(staging.path());
    for (const QString &entry : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!QZ_ZipStagingUnpacker::swapIn(root.filePath(entry), QDir(mFolder).filePath(entry)))
            return false;
    return true;
}
