#pragma once

#include "QZ_Notifier.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

#include "QZ_CustomTabbarViewController.h"

// The application delegate: the launch sequence (service keys, facade, outside services, window
// and first screen) and the forwarding of the life-cycle, push and address events to the facade.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kLaunchImageMsecs = 3000;

    // The screens the launch may show first, registered by name with the screen factory table:
    // the downloaded launch image (its factory gives no screen while none is downloaded) and the
    // first-run guide.
    static inline const QString kLaunchImageScreen = QStringLiteral("QZ_DynamicLaunchViewController");
    static inline const QString kUserGuideScreen = QStringLiteral("QZ_UserGuidePageViewController");

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence; returns true.
    bool applicationDidFinishLaunchingWithOptions(const QVariantMap &launchOptions);
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    bool applicationHandleOpenURL(const QString &url);
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &token);
    void applicationDidFailToRegisterForRemoteNotificationsWithError(const QString &error);
    void applicationDidReceiveRemoteNotification(const QVariantMap &payload);
    void applicationDidReceiveLocalNotification(const QZ_LocalNotification &notification);

    void hideDynamicLaunchView();
    // First run of this version: remembered in "qz_everLaunched", "qz_firstLaunch", "qz_version".
    static bool appIsFirstLogin();

    QWidget *window() const { return mWindow; }
    QWidget *rootViewController() const { return mRoot; }
    QZ_CustomTabbarViewController *mMainTabbar() const { return mMainTabbar_; }
    QWidget *mMainUserGuide() const { return mMainUserGuide_; }
    QWidget *mDynamicLaunchView() const { return mDynamicLaunchView_; }

private:
    void setRootViewController(QWidget *root);
    void showGuideOrTabs();

    QPointer<QWidget> mWindow;
    QPointer<QWidget> mRoot;
    QPointer<QWidget> mDynamicLaunchView_;
    QPointer<QZ_CustomTabbarViewController> mMainTabbar_;
    QPointer<QWidget> mMainUserGuide_;
};
