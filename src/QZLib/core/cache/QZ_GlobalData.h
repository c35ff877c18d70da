#pragma once

#include "QZ_ArrivalMarkStore.h"
#include "QZ_ChatFiles.h"
#include "QZ_DeviceListStore.h"
#include "QZ_DeviceSettingStore.h"
#include "QZ_FamilyNumberStore.h"
#include "QZ_FenceStore.h"
#include "QZ_HeadImageStore.h"
#include "QZ_LatestDataStore.h"
#include "QZ_LatestReport.h"
#include "QZ_RelationNames.h"
#include "QZ_WatchPreferenceRecords.h"
#include "QZ_WearerKey.h"
#include "QZ_WishStore.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class QZ_SessionFlows;

// The data facade: the process-wide session state and cache of server records, the one way screens
// and commands read and write shared state. It is one class over many lines because it is the
// facade: each store (device list, latest data, settings, fences, arrival marks, family numbers,
// wishes, head images, chat files, preference records) keeps its own records, and the facade keeps
// the login fields, reaches the session's login flows, and forwards to the stores under the names
// every caller uses, coordinating them where a watch comes or goes. Login fields and the per-watch
// caches live on the main thread; the device list and the fence switches may also be read from the
// fence worker (see QZ_DeviceListStore, QZ_FenceStore).
class QZ_GlobalData : public QObject {
    Q_OBJECT
public:
    static QZ_GlobalData *shareQZData();
    static void destoryData();

    // ---- Login fields (main thread) ----
    bool mLoginSuccess = false;
    QString mUserNameStr;
    QString mPasswordStr;
    QString mLoginTokenStr;
    QString mLoginUidStr;
    QString mMemeberId;
    int mLoginType = 1;
    QString mDeviceTokenStr;
    QString mHttpVerifyKey;
    int mModelID = 0;

    void setMLoginSuccess(bool success) { mLoginSuccess = success; }
    void setMUserNameStr(const QString &name) { mUserNameStr = name; }
    void setMPasswordStr(const QString &password) { mPasswordStr = password; }
    void setMLoginTokenStr(const QString &token) { mLoginTokenStr = token; }
    void setMLoginUidStr(const QString &uid) { mLoginUidStr = uid; }
    void setMMemeberId(const QString &memberId) { mMemeberId = memberId; }
    void setMLoginType(int type) { mLoginType = type; }
    void setMHttpVerifyKey(const QString &key) { mHttpVerifyKey = key; }
    void setMModelID(int modelId) { mModelID = modelId; }
    // Also kept in the preference "deviceToken".
    void setMDeviceTokenStr(const QString &token);

    // The login flows behind the forwards below (not owned; installed once for the process, so it
    // outlives destoryData()).
    static void setSessionFlows(QZ_SessionFlows *flows);
    static QZ_SessionFlows *sessionFlows();

    // ---- Login (forwards to the session) ----
    // Restores the saved name and password (from the secret store) and logs in when automatic login
    // is on. The login fields are emptied first in every case.
    void autoLogin();
    // Starts a device-server login with the current name and password; an empty trigger does nothing.
    void socketCall_login(const QString &trigger);
    // Logs in at the account service by HTTP (opt 2); its user id then starts the device-server
    // login. Nothing happens without a network.
    void httpCall_LoginForUUIDWithPass(const QString &loginId, const QString &password);
    // The account service's answer to that login: its body, then its failure.
    void loginForUid_requestFinished(const QByteArray &replyBody);
    void httpCall_requestFailed();
    // The device server accepted the login: keeps the token and saves the credentials.
    void loginSuccessWithToken(const QString &token);
    // Back to the logged-out state: the memory caches are emptied as the persistence rules say.
    void resetLoginInfo();
    void showLoginHud();
    void hideLoginHud();
    bool isLoginHudShown() const;

    // The saved password lives in the secret store, never in the preferences. The handler gets ""
    // when none is saved.
    void readSavedPassword(std::function<void(const QString &password)> onRead);
    // Logout and password change: the saved password goes and automatic login is off.
    void forgetSavedPassword();
    // A new own account: its name is saved for the login screen and its password in the secret
    // store, with automatic login off until a login with them succeeds.
    void saveRegisteredAccount(const QString &loginName, const QString &password);
    // A name is saved and automatic login is on (the password itself is in the secret store).
    bool hasAutoLoginCredentials() const;

    // ---- Triple DES ----
    static QByteArray DESEncryptWithKey(const QByteArray &data, const QString &key);
    static QByteArray DESDecryptWithKey(const QByteArray &data, const QString &key);
    static QString createDESRandomKey(int count);
    QString get3DESKey();
    QString getNew3DESKey();

    // ---- Device list (see QZ_DeviceListStore for threads) ----
    void saveNewDeviceArray(const QVariantList &devices);
    // A snapshot: changing it does not change the cache.
    QVariantList getTotalDeviceArray() const { return mDevices.snapshot(); }
    void updateOneDeviceInfoWithImei(const QVariantMap &device, const QString &imei);
    void deleteOneDeviceInfo(const QVariant &wearId);
    void deleteOneDevice(const QVariant &wearId);
    QVariantMap getOneDeviceInfoByImei(const QString &imei) const;
    QString wearIdToImei(const QVariant &wearId) const;
    QString imeiToWearID(const QVariant &imei) const;
    void checkCurHandleDeviceInfo(const QVariant &deviceOrWearId);
    bool hasConnectDevice() const;
    bool hasConnectThisDevive(const QString &imei) const;
    QVariantMap getDeviceServerInfo(const QString &imei) const;
    QVariantMap getServerInfoByWearID(const QVariant &wearId) const;
    QString getDeviceProductId(const QString &imei) const;
    static int getDeviceSVerNum(const QVariantMap &device);
    static bool ishaveRelationManageFunction(const QVariantMap &device);
    QVariantMap mCurDeviceInfo() const { return mDevices.current(); }
    void setMCurDeviceInfo(const QVariantMap &device) { mDevices.setCurrent(device); }
    QVariantMap mNewDeviceInfo() const { return mDevices.newDevice(); }
    void setMNewDeviceInfo(const QVariantMap &device) { mDevices.setNewDevice(device); }

    // ---- Latest data ----
    // The report's record merged into the cached one of its watch, once the stages before storage
    // (QZ_LatestReportStage) have heard it.
    void saveLatestReport(const QZ_LatestReport &report);
    // The same for a record stored from elsewhere (a corrected position): heard as a report that
    // carries the record alone.
    void saveOneDeviceLatestDataWithImei(const QVariantMap &latest, const QString &imei);
    void saveAllDeviceLatestData(const QVariantList &records) { mLatest.replaceAll(records); }
    QVariantMap getOneDeviceLatestData(const QString &imei) const { return mLatest.record(imei); }
    QVariantMap getDeviceLatestLocation(const QString &imei) const { return mLatest.location(imei); }
    int getDeviceLatestPower(const QString &imei) const { return mLatest.power(imei); }
    bool updateOneDeviceLatestLocationWithLatWithLon(const QString &imei, double lat, double lon);
    void deleteOneDeviceLatestData(const QString &imei) { mLatest.remove(imei); }

    // ---- Settings ----
    QVariantMap getOneDeviceSetWithKey(const QString &imei, const QString &name) const { return mSettings.setting(imei, name); }
    void saveOneDeviceSetWithSetArr(const QString &imei, const QVariantList &entries) { mSettings.save(imei, entries); }
    void saveAllDeviceSetData(const QVariantList &entries) { mSettings.replaceAll(entries); }
    void deleteOneImeiSetDic(const QString &imei) { mSettings.remove(imei); }

    // ---- Fences ----
    QVariantList getOneDeviceAlertData(const QVariant &wearId) const { return mFences.areas(QZ_WearerKey::keyOf(wearId)); }
    // The same, prepared for judgement.
    QList<QZ_GeoArea> getOneDeviceAlertAreas(const QVariant &wearId) const
    {
        return mFences.preparedAreas(QZ_WearerKey::keyOf(wearId));
    }
    void updateOneDeviceAlertDataWithAlertArr(const QVariant &wearId, const QVariantList &areas)
    {
        mFences.setAreas(QZ_WearerKey::keyOf(wearId), areas);
    }
    void saveAllDeviceAlertData(const QVariantList &areas) { mFences.replaceAllAreas(areas); }
    void deleteOneDeviceAlertData(const QVariant &wearId) { mFences.removeAreas(QZ_WearerKey::keyOf(wearId)); }
    bool getCurDeviceAlertSwithWithImei(const QString &imei) const; // any thread
    void setCurDeviceAlertSwithWithImeiWithStatu(const QString &imei, bool enabled);
    void deleDeviceFenceStatusWithWearID(const QString &wearerKey)
    {
        if (!wearerKey.isEmpty())
            mFences.removeSwitch(wearerKey);
    }
    void saveWithWearIDWithAreaID(const QVariant &wearId, const QVariant &areaId)
    {
        mFences.setWearerForArea(QZ_WearerKey::keyOf(areaId), wearId);
    }
    QVariant getWearIDFromAreaID(const QVariant &areaId) const { return mFences.wearerForArea(QZ_WearerKey::keyOf(areaId)); }

    // ---- Arrival marks (the enabled ones also kept for the logged-in user) ----
    void addDeviceArrivalMarkDataWithWearId(const QVariantList &marks, const QVariant &wearId)
    {
        mArrivalMarks.add(marks, wearId, mLoginUidStr);
    }
    void updateOneDeviceArrivalMarkDataWithWearId(const QVariantList &marks, const QVariant &wearId)
    {
        mArrivalMarks.update(marks, wearId);
    }
    QVariantList getOneDeviceArrivaMark(const QVariant &wearId) const { return mArrivalMarks.marks(wearId); }
    bool hasArrivalMarks(const QVariant &wearId) const { return mArrivalMarks.contains(wearId); }
    void deleteOneDeviceAllArrival(const QVariant &wearId) { mArrivalMarks.remove(wearId); }

    // ---- Family numbers and contacts (a list or a contact record per imei) ----
    // Empty numbers are kept only for a watch whose family-number form is the plain one.
    void addOneDeviceFamilyNumWithImei(const QVariantList &entries, const QVariant &imei);
    QVariant queryOneDeviceFamilyNumWithImei(const QVariant &imei) const { return mFamilyNumbers.numbers(imei); }
    void deleteOneDeviceFamilyNumWithImei(const QVariant &imei) { mFamilyNumbers.remove(imei); }
    void saveOneDeviceContactInfoWithImei(const QVariantMap &contacts, const QVariant &imei)
    {
        mFamilyNumbers.saveContacts(contacts, imei);
    }
    QVariant queryOneDeviceContactInfo(const QVariant &imei) const { return mFamilyNumbers.contacts(imei); }
    void updateOneDeviceContactInfoWithFnsWithBuddyArr(const QVariant &imei, const QVariant &contacts,
                                                       const QVariant &friends)
    {
        mFamilyNumbers.updateContacts(imei, contacts, friends);
    }

    // ---- Silent ranges, wishes, phone fees ----
    void saveOneDeviceSilentTimeWithSilentArr(const QString &imei, const QVariantList &ranges)
    {
        QZ_WatchPreferenceRecords::saveSilentRanges(imei, ranges);
    }
    QVariant getOneDeviceSlientTime(const QString &imei) const { return QZ_WatchPreferenceRecords::silentRanges(imei); }
    void deleteOneDeviceSilentTime(const QString &imei) { QZ_WatchPreferenceRecords::removeSilentRanges(imei); }
    void saveWishesListWithImei(const QVariantMap &wishes, const QString &imei) { mWishes.save(wishes, imei); }
    void addOnePushListWithImei(const QVariantMap &pushed, const QString &imei) { mWishes.addPushed(pushed, imei); }
    QVariantMap getOneDeviceWishes(const QString &imei) const { return mWishes.wishes(imei); }
    int getOneDeviceWishesNum(const QString &imei) const { return mWishes.unreadCount(imei); }
    void setOneWishReadWithImei(const QVariant &wishId, const QString &imei) { mWishes.markRead(wishId, imei); }
    bool isReadThisWishForImei(const QVariant &wishId, const QString &imei) const { return mWishes.isRead(wishId, imei); }
    void readAllWishesList(const QString &imei) { mWishes.markAllRead(imei); }
    void saveDeviceTeleChargeWithImeiWithTypeWithContentWithTime(const QString &imei, int type, const QString &content,
                                                                 const QString &time)
    {
        QZ_WatchPreferenceRecords::saveTeleCharge(imei, type, content, time);
    }
    QVariant getDeviceLastChargeContentWithType(const QString &imei, int type) const
    {
        return QZ_WatchPreferenceRecords::teleCharge(imei, type);
    }

    // ---- Head images (QZ_HeadImageStore) ----
    QZ_HeadImageStore &headImageStore() { return mHeadImages; }
    bool saveOneDeviceHeadImgWithWearID(const QImage &image, const QVariant &wearId) { return mHeadImages.save(image, wearId); }
    QImage getOneDeviceHeadImg(const QVariant &wearId) { return mHeadImages.image(wearId); } // null when there is none
    bool needDownloadHeadImg(const QVariant &wearId) const { return mHeadImages.needsDownload(wearId); }
    // Load them as images by name; the last is the map pin's.
    QString getDefaultHeadImg(const QString &imei) const { return mHeadImages.defaultHead(imei, {}); }
    QString getDefaultBorderHeadImg(const QString &imei) const { return mHeadImages.defaultHead(imei, QStringLiteral("_border")); }
    QString getDefaultLocHeadImg(const QString &imei) const { return mHeadImages.defaultHead(imei, QStringLiteral("_hb")); }

    // ---- Chat files (QZ_ChatFiles) and relation names (QZ_RelationNames) ----
    QString getLuvetraVoicePath() const { return QZ_ChatFiles::voicePath(); }
    QString getLuvetraPhotoPath() const { return QZ_ChatFiles::photoPath(); }
    QString getChatEmoPath() const { return QZ_ChatFiles::emoticonPath(); }
    QStringList getAllEmoticonImgFileName() const { return QZ_ChatFiles::emoticonFileNames(); }
    bool deleteVoiceWithSoundId(const QString &voiceId) { return mChatFiles.deleteVoice(voiceId); }
    bool clearAllCacheWithDeviceImei(const QString &imei) { return mChatFiles.clearWatch(imei); }
    bool clearAllCache() { return QZ_ChatFiles::clearAll(); }
    QStringList getFirstHeadRelationNameArr() const { return QZ_RelationNames::getFirstHeadRelationNameArr(); }
    QStringList getSecondHeadRealtionNameArr() const { return QZ_RelationNames::getSecondHeadRealtionNameArr(); }
    QStringList get12HeadRealtionNameArr() const { return QZ_RelationNames::get12HeadRealtionNameArr(); }
    QString getTrackerCustomRelationWithIndex(const QVariantMap &, int index) const
    {
        return QZ_RelationNames::getTrackerCustomRelationWithIndex(index);
    }
    // Custom relation names travel in the watch's record ("relationshipName"): the phone keeps none.
    void saveTrackerCustomRelation(const QString &, int, const QString &) {}
    void deleteTrackerCustomRelation(const QString &imei);

    // ---- Local notices ----
    void localPushNotificationWithPushStr(const QString &text);
    // Fires 5 s from now with the default sound; the badge counts it after those already scheduled.
    bool localNotificationWithAlertAction(const QString &text, const QString &action);
    bool ApplicationState() const; // true in the background (QZ_ApplicationState)
    // Asks before continuous location is switched off for the current watch; "确定" sends the
    // switch-off. A caller that wants the answer itself passes its own handler (button index).
    void closeContLocSwh(std::function<void(int buttonIndex)> answer = {});
    void signCurViewControllerIsVoiceWithFlag(bool isVoice) { mIsVoiceVC = isVoice; }
    bool curViewControllerIsVoice() const { return mIsVoiceVC; }
    bool mIsVoiceVC = false;

private:
    QZ_GlobalData();

    QString mDESKey;

    QZ_DeviceListStore mDevices;
    QZ_LatestDataStore mLatest;
    QZ_DeviceSettingStore mSettings;
    QZ_FenceStore mFences;
    QZ_ArrivalMarkStore mArrivalMarks;
    QZ_FamilyNumberStore mFamilyNumbers;
    QZ_WishStore mWishes;
    QZ_HeadImageStore mHeadImages{mDevices};
    QZ_ChatFiles mChatFiles{mDevices};
};
