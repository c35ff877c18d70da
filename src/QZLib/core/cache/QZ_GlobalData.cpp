/*
 * Holds one process-wide object with the login state and the cached watch records, and passes
 * calls on to whatever does the work. Login calls go to gSessionFlows when it is installed; record
 * calls go to the member stores. An incoming report passes the listeners and is then merged into
 * mLatest, while a watch that is merged in or fully deleted is announced through QZ_AppEvent. A
 * watch has two keys, imei and wearer id, and the device list translates between them, so
 * per-watch cleanup runs before the record leaves that list. resetLoginInfo empties caches in
 * place; destoryData drops the object itself.
 */
#include "QZ_GlobalData.h"

#include "QZ_ApplicationState.h"
#include "QZ_Clock.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_LatestReportListeners.h"
#include "QZ_Notifier.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_Preferences.h"
#include "QZ_SessionFlows.h"
#include "QZ_SharedInstance.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_TripleDES.h"
#include "QZ_WatchCacheEvents.h"
#include "QZ_WatchCapabilities.h"
#include "QZ_WearerKey.h"

#include <memory>

namespace {
using QZ_SocketKeys::kImei;
using QZ_SocketKeys::kWearID;

// Kept outside the object, so the static setter needs no instance and an object created after
// destoryData() finds the same flows. Null until installed, which is why each forward below tests
// it.
QZ_SessionFlows *gSessionFlows = nullptr;

// Triple DES works with three 8-byte keys: 3 * 8 = 24.
constexpr int kDESKeyLength = 24;

const QString kPrefDeviceToken = QStringLiteral("deviceToken");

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
    // The constructor is private; the lambda may call it because it is written inside a member
    // function.
    return QZ_SharedInstance<QZ_GlobalData>::get([] { return new QZ_GlobalData; });
}

void QZ_GlobalData::destoryData()
{
    // take() hands over ownership, so the object is deleted when this function returns. The HUD is
    // hidden through the taken pointer, because asking shareQZData() here could build a new
    // instance. With nothing to take, the call has no effect.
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
    // An empty token is written as well; the constructor treats it as no token and leaves the
    // field at its default.
    QZ_Preferences::standard().setValue(kPrefDeviceToken, token);
}

// ---- Login (the session's) ----

void QZ_GlobalData::autoLogin()
{
    // Cleared before the forward, so that whatever the flow restores is not wiped again. With no
    // flows installed the fields simply stay empty.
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
    // The flag and token are set before the flow runs, so code it calls already sees a logged-in
    // session.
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
    // The handler is answered even without flows, at once and on the caller's stack, so a caller
    // waiting for the password is not left hanging. The test on onRead matters because calling an
    // empty std::function throws.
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
    // From here hasConnectDevice() is false, whatever the list holds. The login strings, the
    // arrival marks and the Triple DES key are not touched by this reset.
    mLoginSuccess = false;
    mDevices.clear();
    mHeadImages.mDevicePortraitImgDic.clear();
    mLatest.clear();
    mSettings.clear();
    mFences.clearMemory();
    mFamilyNumbers.clear();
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
    // Gives a key to the caller alone; the one held in mDESKey is unaffected.
    return QZ_TripleDES::randomKey(count);
}

QString QZ_GlobalData::get3DESKey()
{
    // Created on first use and then repeated, so both sides of an exchange can ask for it
    // separately and get the same key until getNew3DESKey() replaces it.
    if (mDESKey.isEmpty())
        mDESKey = QZ_TripleDES::randomKey(kDESKeyLength);
    return mDESKey;
}

QString QZ_GlobalData::getNew3DESKey()
{
    // Replaces the shared key. Data encrypted under the previous one can no longer be decrypted
    // with what get3DESKey() returns, so a caller with an exchange under way must keep its own
    // copy.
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
    // The store is updated first and the events carry the merged record, not the partial one
    // passed in. A watch that was not known by name is announced twice, as joined and then as
    // stored, so a listener to both must expect that order.
    const QZ_DeviceListStore::MergeResult merged = mDevices.mergeOne(device, imei);
    if (!merged.knownByName)
        QZ_AppEvent<QZ_WatchJoined>::publish({merged.record});
    QZ_AppEvent<QZ_WatchStored>::publish({merged.record});
}

void QZ_GlobalData::deleteOneDeviceInfo(const QVariant &wearId)
{
    // Imei and record are copied out before anything is removed; the steps below need both keys,
    // and the list can no longer supply them once the record is gone.
    const QString imei = wearIdToImei(wearId);
    const QVariantMap device = getOneDeviceInfoByImei(imei);
    const QString wearerKey = QString::number(QZ_WearerKey::int64Of(wearId));
    // A wearer id that leads to no imei skips the per-watch cleanup and the event, but the list
    // removal below still runs.
    if (!imei.isEmpty()) {
        mChatFiles.clearWatch(imei);
        // Published while the device record, latest data, settings and fences are still cached, so
        // a listener can look them up one last time. The chat files have already been dealt with.
        QZ_AppEvent<QZ_WatchRemoved>::publish({imei, wearerKey});
        mLatest.remove(imei);
        mSettings.remove(imei);
        mFences.removeAreas(wearerKey);
        mArrivalMarks.remove(wearerKey);
        mFences.removeSwitch(wearerKey);
        mHeadImages.forget(wearerKey, imei);
        // The preference key includes the logged-in user's id, so this must run while mLoginUidStr
        // still names the user whose mark state is to go.
        QZ_Preferences::standard().remove(QZ_ArrivalMarkStore::stateKey(wearerKey, mLoginUidStr));
        QZ_WatchPreferenceRecords::removeTeleCharges(imei);
        if (device.contains(kWearID))
            QZ_RelationNames::deleteTrackerCustomRelation(device.value(kWearID));
        QZ_WatchPreferenceRecords::removeSilentRanges(imei);
        QZ_PreferenceDictionary(QStringLiteral("shortcutData")).remove(imei);
    }
    mDevices.removeByWearId(wearId);
    // Comes after the removal, so that the current watch is settled against the shortened list.
    mDevices.ensureCurrent();
}

void QZ_GlobalData::deleteOneDevice(const QVariant &wearId)
{
    // Removes the list entry only: no event, no cleanup of the other stores and no new choice of
    // current watch. deleteOneDeviceInfo() does the full job.
    mDevices.removeByWearId(wearId);
}

QVariantMap QZ_GlobalData::getOneDeviceInfoByImei(const QString &imei) const
{
    // Answered without a search, so a record that lacks an imei can never match an empty one.
    if (imei.isEmpty())
        return {};
    return mDevices.findByImei(imei);
}

QString QZ_GlobalData::wearIdToImei(const QVariant &wearId) const
{
    // Ids arrive as numbers or as text; anything else, such as an invalid QVariant from a missing
    // field, gives an empty string.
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
    // A known watch without version data still gives a map with one entry, whose value is invalid.
    // An empty map therefore means that the watch itself is unknown.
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
    // A product id that is not text, a missing one included, reads as empty.
    return QZ_WearerKey::isText(productId) ? productId.toString() : QString();
}

int QZ_GlobalData::getDeviceSVerNum(const QVariantMap &device)
{
    // Takes the number between the first "sv" and the next underscore, ignoring case. For
    // "AB_SV12_X" the lower-case text is "ab_sv12_x", "sv" is found at 3, the text from 5 is
    // "12_x", and the part before the underscore gives 12. No version, or one without "sv", gives
    // -1.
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
    // A record without the field counts as not admin.
    return device.value(QStringLiteral("isAdmin")).toBool();
}

// ---- Latest data ----

void QZ_GlobalData::saveLatestReport(const QZ_LatestReport &report)
{
    // Listeners run before the merge, so during delivery getOneDeviceLatestData() still returns
    // the previous record and they can compare old with new.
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

bool QZ_GlobalData::updateOneDeviceLatestLocationWithLatWithLon(const QString &imei, double lat, double lon)
{
    // A zero on either axis is taken as no position. A watch with no cached record is left alone,
    // so a corrected position never creates one.
    if (lat == 0.0 || lon == 0.0 || !mLatest.contains(imei))
        return false;
    // This is a copy in which only the location is replaced. Storing it goes through
    // saveOneDeviceLatestDataWithImei(), so the report listeners hear the corrected position too.
    QVariantMap record = mLatest.record(imei);
    const QVariantMap cached = record.value(QZ_SocketKeys::kLoc).toMap();
    // A move along one axis is still a move.
    if (cached.value(QStringLiteral("lat")).toDouble() == lat && cached.value(QStringLiteral("lon")).toDouble() == lon)
        return false;
    record.insert(QZ_SocketKeys::kLoc, QVariantMap{{QStringLiteral("lat"), lat}, {QStringLiteral("lon"), lon}});
    saveOneDeviceLatestDataWithImei(record, imei);
    return false;
}

// ---- Fences ----

bool QZ_GlobalData::getCurDeviceAlertSwithWithImei(const QString &imei) const
{
    if (imei.isEmpty())
        return false;
    const QVariant wearId = mDevices.findByImei(imei).value(kWearID);
    if (!QZ_WearerKey::isNumber(wearId) && !QZ_WearerKey::isText(wearId))
        return false;
    // The key is the wearer id as decimal text, the same form the setter below uses; a different
    // form would miss the stored switch.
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
    // The switch is stored whether or not the watch has fences, but the event needs an area id and
    // is skipped when there are none. The first area stands for the whole watch.
    const QVariantList areas = mFences.areas(key);
    if (areas.isEmpty())
        return;
    const QVariant firstArea = areas.first().toMap().value(QStringLiteral("areaID"));
    QZ_AppEvent<QZ_FenceAlarmSwitched>::publish({enabled, firstArea, key});
}

// ---- Family numbers ----

void QZ_GlobalData::addOneDeviceFamilyNumWithImei(const QVariantList &entries, const QVariant &imei)
{
    const QString key = QZ_WearerKey::keyOf(imei);
    if (key.isEmpty())
        return;
    // The form depends on the watch model, so it is worked out from the device record here and
    // handed to the store as a plain flag.
    const bool plainForm = QZ_SystemConfig::shareSystemConfig()->checkWatchFnsType(getOneDeviceInfoByImei(key))
                           == QZ_WatchCapabilities::kFnsFamilyNum;
    mFamilyNumbers.addNumbers(entries, key, plainForm);
}

// ---- Relation names, local notices ----

void QZ_GlobalData::deleteTrackerCustomRelation(const QString &imei)
{
    if (imei.isEmpty())
        return;
    const QVariant wearId = getOneDeviceInfoByImei(imei).value(kWearID);
    if (wearId.isValid())
        QZ_RelationNames::deleteTrackerCustomRelation(wearId);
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
    // Counted before posting, so the new notice does not count itself: with 2 scheduled the badge
    // is 3.
    notification.badgeNumber = QZ_Notifier::instance().scheduledLocalNotificationCount() + 1;
    QZ_Notifier::instance().postLocalNotification(notification);
    return true;
}

bool QZ_GlobalData::ApplicationState() const
{
    return QZ_ApplicationState::shared()->isInBackground();
}
