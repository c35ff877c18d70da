// The home tab's share of the story toy: the module started once, the link followed while the tab
// shows, and the panel's buttons opening the partner pages, the guide and the two games.
#include "QZ_MainViewController.h"

#include "QZLib.h"
#include "QZ_ApplicationState.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Localizable.h"
#include "QZ_MMShortcutView.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SystemConfig.h"

void QZ_MainViewController::initVedeveveSDK()
{
    if (mHasInitVedeveve_ || !QZ_SystemConfig::shareSystemConfig()->isVedeVeveEnabled())
        return;
    // Stops the later calls for 1100, 1104 and 1105 from starting the module again. A second pass
    // would also connect backgroundChanged twice, and every return to the foreground would then
    // run the handler twice.
    mHasInitVedeveve_ = true;
    QZ_StoryToy *toy = QZ_StoryToy::installed();
    if (!toy)
        return;
    toy->initVedeVeve();
    toy->setMyDelegate(this);
    // The signal reports both directions; only the change to false, the return to the foreground,
    // matters here. Using this screen as the context ends the connection when the screen is
    // destroyed.
    connect(QZ_ApplicationState::shared(), &QZ_ApplicationState::backgroundChanged, this, [this](bool background) {
        if (!background)
            appWillEnterForegroundNotification();
    });
    toy->monitorVedeVeve();
}

void QZ_MainViewController::appWillEnterForegroundNotification()
{
    QZ_StoryToy *toy = QZ_StoryToy::installed();
    // Nothing to follow unless the start has been run and the module is there.
    if (!mHasInitVedeveve_ || !toy)
        return;
    // Monitoring is resumed before the reconnect is asked for, and the button is refreshed last.
    toy->monitorVedeVeve();
    toy->autoConn();
    updateState();
}

void QZ_MainViewController::updateState()
{
    // The panel may not exist yet when the state changes.
    if (mMMFunctionView_)
        mMMFunctionView_->refreshConnectBtn();
}

// Login comes first for all buttons. 1100 only starts the module, and the two games, 1104 and
// 1105, start it before their screen opens. The two partner pages and the guide open without
// starting it.
void QZ_MainViewController::QZ_MMShortcutView_SelectFunctionIDWithBtn(int functionId, QAbstractButton *)
{
    if (!QZLib::shareQZ()->hasLoginSuccess()) {
        QZLib::shareQZ()->gotoLoginWithLastUI(routerLastUI());
        return;
    }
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
        pushStoryScreen(QStringLiteral("BTMachineGuideViewController"));
        break;
    case 1104:
        initVedeveveSDK();
        pushStoryScreen(QStringLiteral("BTMachineLuoboDunViewController"));
        break;
    case 1105:
        initVedeveveSDK();
        pushStoryScreen(QStringLiteral("BTMachineMuTouRenViewController"));
        break;
    default:
        break;
    }
}

// The partner's page comes from the deployment; a deployment without it opens nothing.
void QZ_MainViewController::openPartnerPage(const QString &pageName, const QString &title)
{
    const QString url = QZ_DeploymentConfig::shared().partnerPage(pageName);
    if (url.isEmpty())
        return;
    pushScreen(QZ_ScreenFactoryTable::shared().createWebPage(QZ_WebPage{url, title, 3, {}}));
}

void QZ_MainViewController::pushStoryScreen(const QString &name)
{
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(name));
}
