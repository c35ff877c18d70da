#pragma once

#include "QZ_FunctionId.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The build's edition and everything that follows from it: device-server hosts and port, HTTP
// endpoints by role, map provider, client id, name limits and the per-model capability checks.
// One shared object for the life of the process; used on the main thread only.
class QZ_SystemConfig {
public:
    static constexpr int kEditionMain = 20001;
    static constexpr int kEditionOversea = 20002;
    static constexpr int kEditionCustomer3 = 20003;
    static constexpr int kEditionCustomer4 = 20004;
    static constexpr int kEditionCustomer5 = 20005;
    static constexpr int kMapTypeAMap = 10001;
    static constexpr int kMapTypeGoogle = 10002;

    static QZ_SystemConfig *shareSystemConfig();
    // Drops the shared object so the next call builds a fresh one (tests).
    static void resetShared();

    // Edition
    void setVersionType(int versionType);
    int getVersionType() const { return mVersionType; }
    void setMVersionType(int versionType) { mVersionType = versionType; }
    bool isOverseaType() const;
    bool isVedeVeveEnabled() const { return mIsVedeVeveEnabled; }
    void setIsVedeVeveEnabled(bool enabled) { mIsVedeVeveEnabled = enabled; }
    bool isSDkVersion() const { return mIsSDKVersion; }
    void setIsSdkVersion(bool sdk);
    QString getNimbroseKey() const { return mNimbroseKey; }
    void setNimbroseKey(const QString &key);

    // Servers
    QString getSocketUrl() const { return mSocketHostUrl; }
    int getSocketPortnum() const { return mSocketPortNum; }
    void initAvaibleSocketUrl();
    QString checkNextSocketUrl();
    void saveAvaibleSocketUrl();
    int currentSocketUrlIndex() const { return mCurSocketUrlIndex; }
    QStringList socketUrlList() const { return mSocketUrlArr; }
    QString getHttpHostUrl() const { return mHttpHostUrl; }
    QString getHttpTmsUrl() const { return mHttpTmsUrl; }
    QString getHttpUploadImagesUrl() const { return mHttpUploadImg; }
    QString getRX27HttpsHostUrl() const { return mRXHttpsHostUrl; }

    // Map provider and keys
    int mapType() const { return mMapType; }
    void setMapType(int type) { mMapType = type; }
    int getSavedMapType() const;
    void saveMapType(int type);
    QString mapsKey() const { return mMapsKey; }
    void setMapsKey(const QString &key) { mMapsKey = key; }
    QString googleMapWebKey() const { return mGoogleMapWebKey; }
    void setGoogleMapWebKey(const QString &key) { mGoogleMapWebKey = key; }
    void setOtherSDKAppKey(const QVariant &keys);
    QVariantMap getOtherSDKAppKey() const { return mOtherSDKAppKeys; }
    QString getUmengAppKey() const;

    // Name limits (characters)
    int getWatchNameMaxLen() const;
    int getRelationNameMaxLen() const;

    // Per-model capabilities. A device record is read only through "productId" (model code, any
    // case) and "sVer" (software version text "..sv<number>_.."); an empty record never matches.
    static constexpr int kHelpDocOld = 30001;       // "old_instructions.html"
    static constexpr int kHelpDocUse = 30002;       // "use_instructions.html"
    static constexpr int kHelpDocP3704C = 30003;    // "P3704C_instructions.html"
    static constexpr int kFnsFamilyNum = 40001;     // plain family-number commands
    static constexpr int kFnsNewFamilyNum = 40002;  // extended family-number commands
    static constexpr int kFnsContactList = 40003;   // contact list
    static constexpr int kRelationHeadOld = 50001;
    static constexpr int kRelationHeadMiddle = 50002;
    static constexpr int kRelationHeadNew = 50003;

    static bool watchIsProductIdAndLargerThanVerNumWithWatchInfo(const QString &productId, int verNum,
                                                                 const QVariantMap &deviceInfo);
    // Entries {"productId": lower-case code, "verNum": minimum version as text}; YES when any matches.
    static bool watchIsInAllowedVersionArrWithDeviceInfo(const QVariantList &allowed, const QVariantMap &deviceInfo);

    // Checks by IMEI: the record comes from the device list (QZ_WatchRecordLookup).
    bool watchHasBluetoothAccompanyFunction(const QString &imei) const;
    bool watchHasVoiceChatFunction(const QString &imei) const;
    bool watchHasGameFunction(const QString &imei) const;
    bool watchHasArrivalMarkFunction(const QString &imei) const;
    // The model check the router makes before opening a function: games, voice chat, arrival
    // marks and home-school need a model that has them; every other function opens on any model.
    bool watchCanOpenFunction(QZ_FunctionId function, const QString &imei) const;

    // Checks by device record.
    bool watchNotHasWifiLocFunction(const QVariantMap &deviceInfo) const;
    bool watchHasIssuranceFunction(const QVariantMap &deviceInfo) const;
    bool watchHasStepSyncFunction(const QVariantMap &deviceInfo) const;
    bool watchHasChatEmoFunction(const QVariantMap &deviceInfo) const;
    bool watchHasCaptureToUploadFunction(const QVariantMap &deviceInfo) const;
    bool watchHasBlueBuddyFunction(const QVariantMap &deviceInfo) const;
    bool watchHasFnsSwitchFunction(const QVariantMap &deviceInfo) const;
    bool watchHasFeeChargeFunction(const QVariantMap &deviceInfo) const;
    bool watchHasGoHomeFunction(const QVariantMap &deviceInfo) const;
    bool watchHasSmsUploadLocFunction(const QVariantMap &deviceInfo) const;
    bool watchHasPalmingAnswerFunction(const QVariantMap &deviceInfo) const;
    bool watchHasSetRingTypeFunction(const QVariantMap &deviceInfo) const;
    bool watchHas12HourTimeFunction(const QVariantMap &deviceInfo) const;
    bool watchShowForbideRangeContent(const QVariantMap &deviceInfo) const;
    bool watchHasForbidRangeWeeklyFunction(const QVariantMap &deviceInfo) const;
    bool watchUseNewWorkModeForLocWeekly(const QVariantMap &deviceInfo) const;
    bool watchHasSignalAndPowerData(const QVariantMap &deviceInfo) const;
    bool watchHasAlarmFucntion(const QVariantMap &deviceInfo) const;
    bool watchHasRestoreFunction(const QVariantMap &deviceInfo) const;
    bool noNeedCalculateFenceAlert(const QVariantMap &deviceInfo) const;
    bool noNeedCalculateNormalArrivalAlert(const QVariantMap &deviceInfo) const;
    bool watchHasSmsConnectFunction(const QVariantMap &deviceInfo) const;
    bool watchHasSelectMapFunction(const QVariantMap &deviceInfo) const;
    bool watchHasSetAutoPowerFunction(const QVariantMap &deviceInfo) const;

    // Variants: help document (kHelpDoc*), family-number form (kFns*), relation heads (kRelationHead*).
    int checkWatchHelpDocType(const QVariantMap &deviceInfo) const;
    int checkWatchFnsType(const QVariantMap &deviceInfo) const;
    int checkWatchRelationHeadType(const QVariantMap &deviceInfo) const;

    // The home shortcut functions in the order the shortcut panels show them; each list leaves
    // out what the edition or the watch lacks.
    static const QList<QZ_FunctionId> &shortcutFunctionOrder();
    // Home shortcut function ids when no watch narrows them.
    QList<int> getDefaultShortcutFunctionIds() const;

    // Style hooks: unset unless a host application sets them; readers keep their own defaults.
    bool mPhoneNumHasRegion = false;
    float mGuardianPortraitRadius = 0;
    int mHistoryNaviType = 0;
    QColor mMainToolbarSepcolor;
    QColor mMainTextColor;
    QImage mMainShortcutImg;
    QColor mMainShortcutSepColor;
    QColor mCustomTextBlueColor{47, 124, 192};
    QList<QImage> mMainAdImages;
    QVariantList mAboutContactArr;
    QColor mNaviTextColor;
    QList<int> mMainFunctionIDs;

private:
    QZ_SystemConfig();
    void applySocketHostAt(int index);

    QString mNimbroseKey = QStringLiteral("nimbrose");
    QString mSocketHostUrl;
    int mSocketPortNum = 0;
    int mSocketFixedPort = 0;
    QString mHttpHostUrl;
    QString mHttpTmsUrl;
    QString mHttpUploadImg;
    QString mRXHttpsHostUrl;
    QStringList mSocketUrlArr;       // host names of the list (main edition only)
    QStringList mSocketUrlRoles;     // their deployment roles, for per-host port overrides
    int mCurSocketUrlIndex = 0;
    bool mIsSDKVersion = false;
    QVariantMap mOtherSDKAppKeys;
    bool mIsVedeVeveEnabled = true;
    int mMapType = kMapTypeAMap;
    int mVersionType = kEditionMain;
    QString mMapsKey;
    QString mGoogleMapWebKey;
};
