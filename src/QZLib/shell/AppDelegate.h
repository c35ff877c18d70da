#pragma once

#include "QZ_Notifier.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

#include "QZ_CustomTabbarViewController.h"
#include "QZ_LaunchImageScreen.h"

// The application delegate: the launch sequence (service keys, facade, outside services, window
// and first screen) and the forwarding of the life-cycle, push and address events to the facade.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kLaunchImageMsecs = 3000;

    // The screens the launch may show before the tab bar, installed at start-up by the feature
    // that draws them; a missing factory skips its screen.
    struct RootScreens {
        // Made at every launch and kept to the end: it learns the picture of a later launch.
        std::function<QZ_LaunchImageScreen *()> launchImage;
        // The first-run guide; it runs enter() to hand the window to a new tab bar.
        std::function<QWidget *(std::function<void()> enter)> userGuide;
    };
    static void setRootScreens(RootScreens screens);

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
    QZ_LaunchImageScreen *mDynamicLaunchView() const { return mDynamicLaunchView_; }

private:
    void setRootViewController(QWidget *root);
    void showGuideOrTabs();
    void showTabs();

    QPointer<QWidget> mWindow;
    QPointer<QWidget> mRoot;
    QPointer<QZ_LaunchImageScreen> mDynamicLaunchView_;
    QPointer<QZ_CustomTabbarViewController> mMainTabbar_;
    QPointer<QWidget> mMainUserGuide_;
};
