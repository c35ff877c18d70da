#pragma once

#include "QZ_FunctionId.h"
#include "QZ_Notifier.h"
#include "QZ_NavigationController.h"
#include "QZ_RegistrationPost.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class QZ_BaseViewController;
class QWidget;
struct QZ_ReplyEvent;

// The library facade: start-up and life cycle, push payloads and the device token, the function
// router with the login screen and logout, the queries of the home and Mine tabs, and the login
// offered to a host application. One shared object for the life of the process; main thread only.
class QZLib : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kAutoLoginDelayMsecs = 500;
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;
    static constexpr int kLogoutAlertTag = 3000;
    static constexpr int kNoWatchAlertTag = 3001;
    static constexpr int kBindWatchState = 10001;
    // The host application's result delegate; empty when the host takes no reports.
    using SdkResultDelegate = std::function<void(int code, const QString &message)>;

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
    // Map provider and keys; false when the chosen provider has no key (maps then stay off).
    bool initMap(const QVariantMap &keys);
    void umSocialInit();
    void umMobClickInit();
    void applicationLaunch_ForUMessage(const QVariantMap &launchOptions);
    bool applicationLaunchFromApns(const QVariantMap &launchOptions);
    void qzlibEnterBackground();
    void qzlibDidBecomeActive();
    void applicationDidReceiveLocalNotification(const QZ_LocalNotification *notification);
    void qzlibHandleApns(const QVariantMap &payload);
    void transDeviceToken(const QString &token);
    // The device token as text: lower-case hex digits without separators.
    static QString deviceTokenText(const QByteArray &token);
    void onDeviceTokenReceived(const QByteArray &token);
    QVariantMap mMapKeysDic() const { return mMapKeysDic_; }

    // ---- Router and screens ----
    // The function router: opens a function by its id (a number no function has opens the map).
    int gotoModelFunctionWithLastUIWithDeviceInfo(int functionId, QWidget *lastUI, const QVariant &deviceInfo);
    int gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId function, QWidget *lastUI, const QVariant &deviceInfo)
    {
        return gotoModelFunctionWithLastUIWithDeviceInfo(qToUnderlying(function), lastUI, deviceInfo);
    }
    // The guard the monitor screen registers with: listening in needs both the guardian's and the
    // watch's numbers; a missing one posts the prompt to complete the watch's profile.
    static bool watchNumbersAllowMonitoring(const QVariantMap &device);
    void gotoLoginWithLastUI(QWidget *lastUI);
    void openScanQRAddVC(QWidget *lastUI);
    void qzlibOpenAddVC(QWidget *lastUI);
    void startCallCurDevice();
    int connectCurDeviceByBluetooth();
    // 1 when the toggle of the current watch's drop alarm was sent, 2 otherwise.
    int modifyDropAlertSwitch();
    void openMechatVC();
    void closeMechatVCAction();
    QWidget *getTopPopViewController() const;
    QZ_BaseViewController *getNaviTopViewController() const;
    QZ_NavigationController *getLibNavi() const { return mLibNavi; }
    QZ_NavigationController *loginNavigation() const { return mLoginNav; }
    QVariantMap mNewSetDic() const { return mNewSetDic_; }

    // ---- Logout and login state ----
    void qzLogout();
    void qzSureLogout();
    void resetAndRelogin();
    // Deletes the chat's voice files and rows (the Mine tab's "清除缓存").
    void cleanBuffer();
    void updateHttpRequestKey(const QString &key);
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex);

    // ---- Queries ----
    bool hasLoginSuccess() const;
    int getLoginType() const;
    QString getLoginUidStr() const;
    QVariantList getWatchList() const;
    QVariantMap getAllWatchShortcutList() const;
    QString getUserMobileFromTrackers() const;
    // Empty for an empty IMEI.
    QVariantMap getOneTrackerSetInfo(const QString &imei) const;
    QList<int> getOneDeviceFunctionIds(const QString &imei) const;

    // ---- Host-application login ----
    void qzlibSdkLoginWithPasswordWithEmailWithParentVCWithResultDelegate(const QString &loginName,
                                                                         const QString &password,
                                                                         const QString &email, QWidget *parentVC,
                                                                         SdkResultDelegate delegate);
    void httpCall_registerForSDK();
    void afterAddDevice();
    void postNotificationAfterScancode();
    QString mSdkLoginId() const { return mSdkLoginId_; }
    QString mSdkPassword() const { return mSdkPassword_; }

private:
    QZLib();
    // One handler per reply word the facade acts on, for the life of the facade.
    void hearSocketReplies();
    void handleWatchMembersChanged(const QVariantMap &para);
    void handleLoginReply(const QZ_ReplyEvent &reply);
    void handleWatchBound(bool bound);
    void handleWatchCommandReply(const QZ_ReplyEvent &reply);
    void thirdRegister_requestFinished(const QZ_RegistrationPost &post);
    void onCustomerServiceMessage();
    // The function's registered screen, asked through its guard: -1 without a screen, 0 when the
    // guard refuses, `opened` once the screen is presented.
    int presentFunctionScreen(QZ_FunctionId function, const QVariantMap &device, QWidget *lastUI, int opened);
    void presentFlow(QZ_BaseViewController *screen, QWidget *lastUI);
    void renumberLocalNotifications();
    static void postProfilePrompt(const QString &message);
    void reportSdkResult(int code, const QString &message);
    void hideNetHud();

    QPointer<QZ_NavigationController> mLibNavi;
    QVariantMap mNewSetDic_;
    int mNetHud = 0;
    QPointer<QZ_NavigationController> mLoginNav;
    QPointer<QWidget> mLastVC;
    bool mChatViewManager = false;
    QVariantMap mMapKeysDic_;
    QPointer<QWidget> mSdkLoginParentVC;
    SdkResultDelegate mSdkOutDelegate;
    QString mSdkLoginemail;
    QString mSdkLoginId_;
    QString mSdkPassword_;
    int mSdkBusy = 0;
    QPointer<QZ_RegistrationPost> mSdkRegistration;
};
