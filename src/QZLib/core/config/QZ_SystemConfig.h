/*
 * Holds the edition's state and answers questions about it, mostly through inline accessors.
 * setVersionType is the call that derives the server addresses, so it belongs before any address
 * getter; the edition checks, name limits and capability calls read mVersionType each time
 * instead. The capability methods keep no state here: each one builds a QZ_WatchCapabilities for
 * the current edition and passes the question on. The public fields are plain values a host
 * application may set directly, and the code that uses them picks up whatever they hold at that
 * moment.
 */
#pragma once

#include "QZ_FunctionId.h"
#include "QZ_WatchCapabilities.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The build's edition and everything that follows from it: device-server hosts and port, HTTP
// endpoints by role, map provider, client id, name limits, the home shortcuts, and the per-model
// capability checks as the edition narrows them.
// One shared object for the life of the process; used on the main thread only.
class QZ_SystemConfig {
public:
    // The edition numbers are consecutive, and setVersionType takes the first and last as its
    // valid range. A new edition needs that upper bound raised and a case of its own in the
    // switch, or it is treated as the main edition.
    static constexpr int kEditionMain = 20001;
    static constexpr int kEditionOversea = 20002;
    static constexpr int kEditionCustomer3 = 20003;
    static constexpr int kEditionCustomer4 = 20004;
    static constexpr int kEditionCustomer5 = 20005;
    // The deployment's "mapTiles" entries are keyed by these same numbers, so changing one would
    // lose its tile address.
    static constexpr int kMapTypeAMap = 10001;
    static constexpr int kMapTypeGoogle = 10002;

    // Creates the object on the first call. A pointer kept across resetShared no longer refers to
    // the shared object, so fetch it again after a reset.
    static QZ_SystemConfig *shareSystemConfig();
    // Drops the shared object so the next call builds a fresh one (tests).
    static void resetShared();

    // Edition
    void setVersionType(int versionType);
    int getVersionType() const { return mVersionType; }
    // Stores the number alone, with no range check and no rebuilding of addresses. Name limits and
    // capabilities follow the new edition at once, while hosts and endpoints stay those of the
    // last setVersionType call.
    void setMVersionType(int versionType) { mVersionType = versionType; }
    bool isOverseaType() const;
    bool isVedeVeveEnabled() const { return mIsVedeVeveEnabled; }
    // setVersionType turns this off for the oversea, Customer3 and Customer4 editions, so a host
    // application that wants another value must set it afterwards.
    void setIsVedeVeveEnabled(bool enabled) { mIsVedeVeveEnabled = enabled; }
    bool isSDkVersion() const { return mIsSDKVersion; }
    void setIsSdkVersion(bool sdk);
    QString getNimbroseKey() const { return mNimbroseKey; }
    void setNimbroseKey(const QString &key);

    // Servers
    QString getSocketUrl() const { return mSocketHostUrl; }
    // Belongs to the host getSocketUrl returns at the same moment. checkNextSocketUrl may change
    // both, so read the two together after each step.
    int getSocketPortnum() const { return mSocketPortNum; }
    void initAvaibleSocketUrl();
    QString checkNextSocketUrl();
    // Call this once the current host has proved usable: stepping through the list alone is
    // forgotten at the next start.
    void saveAvaibleSocketUrl();
    int currentSocketUrlIndex() const { return mCurSocketUrlIndex; }
    QStringList socketUrlList() const { return mSocketUrlArr; }
    QString getHttpHostUrl() const { return mHttpHostUrl; }
    QString getHttpTmsUrl() const { return mHttpTmsUrl; }
    // Empty for Customer3 and Customer4, which have no upload service, so check it before building
    // a request.
    QString getHttpUploadImagesUrl() const { return mHttpUploadImg; }
    QString getRX27HttpsHostUrl() const { return mRXHttpsHostUrl; }

    // Map provider and keys
    int mapType() const { return mMapType; }
    // Changes the provider for this run only. saveMapType does the reverse: it writes the
    // preference and leaves mapType() as it was.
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

    // Per-model capabilities within this edition (QZ_WatchCapabilities): by IMEI, then by record.
    QZ_WatchCapabilities capabilities() const;
    // The methods that take an IMEI have the watch's record looked up first; those that take a
    // device map judge that map directly, so its "productId" and "sVer" must be filled in.
    bool watchHasBluetoothAccompanyFunction(const QString &imei) const { return capabilities().watchHasBluetoothAccompanyFunction(imei); }
    bool watchHasVoiceChatFunction(const QString &imei) const { return capabilities().watchHasVoiceChatFunction(imei); }
    bool watchHasGameFunction(const QString &imei) const { return capabilities().watchHasGameFunction(imei); }
    bool watchHasArrivalMarkFunction(const QString &imei) const { return capabilities().watchHasArrivalMarkFunction(imei); }
    // Answers true for functions that have no per-watch rule, so true does not mean the watch was
    // recognised.
    bool watchCanOpenFunction(QZ_FunctionId function, const QString &imei) const { return capabilities().watchCanOpenFunction(function, imei); }
    bool watchNotHasWifiLocFunction(const QVariantMap &device) const { return capabilities().watchNotHasWifiLocFunction(device); }
    bool watchHasIssuranceFunction(const QVariantMap &device) const { return capabilities().watchHasIssuranceFunction(device); }
    bool watchHasStepSyncFunction(const QVariantMap &device) const { return capabilities().watchHasStepSyncFunction(device); }
    bool watchHasChatEmoFunction(const QVariantMap &device) const { return capabilities().watchHasChatEmoFunction(device); }
    bool watchHasCaptureToUploadFunction(const QVariantMap &device) const { return capabilities().watchHasCaptureToUploadFunction(device); }
    bool watchHasBlueBuddyFunction(const QVariantMap &device) const { return capabilities().watchHasBlueBuddyFunction(device); }
    bool watchHasFnsSwitchFunction(const QVariantMap &device) const { return capabilities().watchHasFnsSwitchFunction(device); }
    bool watchHasFeeChargeFunction(const QVariantMap &device) const { return capabilities().watchHasFeeChargeFunction(device); }
    bool watchHasGoHomeFunction(const QVariantMap &device) const { return capabilities().watchHasGoHomeFunction(device); }
    bool watchHasSmsUploadLocFunction(const QVariantMap &device) const { return capabilities().watchHasSmsUploadLocFunction(device); }
    bool watchHasPalmingAnswerFunction(const QVariantMap &device) const { return capabilities().watchHasPalmingAnswerFunction(device); }
    bool watchHasSetRingTypeFunction(const QVariantMap &device) const { return capabilities().watchHasSetRingTypeFunction(device); }
    bool watchHas12HourTimeFunction(const QVariantMap &device) const { return capabilities().watchHas12HourTimeFunction(device); }
    bool watchShowForbideRangeContent(const QVariantMap &device) const { return capabilities().watchShowForbideRangeContent(device); }
    bool watchHasForbidRangeWeeklyFunction(const QVariantMap &device) const { return capabilities().watchHasForbidRangeWeeklyFunction(device); }
    bool watchUseNewWorkModeForLocWeekly(const QVariantMap &device) const { return capabilities().watchUseNewWorkModeForLocWeekly(device); }
    bool watchHasSignalAndPowerData(const QVariantMap &device) const { return capabilities().watchHasSignalAndPowerData(device); }
    bool watchHasAlarmFucntion(const QVariantMap &device) const { return capabilities().watchHasAlarmFucntion(device); }
    bool watchHasRestoreFunction(const QVariantMap &device) const { return capabilities().watchHasRestoreFunction(device); }
    bool noNeedCalculateFenceAlert(const QVariantMap &device) const { return capabilities().noNeedCalculateFenceAlert(device); }
    bool noNeedCalculateNormalArrivalAlert(const QVariantMap &device) const { return capabilities().noNeedCalculateNormalArrivalAlert(device); }
    bool watchHasSmsConnectFunction(const QVariantMap &device) const { return capabilities().watchHasSmsConnectFunction(device); }
    bool watchHasSelectMapFunction(const QVariantMap &device) const { return capabilities().watchHasSelectMapFunction(device); }
    bool watchHasSetAutoPowerFunction(const QVariantMap &device) const { return capabilities().watchHasSetAutoPowerFunction(device); }
    int checkWatchHelpDocType(const QVariantMap &device) const { return capabilities().checkWatchHelpDocType(device); }
    int checkWatchFnsType(const QVariantMap &device) const { return capabilities().checkWatchFnsType(device); }
    int checkWatchRelationHeadType(const QVariantMap &device) const { return capabilities().checkWatchRelationHeadType(device); }

    // The home shortcut functions in the order the shortcut panels show them; each list leaves
    // out what the edition or the watch lacks.
    static const QList<QZ_FunctionId> &shortcutFunctionOrder();
    // Home shortcut function ids when no watch narrows them.
    QList<int> getDefaultShortcutFunctionIds() const;

    // Style hooks: unset unless a host application sets them; readers keep their own defaults.
    bool mPhoneNumHasRegion = false;
    float mGuardianPortraitRadius = 0;
    int mHistoryNaviType = 0;
    // A default QColor is invalid and a default QImage is null, which is how a reader can tell
    // that a hook was not set.
    QColor mMainToolbarSepcolor;
    QColor mMainTextColor;
    QImage mMainShortcutImg;
    QColor mMainShortcutSepColor;
    QColor mCustomTextBlueColor{47, 124, 192};
    QList<QImage> mMainAdImages;
    QVariantList mAboutContactArr;
    QColor mNaviTextColor;
    // When not empty, this replaces the default shortcuts entirely. The entries are QZ_FunctionId
    // numbers, and nothing here checks them.
    QList<int> mMainFunctionIDs;

private:
    QZ_SystemConfig();
    void applySocketHostAt(int index);

    // Never becomes empty through setNimbroseKey, which ignores empty keys.
    QString mNimbroseKey = QStringLiteral("nimbrose");
    QString mSocketHostUrl;
    int mSocketPortNum = 0;
    // The edition's usual port, kept apart from mSocketPortNum as the fallback for each host. If
    // only H3's value named port 9000, H3 would use 9000 and the other main hosts 8080.
    int mSocketFixedPort = 0;
    QString mHttpHostUrl;
    QString mHttpTmsUrl;
    QString mHttpUploadImg;
    QString mRXHttpsHostUrl;
    QStringList mSocketUrlArr;       // host names of the list (main edition only)
    QStringList mSocketUrlRoles;     // their deployment roles, for per-host port overrides
    // A position in both lists above, and the value that is stored as the saved host.
    int mCurSocketUrlIndex = 0;
    bool mIsSDKVersion = false;
    QVariantMap mOtherSDKAppKeys;
    bool mIsVedeVeveEnabled = true;
    // Also the answer of getSavedMapType when no readable number is stored.
    int mMapType = kMapTypeAMap;
    // Starts as main, yet the address fields are filled only when setVersionType runs, even for
    // that edition.
    int mVersionType = kEditionMain;
    QString mMapsKey;
    QString mGoogleMapWebKey;
};
