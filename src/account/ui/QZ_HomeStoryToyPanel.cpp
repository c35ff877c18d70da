/*
 * Joins the home tab's story-toy page to the toy module and to the screens its buttons open. The
 * module starts at the first initVedeveveSDK call, which three of the buttons make; until then the
 * tab's show and hide hooks do nothing. From then on the link is monitored when the tab shows or
 * the app comes to the front, and updateState passes the state on to the page.
 */
#include "QZ_HomeStoryToyPanel.h"

#include "QZLib.h"
#include "QZ_ApplicationState.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Localizable.h"
#include "QZ_MMShortcutView.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SystemConfig.h"

QZ_HomeStoryToyPanel::QZ_HomeStoryToyPanel(QObject *parent) : QObject(parent) {}

QZ_HomeStoryToyPanel::~QZ_HomeStoryToyPanel()
{
    // The toy outlives the panel and would keep a dangling delegate. The comparison leaves a
    // delegate set by someone else in place.
    QZ_StoryToy *toy = QZ_StoryToy::installed();
    if (toy && toy->myDelegate() == this)
        toy->setMyDelegate(nullptr);
}

QZ_MMShortcutView *QZ_HomeStoryToyPanel::page(const QRect &frame, QWidget *owner)
{
    // The guarded pointer turns null when the owner deletes the page, so the next call makes a new
    // one. While the page lives, the frame and owner passed in are ignored.
    if (!mMMFunctionView_) {
        mMMFunctionView_ = new QZ_MMShortcutView(frame, owner);
        // The page is handed to the owner, not to the panel, so its callback may still fire after
        // the panel has gone.
        QPointer<QZ_HomeStoryToyPanel> self(this);
        mMMFunctionView_->setMDelegate([self](int id, QAbstractButton *button) {
            if (self)
                self->QZ_MMShortcutView_SelectFunctionIDWithBtn(id, button);
        });
    }
    return mMMFunctionView_;
}

void QZ_HomeStoryToyPanel::initVedeveveSDK()
{
    if (mHasInitVedeveve_ || !QZ_SystemConfig::shareSystemConfig()->isVedeVeveEnabled())
        return;
    // Set before the module is looked up: without an installed module later calls still return at
    // once, and the connection below is made no more than once.
    mHasInitVedeveve_ = true;
    QZ_StoryToy *toy = QZ_StoryToy::installed();
    if (!toy)
        return;
    toy->initVedeVeve();
    toy->setMyDelegate(this);
    connect(QZ_ApplicationState::shared(), &QZ_ApplicationState::backgroundChanged, this, [this](bool background) {
        if (!background)
            appWillEnterForegroundNotification();
    });
    toy->monitorVedeVeve();
}

void QZ_HomeStoryToyPanel::appWillEnterForegroundNotification()
{
    QZ_StoryToy *toy = QZ_StoryToy::installed();
    if (!mHasInitVedeveve_ || !toy)
        return;
    toy->monitorVedeVeve();
    toy->autoConn();
    updateState();
}

void QZ_HomeStoryToyPanel::tabWillAppear()
{
    if (!mHasInitVedeveve_)
        return;
    if (QZ_StoryToy *toy = QZ_StoryToy::installed())
        toy->monitorVedeVeve();
    updateState();
}

void QZ_HomeStoryToyPanel::tabWillDisappear()
{
    QZ_StoryToy *toy = QZ_StoryToy::installed();
    if (mHasInitVedeveve_ && toy)
        toy->unmonitorVedeVeve();
}

void QZ_HomeStoryToyPanel::updateState()
{
    if (mMMFunctionView_)
        mMMFunctionView_->refreshConnectBtn();
}

void QZ_HomeStoryToyPanel::QZ_MMShortcutView_SelectFunctionIDWithBtn(int functionId, QAbstractButton *)
{
    if (!QZLib::shareQZ()->hasLoginSuccess()) {
        emit loginWanted();
        return;
    }
    // 1101 to 1103 open their pages without the module. 1104 and 1105 ask for its start before the
    // game screen is made; once it has started, that call returns at once.
    switch (functionId) {
    case 1100:
        initVedeveveSDK();
        break;
    case 1101:
        openPartnerPage(QStringLiteral("storyRadio"), QZ_Localizable::text("点播电台"));
        break;
    case 1102:
        openPartnerPage(QStringLiteral("storyTales"), QZ_Localizable::text("听故事台"));
        break;
    case 1103:
        openStoryScreen(QStringLiteral("BTMachineGuideViewController"));
        break;
    case 1104:
        initVedeveveSDK();
        openStoryScreen(QStringLiteral("BTMachineLuoboDunViewController"));
        break;
    case 1105:
        initVedeveveSDK();
        openStoryScreen(QStringLiteral("BTMachineMuTouRenViewController"));
        break;
    default:
        break;
    }
}

void QZ_HomeStoryToyPanel::openPartnerPage(const QString &pageName, const QString &title)
{
    const QString url = QZ_DeploymentConfig::shared().partnerPage(pageName);
    if (url.isEmpty())
        return;
    if (QZ_BaseViewController *page = QZ_ScreenFactoryTable::shared().createWebPage(QZ_WebPage{url, title, 3, {}}))
        emit screenWanted(page);
}

void QZ_HomeStoryToyPanel::openStoryScreen(const QString &name)
{
    if (QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(name))
        emit screenWanted(screen);
}
