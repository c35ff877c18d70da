/*
 * Ties a screen's time in view to the toy link and to whatever interrupts a game. On appearing,
 * the screen becomes the link's delegate, tries a quiet connection and subscribes to the
 * application's hiding and to the phone's notifications; on disappearing it gives these up, and
 * the destructor does the same for a screen that goes without disappearing. Link results come in
 * through updateState(), which chooses a dialog, while interruptions run the stop and play hooks
 * that subclasses fill in. The dialogs are separate widgets that can outlast the screen, so their
 * buttons hold either a guarded pointer to it or none.
 */
#include "BTMachineBaseViewController.h"

#include "BTHelper.h"
#include "BTLECentralManager.h"
#include "BTMachineDownloadManager.h"
#include "BTPopupDialog.h"
#include "BTSettingKeys.h"
#include "BTUserDefaults.h"
#include "BTUtilityClass.h"
#include "BundleUtil.h"
#include "QZ_ApplicationState.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Localizable.h"
#include "QZ_NotificationCenter.h"
#include "QZ_ScreenFactoryTable.h"

#include <QLabel>

namespace {
constexpr int kGuideWidth = 260;
constexpr int kGuideHeight = 158; // 157.5 points, rounded to whole ones
} // namespace

BTMachineBaseViewController::BTMachineBaseViewController(QWidget *parent) : BTBaseViewController(parent)
{
    BTUserDefaults::setBool(true, BTSettingKeys::doorOpen);
    setHidesBottomBarWhenPushed(true);
}

BTMachineBaseViewController::~BTMachineBaseViewController()
{
    // Harmless if the screen never appeared: disconnecting an empty connection does nothing.
    QObject::disconnect(mHiddenConnection);
    QZ_NotificationCenter::defaultCenter()->removeObserver(this);
    if (BTLECentralManager::isInstanceInitialized()) {
        BTLECentralManager *link = BTLECentralManager::shared();
        link->removeWaiting();
        // The link keeps a plain pointer: never one to a screen that is gone.
        if (link->functionDelegate() == this)
            link->setFunctionDelegate(nullptr);
    }
    // The prompt was made without a parent, so it would not go with the screen. Deleting it later
    // lets a button handler of its own return first.
    if (mStopAlert)
        mStopAlert->deleteLater();
}

void BTMachineBaseViewController::viewDidLoad()
{
    BTBaseViewController::viewDidLoad();
    BTMachineDownloadManager::shared()->checkUpdateInfo();
    BTHelper::getInstance()->setSelectedNav(navigationController());
}

void BTMachineBaseViewController::viewWillAppear()
{
    BTBaseViewController::viewWillAppear();
    // Set before autoConn(), so that the outcome of that attempt already comes to this screen.
    BTLECentralManager::shared()->setFunctionDelegate(this);
    autoConn();
    // Out of sight stands for the background: another window taking the focus leaves the game on.
    QObject::disconnect(mHiddenConnection);
    // The former connection is dropped just above; otherwise appearing twice without disappearing
    // would run the hooks twice for each change.
    mHiddenConnection = connect(QZ_ApplicationState::shared(), &QZ_ApplicationState::hiddenChanged, this,
                                [this](bool hidden) {
                                    if (hidden)
                                        appDidEnterBackgroundNotification();
                                    else
                                        appWillEnterForegroundNotification();
                                });
    QZ_NotificationCenter *center = QZ_NotificationCenter::defaultCenter();
    // Both handlers hold a plain this, so removeObserver(this) has to run before the screen is
    // gone; viewWillDisappear() and the destructor see to that.
    center->addObserver(this, kPhoneDisconnected, [this](const QZ_Notification &) { phoneDisconnected(); });
    center->addObserver(this, kPhoneIncoming, [this](const QZ_Notification &) { phoneIncoming(); });
}

void BTMachineBaseViewController::viewWillDisappear()
{
    BTBaseViewController::viewWillDisappear();
    // From here on neither a return to the foreground nor the end of a call can start the music of
    // a screen that is out of view.
    QObject::disconnect(mHiddenConnection);
    QZ_NotificationCenter::defaultCenter()->removeObserver(this);
    releaseLink();
}

void BTMachineBaseViewController::releaseLink()
{
    // Only its own place: the screen coming into view may already have taken the link.
    BTLECentralManager *link = BTLECentralManager::shared();
    if (link->functionDelegate() == this)
        link->setFunctionDelegate(nullptr);
}

void BTMachineBaseViewController::appDidEnterBackgroundNotification()
{
    stopPlayGameNoAnim();
    stopBackgroundMusic();
}

void BTMachineBaseViewController::appWillEnterForegroundNotification()
{
    // Only the music and the link come back; the game that was stopped stays stopped.
    playBackgroundMusic();
    autoConn();
}

void BTMachineBaseViewController::phoneIncoming()
{
    stopPlayGameNoAnim();
    stopBackgroundMusic();
}

void BTMachineBaseViewController::phoneDisconnected()
{
    // Unlike a return to the foreground, this does not try the link again.
    playBackgroundMusic();
}

void BTMachineBaseViewController::updateState(qint64 state)
{
    updateBTState();
    if (state == BTLECentralManager::ConnectFailed) {
        // Failures 1 and 2 bring the not-found dialog. The third makes the count 3, which is above
        // 2, so from then on the restart hint shows if toyFound is stored; without that flag it
        // stays the not-found dialog. The count belongs to this one screen object.
        ++mConnectCount;
        if (BTUserDefaults::boolForKey(BTSettingKeys::toyFound) && mConnectCount > 2)
            showResetVedeVeve();
        else
            showNoFindVedeVeve();
    } else if (state == BTLECentralManager::ScanTimedOut) {
        BTLECentralManager::shared()->showCBTOff();
    }
}

void BTMachineBaseViewController::autoConn()
{
    BTLECentralManager *link = BTLECentralManager::shared();
    if (!link->isA2DPConn())
        return;
    // A link that is already up is left alone, while the state below is saved in both cases.
    if (!link->isConnectBT())
        link->startConnectBTWithWaitingFlg(false);
    link->saveA2DPState(true);
}

void BTMachineBaseViewController::checkConnectBT()
{
    if (BTLECentralManager::shared()->isConnectBT())
        return;
    // An open question about stopping has lost its point, as the game is stopped below without
    // asking.
    if (mStopAlert) {
        BTPopupDialog *prompt = mStopAlert;
        // Cleared before the fade, so that showStopAlert() can open a new prompt while this one is
        // still going.
        mStopAlert.clear();
        prompt->fadeOut();
    }
    stopPlayGame();
    showNoFindVedeVeve();
    playBackgroundMusic();
}

void BTMachineBaseViewController::showStopAlert()
{
    // One prompt at a time: a second call while it is open does nothing.
    if (mStopAlert)
        return;
    auto *prompt = new BTPopupDialog(QString(), QZ_Localizable::text("是否停止游戏？"));
    prompt->setObjectName(QStringLiteral("BTStopAlert"));
    mStopAlert = prompt;
    // The prompt is not a child of the screen, so a button may be pressed after the screen is
    // gone; the guarded pointer is null then.
    const QPointer<BTMachineBaseViewController> screen(this);
    prompt->addButton(QZ_Localizable::text("停止"), [screen] {
        if (!screen)
            return;
        // Cleared before the hooks, so that a hook may ask again.
        screen->mStopAlert.clear();
        screen->stopPlayGame();
        screen->playBackgroundMusic();
    });
    // Cancelling only forgets the prompt; the game and its music are not touched.
    prompt->addButton(QZ_Localizable::text("取消"), [screen] {
        if (screen)
            screen->mStopAlert.clear();
    }, BTPopupDialog::ButtonRole::Cancel);
    prompt->showDialog();
}

void BTMachineBaseViewController::showNoFindVedeVeve()
{
    auto *dialog = new BTPopupDialog(QZ_Localizable::text("木有找到vaz~"),
                                     QZ_Localizable::text("请开启蓝牙，连接带有“VedeVeve”字样的设备”"));
    dialog->setObjectName(QStringLiteral("BTNoFindDialog"));
    auto *guide = new QLabel;
    // The label has a fixed size and scales its contents, so a picture of other dimensions is
    // stretched to 260 by 158.
    guide->resize(kGuideWidth, kGuideHeight);
    guide->setScaledContents(true);
    guide->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("hardware_setting_guide_bg.png")));
    dialog->addBTOtherView(guide);
    dialog->addButton(QZ_Localizable::text("稍后再说"), {}, BTPopupDialog::ButtonRole::Cancel);
    // Captures nothing, so the button works even when the screen that opened the dialog is gone.
    dialog->addButton(QZ_Localizable::text("连接vaz"), [] { BTLECentralManager::shared()->startConnectBT(); });
    dialog->showDialog();
}

void BTMachineBaseViewController::showResetVedeVeve()
{
    auto *dialog = new BTPopupDialog(QString(), QZ_Localizable::text("蓝牙连接多次失败,请尝试重新启动vaz再次连接."));
    dialog->setObjectName(QStringLiteral("BTResetDialog"));
    dialog->addButton(QZ_Localizable::text("我知道了"));
    dialog->showDialog();
}

void BTMachineBaseViewController::gotoBuyMM()
{
    // The fallback is stored, so strTitle() returns it from now on too.
    if (mStrTitle.isEmpty())
        mStrTitle = QStringLiteral("vaz");
    QString url = BTUserDefaults::stringForKey(BTSettingKeys::saleUrl);
    if (url.isEmpty())
        url = QZ_DeploymentConfig::shared().partnerPage(QStringLiteral("storyShop"));
    if (url.isEmpty())
        return;
    // The page is made by name through the factory table, so this class needs neither its header
    // nor its type; the map carries its settings by name.
    QZ_BaseViewController *page = QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("BTMachineWebviewController"),
        {{QStringLiteral("url"), BTUtilityClass::stringUrlByAddingTimestampToUrl(url)},
         {QStringLiteral("title"), mStrTitle},
         {QStringLiteral("hideLink"), true},
         {QStringLiteral("showToolBar"), true}});
    pushViewControllerNonCycle(page, true);
}
