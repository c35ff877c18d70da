#pragma once

#include "QZ_AppActivation.h"
#include "QZ_DropAlarmSwitch.h"
#include "QZ_FunctionId.h"
#include "QZ_FunctionRouter.h"
#include "QZ_HostLogin.h"
#include "QZ_HostQueries.h"
#include "QZ_Notifier.h"
#include "QZ_NavigationController.h"
#include "QZ_RemoteNotifications.h"
#include "QZ_ThirdPartyStartup.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class QZ_BaseViewController;
class QWidget;

// The library facade: the one object a host application (and the screens) address. It owns the
// start-up, the life of the shared objects and logout; the function router, the drop-alarm
// shortcut, the host's login, the queries, the outside services, the remote notifications and the
// activation are its parts, reached through it. One shared object for the life of the process;
// main thread only.
class QZLib : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kAutoLoginDelayMsecs = 500;
    static constexpr int kLogoutAlertTag = 3000;
    static constexpr int kNoWatchAlertTag = 3001;
    static constexpr int kBindWatchState = QZ_FunctionRouter::kBindWatchState;
    using SdkResultDelegate = QZ_HostLogin::SdkResultDelegate;

    static QZLib *shareQZ();
    // Destroys the socket engine's and the global data's shared objects, then the facade.
    static void destoryLib();
    static bool isCreated();

    ~QZLib() override;

    // ---- Start-up and life cycle ----
    void autoLogin();
    void setQZ_SystemConfig();
    void qzlibDidFinishLaunchingWithApplicationWithOptionsWithAllApiKey(const QVariantMap &launchOptions,
                                                                        const QVariantMap &keys);
    bool initMap(const QVariantMap &keys) { return QZ_ThirdPartyStartup::initMap(keys); }
    void umSocialInit() { QZ_ThirdPartyStartup::umSocialInit(); }
    void umMobClickInit() { QZ_ThirdPartyStartup::umMobClickInit(); }
    void applicationLaunch_ForUMessage(const QVariantMap &options) { QZ_ThirdPartyStartup::applicationLaunch_ForUMessage(options); }
    bool applicationLaunchFromApns(const QVariantMap &launchOptions);
    void qzlibEnterBackground() { QZ_AppActivation::qzlibEnterBackground(); }
    void qzlibDidBecomeActive() { QZ_AppActivation::qzlibDidBecomeActive(); }
    void applicationDidReceiveLocalNotification(const QZ_LocalNotification *notification)
    {
        QZ_AppActivation::applicationDidReceiveLocalNotification(notification);
    }
    void qzlibHandleApns(const QVariantMap &payload);
    void transDeviceToken(const QString &token) { QZ_RemoteNotifications::transDeviceToken(token); }
    static QString deviceTokenText(const QByteArray &token) { return QZ_RemoteNotifications::deviceTokenText(token); }
    void onDeviceTokenReceived(const QByteArray &token) { QZ_RemoteNotifications::onDeviceTokenReceived(token); }
    QVariantMap mMapKeysDic() const { return mMapKeysDic_; }

    // ---- Router and screens (QZ_FunctionRouter) ----
    int gotoModelFunctionWithLastUIWithDeviceInfo(int functionId, QWidget *lastUI, const QVariant &deviceInfo)
    {
        return mRouter.gotoModelFunctionWithLastUIWithDeviceInfo(functionId, lastUI, deviceInfo);
    }
    int gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId function, QWidget *lastUI, const QVariant &deviceInfo)
    {
        return mRouter.gotoModelFunctionWithLastUIWithDeviceInfo(function, lastUI, deviceInfo);
    }
    static bool watchNumbersAllowMonitoring(const QVariantMap &device)
    {
        return QZ_FunctionRouter::watchNumbersAllowMonitoring(device);
    }
    void gotoLoginWithLastUI(QWidget *lastUI) { mRouter.gotoLoginWithLastUI(lastUI); }
    void openScanQRAddVC(QWidget *lastUI) { mRouter.openScanQRAddVC(lastUI); }
    void qzlibOpenAddVC(QWidget *lastUI) { mRouter.qzlibOpenAddVC(lastUI); }
    void startCallCurDevice() { mRouter.startCallCurDevice(); }
    int connectCurDeviceByBluetooth() { return mRouter.connectCurDeviceByBluetooth(); }
    void openMechatVC() { mRouter.openMechatVC(); }
    void closeMechatVCAction() { mRouter.closeMechatVCAction(); }
    QWidget *getTopPopViewController() const { return mRouter.getTopPopViewController(); }
    QZ_BaseViewController *getNaviTopViewController() const { return mRouter.getNaviTopViewController(); }
    QZ_NavigationController *getLibNavi() const { return mRouter.featureNavigation(); }
    QZ_NavigationController *loginNavigation() const { return mRouter.loginNavigation(); }

    // ---- Drop-alarm shortcut (QZ_DropAlarmSwitch) ----
    int modifyDropAlertSwitch() { return mDropAlarm.modifyDropAlertSwitch(); }
    QVariantMap mNewSetDic() const { return mDropAlarm.mNewSetDic(); }

    // ---- Logout and login state ----
    void qzLogout();
    void qzSureLogout();
    void resetAndRelogin();
    // Deletes the chat's voice files and rows (the Mine tab's "清除缓存").
    void cleanBuffer();
    void updateHttpRequestKey(const QString &key);
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex);

    // ---- Queries (QZ_HostQueries) ----
    bool hasLoginSuccess() const { return QZ_HostQueries::hasLoginSuccess(); }
    int getLoginType() const { return QZ_HostQueries::getLoginType(); }
    QString getLoginUidStr() const { return QZ_HostQueries::getLoginUidStr(); }
    QVariantList getWatchList() const { return QZ_HostQueries::getWatchList(); }
    QVariantMap getAllWatchShortcutList() const { return QZ_HostQueries::getAllWatchShortcutList(); }
    QString getUserMobileFromTrackers() const { return QZ_HostQueries::getUserMobileFromTrackers(); }
    QVariantMap getOneTrackerSetInfo(const QString &imei) const { return QZ_HostQueries::getOneTrackerSetInfo(imei); }
    QList<int> getOneDeviceFunctionIds(const QString &imei) const { return QZ_HostQueries::getOneDeviceFunctionIds(imei); }

    // ---- Host-application login (QZ_HostLogin) ----
    void qzlibSdkLoginWithPasswordWithEmailWithParentVCWithResultDelegate(const QString &loginName,
                                                                         const QString &password,
                                                                         const QString &email, QWidget *parentVC,
                                                                         SdkResultDelegate delegate)
    {
        mHostLogin->qzlibSdkLoginWithPasswordWithEmailWithParentVCWithResultDelegate(loginName, password, email, parentVC,
                                                                                     std::move(delegate));
    }
    void httpCall_registerForSDK() { mHostLogin->httpCall_registerForSDK(); }
    void afterAddDevice() { mHostLogin->afterAddDevice(); }
    void postNotificationAfterScancode() { mHostLogin->postNotificationAfterScancode(); }
    QString mSdkLoginId() const { return mHostLogin->mSdkLoginId(); }
    QString mSdkPassword() const { return mHostLogin->mSdkPassword(); }

private:
    QZLib();
    // One handler per reply word the facade itself acts on, for the life of the facade.
    void hearSocketReplies();
    void onCustomerServiceMessage();

    // Declared first, so it goes last: its flows are closed once nothing else can act on them.
    QZ_FunctionRouter mRouter;
    QZ_DropAlarmSwitch mDropAlarm;
    // Made after the facade's own subscriptions, so a login reply reaches the facade first.
    std::unique_ptr<QZ_HostLogin> mHostLogin;
    QVariantMap mMapKeysDic_;
};
