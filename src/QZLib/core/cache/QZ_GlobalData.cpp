#include "QZ_GlobalData.h"

#include "QZ_DeploymentConfig.h"
#include "QZ_LatestReportListeners.h"
#include "QZ_Paths.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_Preferences.h"
#include "QZ_SessionFlows.h"
#include "QZ_SharedInstance.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_TripleDES.h"
#include "QZ_WatchCapabilities.h"
#include "QZ_WatchCacheEvents.h"
#include "QZ_WearerKey.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <memory>

namespace {
using QZ_SocketKeys::kImei;
using QZ_SocketKeys::kWearID;

QZ_SessionFlows *gSessionFlows = nullptr;

constexpr int kDESKeyLength = 24;

const QString kPrefDeviceToken = QStringLiteral("deviceToken");

QZ_PreferenceDictionary silentRanges()
{
    return QZ_PreferenceDictionary(QStringLiteral("qz_mrs"));
}

QZ_PreferenceDictionary teleCharges()
{
    return QZ_PreferenceDictionary(QStringLiteral("qz_teleCharge"));
}

QString teleChargeKey(const QString &imei, int type)
{
    return QStringLiteral("%1_%2").arg(imei).arg(type);
}

bool isTrue(const QVariant &value)
{
    return value.toBool();
}
} // namespace

QZ_GlobalData::QZ_GlobalData()
{
    const QString token = QZ_Preferences::standard().stringValue(kPrefDeviceToken);
    if (!token.isEmpty())
        mDeviceTokenStr = token;
    mHttpVerifyKey = QZ_DeploymentConfig::shared().httpVerifyKey();
}

QZ_GlobalData *QZ_GlobalData::shareQZData()
{
    return QZ_SharedInstance<QZ_GlobalData>::get([] { return new QZ_GlobalData; });
}

void QZ_GlobalData::destoryData()
{
    const std::unique_ptr<QZ_GlobalData> dropped = QZ_SharedInstance<QZ_GlobalData>::take();
    if (dropped)
        dropped->hideLoginHud();
}

void QZ_GlobalData::setSessionFlows(QZ_SessionFlows *flows)
{
    gSessionFlows = flows;
}

QZ_SessionFlows *QZ_GlobalData::sessionFlows()
{
    return gSessionFlows;
}

void QZ_GlobalData::setMDeviceTokenStr(const QString &token)
{
    mDeviceTokenStr = token;
    QZ_Preferences::standard().setValue(kPrefDeviceToken, token);
}

// ---- Login (the session's) ----

void QZ_GlobalData::autoLogin()
{
    mUserNameStr.clear();
    mPasswordStr.clear();
    mLoginTokenStr.clear();
    mLoginUidStr.clear();
    if (gSessionFlows)
        gSessionFlows->autoLogin();
}

void QZ_GlobalData::socketCall_login(const QString &trigger)
{
    if (gSessionFlows)
        gSessionFlows->socketCall_login(trigger);
}

void QZ_GlobalData::httpCall_LoginForUUIDWithPass(const QString &loginId, const QString &password)
{
    if (gSessionFlows)
        gSessionFlows->httpCall_LoginForUUIDWithPass(loginId, password);
}

void QZ_GlobalData::loginForUid_requestFinished(const QByteArray &replyBody)
{
    if (gSessionFlows)
        gSessionFlows->loginForUid_requestFinished(replyBody);
}

void QZ_GlobalData::httpCall_requestFailed()
{
    if (gSessionFlows)
        gSessionFlows->httpCall_requestFailed();
}

void QZ_GlobalData::loginSuccessWithToken(const QString &token)
{
    mLoginSuccess = true;
    mLoginTokenStr = token;
    if (gSessionFlows)
        gSessionFlows->loginSuccessWithToken(token);
}

void QZ_GlobalData::showLoginHud()
{
    if (gSessionFlows)
        gSessionFlows->showLoginHud();
}

void QZ_GlobalData::hideLoginHud()
{
    if (gSessionFlows)
        gSessionFlows->hideLoginHud();
}

bool QZ_GlobalData::isLoginHudShown() const
{
    return gSessionFlows && gSessionFlows->isLoginHudShown();
}

void QZ_GlobalData::readSavedPassword(std::function<void(const QString &)> onRead)
{
    if (gSessionFlows)
        gSessionFlows->readSavedPassword(std::move(onRead));
    else if (onRead)
        onRead(QString());
}

void QZ_GlobalData::forgetSavedPassword()
{
    if (gSessionFlows)
        gSessionFlows->forgetSavedPassword();
}

void QZ_GlobalData::saveRegisteredAccount(const QString &loginName, const QString &password)
{
    if (gSessionFlows)
        gSessionFlows->saveRegisteredAccount(loginName, password);
}

bool QZ_GlobalData::hasAutoLoginCredentials() const
{
    return gSessionFlows && gSessionFlows->hasAutoLoginCredentials();
}

void QZ_GlobalData::closeContLocSwh(std::function<void(int buttonIndex)> answer)
{
    if (gSessionFlows)
        gSessionFlows->closeContLocSwh(std::move(answer));
}

void QZ_GlobalData::resetLoginInfo()
{
    mLoginSuccess = false;
    mDevices.clear();
    mDevicePortraitImgDic.clear();
    mLatest.clear();
    mDeviceSetDic.clear();
    mFences.clearMemory();
    mDeviceFamilyNumDic.clear();
    mWishes.clear();
}

// ---- Triple DES ----

QByteArray QZ_GlobalData::DESEncryptWithKey(const QByteArray &data, const QString &key)
{
    return QZ_TripleDES::encrypt(data, key);
}

QByteArray QZ_GlobalData::DESDecryptWithKey(const QByteArray &data, const QString &key)
{
    return QZ_TripleDES::decrypt(data, key);
}

QString QZ_GlobalData::createDESRandomKey(int count)
{
    return QZ_TripleDES::randomKey(count);
}

QString QZ_GlobalData::get3DESKey()
{
    if (mDESKey.isEmpty())
        mDESKey = QZ_TripleDES::randomKey(kDESKeyLength);
    return mDESKey;
}

QString QZ_GlobalData::getNew3DESKey()
{
    mDESKey = QZ_TripleDES::randomKey(kDESKeyLength);
    return mDESKey;
}

// ---- Device list ----

void QZ_GlobalData::saveNewDeviceArray(const QVariantList &devices)
{
    mDevices.replaceAll(devices);
}

void QZ_GlobalData::updateOneDeviceInfoWithImei(const QVariantMap &device, const QString &imei)
{
    const QZ_DeviceListStore::MergeResult merged = mDevices.mergeOne(device, imei);
    if (!merged.knownByName)
        QZ_WatchCacheEvent<QZ_WatchJoined>::publish({merged.record});
    QZ_WatchCacheEvent<QZ_WatchStored>::publish({merged.record});
}

void QZ_GlobalData::deleteOneDeviceInfo(const QVariant &wearId)
{
    const QString imei = wearIdToImei(wearId);
    const QVariantMap device = getOneDeviceInfoByImei(imei);
    const QString wearerKey = QString::number(QZ_WearerKey::int64Of(wearId));
    if (!imei.isEmpty()) {
        clearAllCacheWithDeviceImei(imei);
        QZ_WatchCacheEvent<QZ_WatchRemoved>::publish({imei, wearerKey});
        mDevicePortraitImgDic.remove(wearerKey);
        mLatest.remove(imei);
        mDeviceSetDic.remove(imei);
        mFences.removeAreas(wearerKey);
        mDeviceArriveMarkDic.remove(wearerKey);
        mFences.removeSwitch(wearerKey);
        QZ_PreferenceDictionary(QStringLiteral("portraitId")).remove(imei);
        // Head-image files are named by digit-only wearer keys; nothing else is ever removed.
        const QDir heads(QZ_Paths::documentsFolder() + QStringLiteral("/qzPortrait/"));
        static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]+$"));
        if (heads.exists() && digitsOnly.match(wearerKey).hasMatch())
            QFile::remove(heads.filePath(wearerKey));
        QZ_Preferences::standard().remove(QStringLiteral("arrivalMarkState") + wearerKey + mLoginUidStr);
        teleCharges().remove(teleChargeKey(imei, 0));
        teleCharges().remove(teleChargeKey(imei, 1));
        const QString relationKey = QString::number(QZ_WearerKey::int64Of(device.value(kWearID)));
        if (device.contains(kWearID))
            QZ_PreferenceDictionary(QStringLiteral("qz_customrs")).remove(relationKey);
        silentRanges().remove(imei);
        QZ_PreferenceDictionary(QStringLiteral("shortcutData")).remove(imei);
    }
    mDevices.removeByWearId(wearId);
    mDevices.ensureCurrent();
}

void QZ_GlobalData::deleteOneDevice(const QVariant &wearId)
{
    mDevices.removeByWearId(wearId);
}

QVariantMap QZ_GlobalData::getOneDeviceInfoByImei(const QString &imei) const
{
    if (imei.isEmpty())
        return {};
    return mDevices.findByImei(imei);
}

QString QZ_GlobalData::wearIdToImei(const QVariant &wearId) const
{
    if (!QZ_WearerKey::isNumber(wearId) && !QZ_WearerKey::isText(wearId))
        return QString();
    return QZ_WearerKey::keyOf(mDevices.findByWearId(wearId).value(kImei));
}

QString QZ_GlobalData::imeiToWearID(const QVariant &imei) const
{
    const QString text = QZ_WearerKey::keyOf(imei);
    if (text.isEmpty())
        return QString();
    return QZ_WearerKey::keyOf(mDevices.findByImei(text).value(kWearID));
}

void QZ_GlobalData::checkCurHandleDeviceInfo(const QVariant &deviceOrWearId)
{
    mDevices.chooseCurrent(deviceOrWearId);
}

bool QZ_GlobalData::hasConnectDevice() const
{
    return mLoginSuccess && mDevices.count() > 0;
}

bool QZ_GlobalData::hasConnectThisDevive(const QString &imei) const
{
    return !getOneDeviceInfoByImei(imei).isEmpty();
}

QVariantMap QZ_GlobalData::getDeviceServerInfo(const QString &imei) const
{
    const QVariantMap device = getOneDeviceInfoByImei(imei);
    if (device.isEmpty())
        return {};
    return {{QStringLiteral("versionData"), device.value(QStringLiteral("versionData"))}};
}

QVariantMap QZ_GlobalData::getServerInfoByWearID(const QVariant &wearId) const
{
    return getDeviceServerInfo(wearIdToImei(wearId));
}

QString QZ_GlobalData::getDeviceProductId(const QString &imei) const
{
    const QVariant productId = getOneDeviceInfoByImei(imei).value(QStringLiteral("versionData")).toMap().value(
        QStringLiteral("productId"));
    return QZ_WearerKey::isText(productId) ? productId.toString() : QString();
}

int QZ_GlobalData::getDeviceSVerNum(const QVariantMap &device)
{
    const QString version = device.value(QStringLiteral("sVer")).toString().toLower();
    if (version.isEmpty())
        return -1;
    const qsizetype at = version.indexOf(QLatin1String("sv"));
    if (at < 0)
        return -1;
    const QString after = version.mid(at + 2).section(QLatin1Char('_'), 0, 0);
    return int(QZ_WearerKey::int64Of(after));
}

bool QZ_GlobalData::ishaveRelationManageFunction(const QVariantMap &device)
{
    return isTrue(device.value(QStringLiteral("isAdmin")));
}

// ---- Latest data ----

void QZ_GlobalData::saveLatestReport(const QZ_LatestReport &report)
{
    QZ_LatestReportListeners::shared().deliverBeforeStored(report);
    mLatest.merge(report.stored, report.imei);
}

void QZ_GlobalData::saveOneDeviceLatestDataWithImei(const QVariantMap &latest, const QString &imei)
{
    QZ_LatestReport report;
    report.imei = imei;
    report.stored = latest;
    saveLatestReport(report);
}

QVariantMap QZ_GlobalData::getDeviceLatestLocation(const QString &imei) const
{
    return mLatest.record(imei).value(QStringLiteral("loc")).toMap();
}

int QZ_GlobalData::getDeviceLatestPower(const QString &imei) const
{
    const QVariantMap record = mLatest.record(imei);
    const QVariant power = record.value(QStringLiteral("power"));
    if (!record.contains(QStringLiteral("power")) || QZ_WearerKey::isNull(power))
        return -1;
    return int(QZ_WearerKey::int64Of(power));
}

bool QZ_GlobalData::updateOneDeviceLatestLocationWithLatWithLon(const QString &imei, double lat, double lon)
{
    if (lat == 0.0 || lon == 0.0 || !mLatest.contains(imei))
        return false;
    QVariantMap record = mLatest.record(imei);
    const QVariantMap cached = record.value(QStringLiteral("loc")).toMap();
    // A move along one axis is still a move.
    if (cached.value(QStringLiteral("lat")).toDouble() == lat && cached.value(QStringLiteral("lon")).toDouble() == lon)
        return false;
    record.insert(QStringLiteral("loc"), QVariantMap{{QStringLiteral("lat"), lat}, {QStringLiteral("lon"), lon}});
    saveOneDeviceLatestDataWithImei(record, imei);
    return false;
}

// ---- Settings ----

QVariantMap QZ_GlobalData::getOneDeviceSetWithKey(const QString &imei, const QString &name) const
{
    return mDeviceSetDic.value(imei).value(name).toMap();
}

void QZ_GlobalData::saveOneDeviceSetWithSetArr(const QString &imei, const QVariantList &entries)
{
    QVariantMap settings = mDeviceSetDic.value(imei);
    for (const QVariant &entry : entries) {
        const QVariantMap setting = entry.toMap();
        settings.insert(setting.value(QStringLiteral("key")).toString(), setting);
    }
    mDeviceSetDic.insert(imei, settings);
}

void QZ_GlobalData::saveAllDeviceSetData(const QVariantList &entries)
{
    QHash<QString, QVariantMap> fresh;
    for (const QVariant &entry : entries) {
        const QVariantMap setting = entry.toMap();
        const QString imei = QZ_WearerKey::keyOf(setting.value(kImei));
        if (!imei.isEmpty())
            fresh[imei].insert(setting.value(QStringLiteral("key")).toString(), setting);
    }
    mDeviceSetDic = fresh;
}

// ---- Fences ----

QVariantList QZ_GlobalData::getOneDeviceAlertData(const QVariant &wearId) const
{
    return mFences.areas(QZ_WearerKey::keyOf(wearId));
}

QList<QZ_GeoArea> QZ_GlobalData::getOneDeviceAlertAreas(const QVariant &wearId) const
{
    return mFences.preparedAreas(QZ_WearerKey::keyOf(wearId));
}

void QZ_GlobalData::updateOneDeviceAlertDataWithAlertArr(const QVariant &wearId, const QVariantList &areas)
{
    mFences.setAreas(QZ_WearerKey::keyOf(wearId), areas);
}

void QZ_GlobalData::deleteOneDeviceAlertData(const QVariant &wearId)
{
    mFences.removeAreas(QZ_WearerKey::keyOf(wearId));
}

bool QZ_GlobalData::getCurDeviceAlertSwithWithImei(const QString &imei) const
{
    if (imei.isEmpty())
        return false;
    const QVariant wearId = mDevices.findByImei(imei).value(kWearID);
    if (!QZ_WearerKey::isNumber(wearId) && !QZ_WearerKey::isText(wearId))
        return false;
    return mFences.switchOn(QString::number(QZ_WearerKey::int64Of(wearId)));
}

void QZ_GlobalData::setCurDeviceAlertSwithWithImeiWithStatu(const QString &imei, bool enabled)
{
    if (imei.isEmpty())
        return;
    const QVariant wearId = getOneDeviceInfoByImei(imei).value(kWearID);
    if (!QZ_WearerKey::isNumber(wearId) && !QZ_WearerKey::isText(wearId))
        return;
    const QString key = QString::number(QZ_WearerKey::int64Of(wearId));
    mFences.setSwitch(key, enabled);
    const QVariantList areas = mFences.areas(key);
    if (areas.isEmpty())
        return;
    const QVariant firstArea = areas.first().toMap().value(QStringLiteral("areaID"));
    QZ_WatchCacheEvent<QZ_FenceAlarmSwitched>::publish({enabled, firstArea, key});
}

void QZ_GlobalData::deleDeviceFenceStatusWithWearID(const QString &wearerKey)
{
    if (!wearerKey.isEmpty())
        mFences.removeSwitch(wearerKey);
}

void QZ_GlobalData::saveWithWearIDWithAreaID(const QVariant &wearId, const QVariant &areaId)
{
    mFences.setWearerForArea(QZ_WearerKey::keyOf(areaId), wearId);
}

QVariant QZ_GlobalData::getWearIDFromAreaID(const QVariant &areaId) const
{
    return mFences.wearerForArea(QZ_WearerKey::keyOf(areaId));
}

// ---- Arrival marks ----

void QZ_GlobalData::addDeviceArrivalMarkDataWithWearId(const QVariantList &marks, const QVariant &wearId)
{
    const QString key = QZ_WearerKey::keyOf(wearId);
    if (key.isEmpty())
        return;
    mDeviceArriveMarkDic.insert(key, marks);
    QVariantList enabled;
    for (const QVariant &mark : marks) {
        const QVariantMap record = mark.toMap();
        if (isTrue(record.value(QStringLiteral("enabled")))
            || isTrue(record.value(QStringLiteral("notice")).toMap().value(QStringLiteral("enabled"))))
            enabled.append(mark);
    }
    QZ_Preferences::standard().setValue(QStringLiteral("arrivalMarkState") + key + mLoginUidStr, enabled);
}

void QZ_GlobalData::updateOneDeviceArrivalMarkDataWithWearId(const QVariantList &marks, const QVariant &wearId)
{
    mDeviceArriveMarkDic.insert(QZ_WearerKey::keyOf(wearId), marks);
}

QVariantList QZ_GlobalData::getOneDeviceArrivaMark(const QVariant &wearId) const
{
    return mDeviceArriveMarkDic.value(QZ_WearerKey::keyOf(wearId));
}

bool QZ_GlobalData::hasArrivalMarks(const QVariant &wearId) const
{
    return mDeviceArriveMarkDic.contains(QZ_WearerKey::keyOf(wearId));
}

void QZ_GlobalData::deleteOneDeviceAllArrival(const QVariant &wearId)
{
    mDeviceArriveMarkDic.remove(QZ_WearerKey::keyOf(wearId));
}

// ---- Family numbers and contacts ----

void QZ_GlobalData::addOneDeviceFamilyNumWithImei(const QVariantList &entries, const QVariant &imei)
{
    const QString key = QZ_WearerKey::keyOf(imei);
    if (key.isEmpty())
        return;
    const bool plainForm = QZ_SystemConfig::shareSystemConfig()->checkWatchFnsType(getOneDeviceInfoByImei(key))
                           == QZ_WatchCapabilities::kFnsFamilyNum;
    QVariantList kept;
    for (int i = 0; i < entries.size(); ++i) {
        QVariantMap entry = entries.at(i).toMap();
        const QVariant mobile = entry.contains(QStringLiteral("mobile")) ? entry.value(QStringLiteral("mobile"))
                                                                         : QVariant(QString());
        entry.insert(QStringLiteral("mobile"), mobile);
        QVariant index = entry.value(QStringLiteral("no"));
        if (QZ_WearerKey::isNull(index))
            index = entry.value(QStringLiteral("index"));
        if (QZ_WearerKey::isNull(index))
            index = i + 1;
        entry.insert(QStringLiteral("index"), index);
        if (plainForm || QZ_WearerKey::isNonEmptyText(mobile))
            kept.append(entry);
    }
    mDeviceFamilyNumDic.insert(key, kept);
}

QVariant QZ_GlobalData::queryOneDeviceFamilyNumWithImei(const QVariant &imei) const
{
    const QString key = QZ_WearerKey::keyOf(imei);
    if (key.isEmpty())
        return QVariantList();
    return mDeviceFamilyNumDic.value(key);
}

void QZ_GlobalData::deleteOneDeviceFamilyNumWithImei(const QVariant &imei)
{
    mDeviceFamilyNumDic.remove(QZ_WearerKey::keyOf(imei));
}

void QZ_GlobalData::saveOneDeviceContactInfoWithImei(const QVariantMap &contacts, const QVariant &imei)
{
    const QString key = QZ_WearerKey::keyOf(imei);
    if (!key.isEmpty())
        mDeviceFamilyNumDic.insert(key, contacts);
}

QVariant QZ_GlobalData::queryOneDeviceContactInfo(const QVariant &imei) const
{
    const QString key = QZ_WearerKey::keyOf(imei);
    return key.isEmpty() ? QVariant() : mDeviceFamilyNumDic.value(key);
}

void QZ_GlobalData::updateOneDeviceContactInfoWithFnsWithBuddyArr(const QVariant &imei, const QVariant &contacts,
                                                                  const QVariant &friends)
{
    const QString key = QZ_WearerKey::keyOf(imei);
    if (key.isEmpty())
        return;
    const QVariant stored = mDeviceFamilyNumDic.value(key);
    QVariantMap record = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
    if (contacts.isValid())
        record.insert(QStringLiteral("ctts"), contacts);
    if (friends.isValid())
        record.insert(QStringLiteral("friends"), friends);
    mDeviceFamilyNumDic.insert(key, record);
}

// ---- Silent ranges, phone fees ----

void QZ_GlobalData::saveOneDeviceSilentTimeWithSilentArr(const QString &imei, const QVariantList &ranges)
{
    silentRanges().setValue(imei, ranges);
}

QVariant QZ_GlobalData::getOneDeviceSlientTime(const QString &imei) const
{
    return silentRanges().value(imei);
}

void QZ_GlobalData::deleteOneDeviceSilentTime(const QString &imei)
{
    silentRanges().remove(imei);
}

void QZ_GlobalData::saveDeviceTeleChargeWithImeiWithTypeWithContentWithTime(const QString &imei, int type,
                                                                           const QString &content, const QString &time)
{
    teleCharges().setValue(teleChargeKey(imei, type),
                           QVariantMap{{QStringLiteral("result"), content}, {QStringLiteral("time"), time}});
}

QVariant QZ_GlobalData::getDeviceLastChargeContentWithType(const QString &imei, int type) const
{
    return teleCharges().value(teleChargeKey(imei, type));
}
