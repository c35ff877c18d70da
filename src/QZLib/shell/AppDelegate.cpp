/*
 * Brings the application up and passes its lifecycle and push events on to the library and, where
 * one is installed, the second family. The constructor hooks up the tab factories and push
 * signals; launching then starts the library, builds the window and picks the first root: a
 * downloaded launch picture for a while, the user guide on a first run, or the tabs.
 * setRootViewController does the swaps, so the window shows one root at a time. The factories
 * given to setRootScreens are read from launch on and have to be set before it.
 */
#include "AppDelegate.h"

#include "QZLib.h"
#include "QZUILib.h"
#include "QZ_BaseViewController.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DeviceInfo.h"
#include "QZ_KeyWindow.h"
#include "QZ_Preferences.h"
#include "QZ_PushService.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_ShareService.h"
#include "QZ_Timing.h"

#include <QDebug>
#include <QVBoxLayout>

namespace {
AppDelegate::RootScreens &rootScreens()
{
    static AppDelegate::RootScreens screens;
    return screens;
}

// Each tab's root is the screen its feature registers under the root's name; a tab without one
// shows an empty screen.
void takeTabRootsFromNamedScreens()
{
    using Tabs = QZ_CustomTabbarViewController;
    static const QList<std::pair<Tabs::Tab, QString>> roots{{Tabs::HomeTab, QStringLiteral("QZ_MainViewController")},
                                                             {Tabs::NewsTab, QStringLiteral("QZ_NewsViewController")},
                                                             {Tabs::DiscoveryTab, QStringLiteral("QZ_DiscoveryViewController")},
                                                             {Tabs::MineTab, QStringLiteral("QZ_MineViewController")}};
    for (const auto &root : roots) {
        const QString name = root.second; // clang does not capture structured bindings
        // The name is looked up when the factory is called, so a feature may register its screen
        // after this has run.
        Tabs::setTabScreenFactory(root.first, [name] { return QZ_ScreenFactoryTable::shared().createNamedScreen(name); });
    }
}
} // namespace

void AppDelegate::setRootScreens(RootScreens screens)
{
    rootScreens() = std::move(screens);
}

AppDelegate::AppDelegate(QObject *parent) : QObject(parent)
{
    takeTabRootsFromNamedScreens();
    QZ_PushService *push = QZ_PushService::shared();
    connect(push, &QZ_PushService::deviceTokenReceived, this,
            &AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken);
    connect(push, &QZ_PushService::registrationFailed, this,
            &AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError);
    connect(push, &QZ_PushService::remoteNotificationReceived, this,
            &AppDelegate::applicationDidReceiveRemoteNotification);
}

AppDelegate::~AppDelegate()
{
    // Cleared only if the key window is still this one, and before the delete, so nobody is handed
    // a dead window.
    if (QZ_KeyWindow::window() == mWindow)
        QZ_KeyWindow::setWindow(nullptr);
    delete mWindow.data();
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    const QVariantMap keys = QZUILib::combineAllAppKeys();
    QZLib *lib = QZLib::shareQZ();
    lib->qzlibDidFinishLaunchingWithApplicationWithOptionsWithAllApiKey(launchOptions, keys);

    auto *window = new QWidget;
    window->setObjectName(QStringLiteral("applicationWindow"));
    // Closing must not free the window: the destructor does that, and the delegate keeps using
    // mWindow until then.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // A palette, not a style sheet: a sheet on the window would restyle every screen in it.
    QPalette background = window->palette();
    background.setColor(QPalette::Window, Qt::white);
    window->setPalette(background);
    window->setAutoFillBackground(true);
    window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    mWindow = window;
    // Registered before the root screens are made, so code in their factories that asks for the
    // key window finds it.
    QZ_KeyWindow::setWindow(window);
    window->show();

    if (rootScreens().launchImage)
        mDynamicLaunchView_ = rootScreens().launchImage();
    // Kept, hidden, while its request learns the next launch's picture.
    if (mDynamicLaunchView_) {
        mDynamicLaunchView_->hide();
        mDynamicLaunchView_->setParent(window);
    }
    if (mDynamicLaunchView_ && mDynamicLaunchView_->hasDownloadLaunchImage()) {
        setRootViewController(mDynamicLaunchView_);
        QZ_Timing::singleShot(kLaunchImageMsecs, this, [this] { hideDynamicLaunchView(); });
    } else {
        showGuideOrTabs();
    }

    // The family gets the first root, which may be the launch picture or the guide and is then
    // replaced later.
    if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
        family->rx27DidFinishLaunching(mRoot);
    return true;
}

void AppDelegate::hideDynamicLaunchView()
{
    showGuideOrTabs();
}

void AppDelegate::showGuideOrTabs()
{
    // appIsFirstLogin comes first because it also records the run: with the operands swapped, a
    // launch without a guide factory would leave the version unwritten.
    if (appIsFirstLogin() && rootScreens().userGuide) {
        // The guide may call back after the delegate is gone, hence the weak pointer; a factory
        // that returns null falls through to the tabs.
        mMainUserGuide_ = rootScreens().userGuide([self = QPointer<AppDelegate>(this)] {
            if (self)
                self->showTabs();
        });
        if (mMainUserGuide_) {
            setRootViewController(mMainUserGuide_);
            return;
        }
    }
    showTabs();
}

void AppDelegate::showTabs()
{
    mMainTabbar_ = new QZ_CustomTabbarViewController;
    setRootViewController(mMainTabbar_);
}

void AppDelegate::setRootViewController(QWidget *root)
{
    if (!mWindow || root == mRoot)
        return;
    QWidget *old = mRoot;
    mRoot = root;
    mWindow->layout()->addWidget(root);
    root->show();
    if (old) {
        mWindow->layout()->removeWidget(old);
        // The launch view is kept because its request may still be running. Other roots go by
        // deleteLater, since the swap can be called from inside the old screen, as when the guide
        // reports its end.
        if (old == mDynamicLaunchView_)
            old->hide();
        else
            old->deleteLater();
    }
}

bool AppDelegate::appIsFirstLogin()
{
    QZ_Preferences &prefs = QZ_Preferences::standard();
    const QString version = QZ_DeviceInfo::appShortVersion();
    // Example: a fresh install of version A answers true, the next launch of A clears the flag and
    // answers false, and an update to B answers true again. A second call within the first run
    // would already answer false, so ask once per launch.
    const bool firstRun = !prefs.boolValue(QStringLiteral("qz_everLaunched"))
                          || prefs.stringValue(QStringLiteral("qz_version")) != version;
    if (firstRun) {
        prefs.setValue(QStringLiteral("qz_firstLaunch"), true);
        prefs.setValue(QStringLiteral("qz_everLaunched"), true);
        prefs.setValue(QStringLiteral("qz_version"), version);
    } else if (prefs.boolValue(QStringLiteral("qz_firstLaunch"))) {
        // Each write reaches the disk: a returning user's launch writes nothing.
        prefs.setValue(QStringLiteral("qz_firstLaunch"), false);
    }
    return prefs.boolValue(QStringLiteral("qz_firstLaunch"));
}

void AppDelegate::applicationDidEnterBackground()
{
    QZLib *lib = QZLib::shareQZ();
    lib->qzlibEnterBackground();
    if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
        family->rx27DidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground()
{
    // Only the family hears this; the library is told in applicationDidBecomeActive.
    if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
        family->rx27WillEnterForeground();
}

void AppDelegate::applicationDidBecomeActive()
{
    QZLib::shareQZ()->qzlibDidBecomeActive();
}

void AppDelegate::applicationWillTerminate()
{
    if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
        family->rx27WillTerminate();
}

bool AppDelegate::applicationHandleOpenURL(const QString &url)
{
    return QZ_ShareService::shared()->handleOpenURL(url);
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &token)
{
    QZLib::shareQZ()->onDeviceTokenReceived(token);
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(const QString &error)
{
    qWarning().noquote() << error;
}

void AppDelegate::applicationDidReceiveRemoteNotification(const QVariantMap &payload)
{
    QZLib::shareQZ()->qzlibHandleApns(payload);
}

void AppDelegate::applicationDidReceiveLocalNotification(const QZ_LocalNotification &notification)
{
    // The pointer is to the caller's object, so anything needed after the call has to be copied.
    QZLib::shareQZ()->applicationDidReceiveLocalNotification(&notification);
}
