#include "QZ_StoryPanelDemo.h"

#include "BTLECentralManager.h"
#include "QZ_Demo.h"
#include "QZ_DemoPagePaint.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_Localizable.h"
#include "QZ_MainViewController.h"
#include "QZ_ScriptedAudioRoute.h"
#include "QZ_SecondFamilyDemoHome.h"
#include "QZ_ShortcutButton.h"
#include "QZ_StoryGameTour.h"
#include "QZ_StoryToy.h"
#include "QZ_WebViewController.h"

#include <QPushButton>

namespace {
constexpr int kPanelConnectButtonId = 1100;
constexpr int kPanelTalesButtonId = 1102;
// What the panel answers a page of the toy's while the toy is not linked.
constexpr auto kToyFirst = "请先连接故事机!";

using QZ_SecondFamilyDemoHome::home;

QZ_ScriptedAudioRoute *panelScriptedRoute()
{
    return dynamic_cast<QZ_ScriptedAudioRoute *>(&QZ_AudioRoute::instance());
}

// The strip's tab of the story toy; null while the strip does not list one.
QWidget *toyTab(QWidget *window)
{
    return QZ_SecondFamilyDemoHome::deviceTabWhere(window, [](const QVariantMap &entry) {
        return QZ_HomeDeviceEntries::type(entry) == QZ_HomeDeviceEntries::StoryToy;
    });
}

QZ_ShortcutButton *connectButton(QWidget *window)
{
    return QZ_StoryGameTour::panelButton(window, kPanelConnectButtonId);
}

// The story service's page the panel opened, shown over the home tab.
QZ_WebViewController *talesPage(QWidget *window)
{
    QZ_MainViewController *tab = home(window);
    return tab ? QZ_Demo::topOf<QZ_WebViewController>(tab->navigationController()) : nullptr;
}

bool connectSays(QWidget *window, const char *chineseKey)
{
    QZ_ShortcutButton *button = connectButton(window);
    return button && button->isVisible() && button->text() == QZ_Localizable::text(chineseKey);
}
} // namespace

QZ_DemoTour QZ_StoryPanelDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("story panel"))
        .require(QStringLiteral("a story toy facade, a scripted sound route and a home tab with its strip"),
                 [window] { return panelScriptedRoute() && QZ_StoryToy::installed() && home(window) && home(window)->mIconScrollview(); })
        .act(QStringLiteral("the toy of the tour before unlinked, the sound left on it"),
             [] {
                 // As a guardian leaves it: the toy stays the phone's speaker.
                 BTLECentralManager::shared()->stopConnectBT();
                 panelScriptedRoute()->routeTo(QStringLiteral("VedeVeve"));
             })
        .tap(QStringLiteral("the story toy's tab in the home strip"), [window] { return toyTab(window); })
        .waitFor(QStringLiteral("the story panel"), [window] { return connectSays(window, "连接故事机"); })
        .shoot(QStringLiteral("280-story-panel-connect.png"))
        .tap(QStringLiteral("\"听故事\" before the toy is linked"), [window] { return QZ_StoryGameTour::panelButton(window, kPanelTalesButtonId); })
        .waitForAlert(QStringLiteral("the alert asking for the toy first"), kToyFirst)
        .shoot(QStringLiteral("280a-story-panel-toy-first.png"))
        .answerAlert(QStringLiteral("\"确定\""), kToyFirst, 0)
        // The link connects within a second or two: short pauses from here on.
        .settle(QZ_DemoTour::kPollMsecs)
        .tap(QStringLiteral("\"连接故事机\""), [window] { return connectButton(window); })
        // The link's waiting dialog comes up half a second into the search and stays until the toy
        // answers: the shot waits for it, so that it never depends on which side of that it falls.
        .waitFor(QStringLiteral("the panel connecting under the link's waiting dialog"),
                 [window] { return connectSays(window, "连接中") && QZ_StoryGameTour::linkDialogShown(window, false); })
        .shoot(QStringLiteral("281-story-panel-connecting.png"))
        .waitFor(QStringLiteral("the panel connected"), [window] { return connectSays(window, "连接成功"); })
        .shoot(QStringLiteral("282-story-panel-connected.png"))
        .settle(QZ_DemoTour::kSettleMsecs)
        .tap(QStringLiteral("\"听故事\""), [window] { return QZ_StoryGameTour::panelButton(window, kPanelTalesButtonId); })
        .waitFor(QStringLiteral("the story service's page loaded and painted"),
                 [window] {
                     QZ_WebViewController *page = talesPage(window);
                     return page && page->mWebview() && !page->mWebview()->title().isEmpty() && QZ_DemoPagePaint::painted(page->mWebview());
                 })
        .shoot(QStringLiteral("283-story-panel-tales-page.png"))
        .tap(QStringLiteral("the page's back arrow"),
             [window]() -> QWidget * { return talesPage(window) ? QZ_Demo::backButton(talesPage(window)->navigationController()) : nullptr; })
        .waitFor(QStringLiteral("the panel again"), [window] { return !talesPage(window) && connectSays(window, "连接成功"); });
}
