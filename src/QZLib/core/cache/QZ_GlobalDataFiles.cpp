// The watch-related files of the documents folder and the small services beside them: head images,
// the chat folders, voice-message deletion, relation-name lists and the local notification.
// Files are only ever written or removed inside their own folder.
#include "QZ_GlobalData.h"

#include "QZ_ApplicationState.h"
#include "QZ_BoundedImageDecoder.h"
#include "QZ_ChatFolders.h"
#include "QZ_ChatRecordStore.h"
#include "QZ_Clock.h"
#include "QZ_FolderFile.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_Paths.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_WearerKey.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
// Limits given to the decoder when a stored head image is read back: the longest side, and the
// file size, 16 * 1024 * 1024 = 16,777,216 bytes.
constexpr int kMaxStoredHeadSide = 4096;
constexpr qint64 kMaxStoredHeadBytes = 16 * 1024 * 1024;

using QZ_SocketKeys::kImei;
using QZ_SocketKeys::kWearID;
// Preference dictionary that maps an imei to the picture id of the head image last saved for it.
const QString kPortraitId = QStringLiteral("portraitId");
const QString kWearPicID = QStringLiteral("wearPicID");

QString documentsFolder(const QString &name)
{
    // The trailing slash is part of the result, so callers append a bare file name. A folder that
    // could not be made shows up later, when the file fails to open.
    const QString path = QZ_Paths::documentsFolder() + QLatin1Char('/') + name + QLatin1Char('/');
    QDir().mkpath(path);
    return path;
}

// Head-image files are named by wearer keys made only of digits; any other key is refused.
bool isDigitKey(const QString &key)
{
    // An empty key fails too, because the pattern needs at least one digit. The static keeps the
    // pattern from being rebuilt on each call.
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]+$"));
    return digitsOnly.match(key).hasMatch();
}

// Every file is tried; true when each one went.
bool removeFilesOf(const QString &folder, const QStringList &names)
{
    // The removal stands left of && so that it still runs after an earlier failure; swapped, the
    // first failure would leave the remaining files in place. An empty list counts as success.
    bool gone = true;
    for (const QString &name : names)
        gone = QZ_FolderFile::remove(folder, name) && gone;
    return gone;
}

QStringList localized(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *name : names)
        out << QZ_Localizable::text(name);
    return out;
}

QString customRelation(int number)
{
    // The number follows the translated word directly, as in "自定义1".
    return QZ_Localizable::text("自定义") + QString::number(number);
}

bool isEdition20004()
{
    return QZ_SystemConfig::shareSystemConfig()->getVersionType() == QZ_SystemConfig::kEditionCustomer4;
}
} // namespace

bool QZ_GlobalData::saveOneDeviceHeadImgWithWearID(const QImage &image, const QVariant &wearId)
{
    const QString key = QZ_WearerKey::keyOf(wearId);
    if (!isDigitKey(key) || image.isNull()) {
        qWarning().noquote() << "head image not saved for wearer" << wearId.toString();
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit(). If opening,
    // encoding or committing fails, the previous head image stays on disk.
    QSaveFile file(documentsFolder(QStringLiteral("qzPortrait")) + key);
    const bool written = file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
    // The memory copy is kept even when the file was not written, so the picture shows for this
    // run; the result speaks for the file alone.
    mDevicePortraitImgDic.insert(key, image);

    const QString imei = wearIdToImei(wearId);
    // The picture id saved here is what needDownloadHeadImg() later compares with the one in the
    // device record.
    const QVariant picId = getOneDeviceInfoByImei(imei).value(kWearPicID);
    if (!imei.isEmpty() && !QZ_WearerKey::isNull(picId))
        QZ_PreferenceDictionary(kPortraitId).setValue(imei, picId);
    return written;
}

QImage QZ_GlobalData::getOneDeviceHeadImg(const QVariant &wearId)
{
    const QString key = QZ_WearerKey::keyOf(wearId);
    if (!isDigitKey(key))
        return QImage();
    // Memory first, then disk. A picture read from disk is added to the map, so later calls skip
    // the decoding.
    if (mDevicePortraitImgDic.contains(key))
        return mDevicePortraitImgDic.value(key);
    const QString path = QZ_Paths::documentsFolder() + QStringLiteral("/qzPortrait/") + key;
    if (!QFileInfo::exists(path))
        return QImage();
    // Head images are stored as PNG within the bound their download had.
    const QImage image = QZ_BoundedImageDecoder(QStringLiteral("stored head image"), {QZ_BoundedImageDecoder::Format::Png,
                                                QZ_BoundedImageDecoder::Format::Jpeg}, kMaxStoredHeadSide)
                             .decodeFile(path, kMaxStoredHeadBytes);
    // A failed decode is not remembered, so the next call tries the file again.
    if (image.isNull())
        return QImage();
    mDevicePortraitImgDic.insert(key, image);
    return image;
}

bool QZ_GlobalData::needDownloadHeadImg(const QVariant &wearId) const
{
    if (QZ_WearerKey::keyOf(wearId).isEmpty())
        return false;
    const QString imei = wearIdToImei(wearId);
    const QVariant picId = getOneDeviceInfoByImei(imei).value(kWearPicID);
    if (QZ_WearerKey::isNull(picId))
        return false;
    // Both ids are compared as integers, so a number and its text form count as equal. With 17
    // stored and 18 in the device record a download is due; once the new picture is saved both are
    // 18 and it is not.
    const qint64 stored = QZ_WearerKey::int64Of(QZ_PreferenceDictionary(kPortraitId).value(imei));
    return stored != QZ_WearerKey::int64Of(picId);
}

namespace {
// "qz_defaultHead" + ("_girl" for a girl) + the use's suffix + ".png".
QString defaultHeadName(const QVariantMap &watch, const QString &suffix)
{
    // Only a numeric gender of 0 selects the girl's picture; with the suffix "_border" that gives
    // "qz_defaultHead_girl_border.png". Other values, or none, give "qz_defaultHead_border.png".
    const QVariant gender = watch.value(QStringLiteral("gender"));
    const bool girl = QZ_WearerKey::isNumber(gender) && gender.toDouble() == 0;
    return QStringLiteral("qz_defaultHead") + (girl ? QStringLiteral("_girl") : QString()) + suffix
           + QStringLiteral(".png");
}
} // namespace

QString QZ_GlobalData::getDefaultHeadImg(const QString &imei) const
{
    return defaultHeadName(getOneDeviceInfoByImei(imei), {});
}

QString QZ_GlobalData::getDefaultBorderHeadImg(const QString &imei) const
{
    return defaultHeadName(getOneDeviceInfoByImei(imei), QStringLiteral("_border"));
}

QString QZ_GlobalData::getDefaultLocHeadImg(const QString &imei) const
{
    return defaultHeadName(getOneDeviceInfoByImei(imei), QStringLiteral("_hb"));
}

QString QZ_GlobalData::getLuvetraVoicePath() const
{
    return QZ_ChatFolders::voice();
}

QString QZ_GlobalData::getLuvetraPhotoPath() const
{
    return QZ_ChatFolders::photo();
}

QString QZ_GlobalData::getChatEmoPath() const
{
    return QZ_ChatFolders::emoticon();
}

QStringList QZ_GlobalData::getAllEmoticonImgFileName() const
{
    const QDir folder(getChatEmoPath());
    QStringList names;
    // Subfolders are searched as well, and names are returned relative to the emoticon folder, for
    // example "set/a.png". The extension test is case-sensitive and the order is whatever the
    // iterator yields.
    QDirIterator it(folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".png")))
            names << folder.relativeFilePath(path);
    }
    return names;
}

bool QZ_GlobalData::deleteVoiceWithSoundId(const QString &voiceId)
{
    // The message is looked up under the current watch, so that watch must be the one whose chat
    // holds it.
    const QVariantMap current = mCurDeviceInfo();
    const QString wearId = QZ_WearerKey::keyOf(current.value(kWearID));
    const QString imei = QZ_WearerKey::keyOf(current.value(kImei));
    QZ_ChatRecordStore *records = QZ_ChatRecordStore::installed();
    if (!records)
        return false;
    // File names come from the message records, so they are asked for before the row is removed.
    // Both results are stored first, which means a file that will not go does not keep the row
    // alive.
    const bool filesGone = removeFilesOf(getLuvetraVoicePath(), records->voiceFilesOfMessage(wearId, imei, voiceId));
    const bool rowGone = records->removeMessage(voiceId);
    return filesGone && rowGone;
}

bool QZ_GlobalData::clearAllCacheWithDeviceImei(const QString &imei)
{
    // The wearer id comes from the device list, so this has to run while the watch is still in it.
    const QString wearId = QZ_WearerKey::keyOf(getOneDeviceInfoByImei(imei).value(kWearID));
    QZ_ChatRecordStore *records = QZ_ChatRecordStore::installed();
    if (!records)
        return true;
    const bool filesGone = removeFilesOf(getLuvetraVoicePath(), records->voiceFilesOfWatch(wearId, imei));
    // The rows go even if some files stayed; the result reports the files only.
    records->removeWatchMessages(imei);
    return filesGone;
}

bool QZ_GlobalData::clearAllCache()
{
    bool ok = true;
    // Links are removed as links; nothing outside the folder is followed.
    QDirIterator it(getLuvetraVoicePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // isDir() looks through a link to its target, so a link to a folder needs the second test
        // to reach the removal. Real folders are left standing, emptied of their files.
        if (info.isDir() && !info.isSymLink())
            continue;
        ok = QFile::remove(path) && ok;
    }
    QZ_ChatRecordStore *records = QZ_ChatRecordStore::installed();
    // Without a record store the result is false even when all files went. ok stands last so that
    // a failed file does not prevent the rows from being removed.
    return records && records->removeAllMessages() && ok;
}

QStringList QZ_GlobalData::getFirstHeadRelationNameArr() const
{
    // Both variants have nine names, but positions differ: index 4 is "哥哥" in this edition and
    // "叔叔" otherwise.
    if (isEdition20004())
        return localized({"爸爸", "妈妈", "爷爷", "奶奶", "哥哥", "姐姐", "叔叔", "阿姨", "自定义"});
    return localized({"爸爸", "妈妈", "爷爷", "奶奶", "叔叔", "阿姨", "外公", "外婆", "其他"});
}

QStringList QZ_GlobalData::getSecondHeadRealtionNameArr() const
{
    if (isEdition20004())
        return getFirstHeadRelationNameArr();
    // Six fixed names and three numbered ones, nine in all, so custom names 1 to 3 sit at indexes
    // 6 to 8.
    return localized({"爸爸", "妈妈", "爷爷", "奶奶", "外公", "外婆"})
        << customRelation(1) << customRelation(2) << customRelation(3);
}

QStringList QZ_GlobalData::get12HeadRealtionNameArr() const
{
    // Three more numbered names bring the nine to twelve, with custom name 4 at index 9.
    return getSecondHeadRealtionNameArr() << customRelation(4) << customRelation(5) << customRelation(6);
}

QString QZ_GlobalData::getTrackerCustomRelationWithIndex(const QVariantMap &, int index) const
{
    // Indexes 0 to 8 come from the list. Beyond it the number is index - 5, which continues the
    // series: 9 gives custom name 4 and 11 gives 6, matching get12HeadRealtionNameArr(). A
    // negative index gives the word without a number.
    const QStringList names = getSecondHeadRealtionNameArr();
    if (index >= 0 && index < names.size())
        return names.at(index);
    if (index < 0)
        return QZ_Localizable::text("自定义");
    return customRelation(index - 5);
}

void QZ_GlobalData::deleteTrackerCustomRelation(const QString &imei)
{
    if (imei.isEmpty())
        return;
    const QVariant wearId = getOneDeviceInfoByImei(imei).value(kWearID);
    if (!wearId.isValid())
        return;
    // Entries are keyed by the wearer id as decimal text, so the imei has to be translated through
    // the device list first; an unknown watch has returned above.
    QZ_PreferenceDictionary(QStringLiteral("qz_customrs")).remove(QString::number(QZ_WearerKey::int64Of(wearId)));
}

void QZ_GlobalData::localPushNotificationWithPushStr(const QString &text)
{
    localNotificationWithAlertAction(text, QString());
}

bool QZ_GlobalData::localNotificationWithAlertAction(const QString &text, const QString &)
{
    QZ_LocalNotification notification;
    notification.body = text;
    notification.fireDate = QZ_Clock::now().addSecs(5);
    notification.badgeNumber = QZ_Notifier::instance().scheduledLocalNotificationCount() + 1;
    QZ_Notifier::instance().postLocalNotification(notification);
    return true;
}

bool QZ_GlobalData::ApplicationState() const
{
    return QZ_ApplicationState::shared()->isInBackground();
}
