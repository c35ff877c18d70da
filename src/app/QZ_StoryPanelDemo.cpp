/*
 * Describes the linking of the story toy from the home panel as a list of steps, which tour()
 * returns to its caller. Widgets are looked up inside lambdas, so each lookup sees the window as
 * it is when its step runs. Progress is read from the text of the connect button, with a picture
 * at each of its three states. The require step has to stay first, because the act step uses the
 * scripted route without a check of its own.
 */
#include "QZ_StoryPanelDemo.h"

#include "BTLECentralManager.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_Localizable.h"
#include "QZ_MainViewController.h"
#include "QZ_ScriptedAudioRoute.h"
#include "QZ_SecondFamilyDemoHome.h"
#include "QZ_ShortcutButton.h"
#include "QZ_StoryToy.h"

#include <QPushButton>

namespace {
constexpr int kPanelConnectButtonId = 1100;

using QZ_SecondFamilyDemoHome::home;

QZ_ScriptedAudioRoute *panelScriptedRoute()
{
    // The pointer form of the cast gives null for another kind of route, which the require step
    // tests; the reference form would throw.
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
    QZ_MainViewController *tab = home(window);
    return tab ? tab->findChild<QZ_ShortcutButton *>(QStringLiteral("function_%1").arg(kPanelConnectButtonId)) : nullptr;
}

bool connectSays(QWidget *window, const char *chineseKey)
{
    QZ_ShortcutButton *button = connectButton(window);
    // The key is localized before the comparison, so the check follows the language the button is
    // shown in.
    return button && button->isVisible() && button->text() == QZ_Localizable::text(chineseKey);
}
} // namespace

QZ_DemoTour QZ_StoryPanelDemo::tour(const QZ_DemoStage &stage)
{
    // The lambdas copy this pointer and not the stage, so the stage may go after the call, but the
    // window must outlive the tour.
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("story panel"))
        .require(QStringLiteral("a story toy facade, a scripted sound route and a home tab with its strip"),
                 [window] { return panelScriptedRoute() && QZ_StoryToy::installed() && home(window) && home(window)->mIconScrollview(); })
        .act(QStringLiteral("the toy of the tour before unlinked, the sound left on it"),
             [] {
                 // As a guardian leaves it: the toy stays the phone's speaker.
                 BTLECentralManager::shared()->stopConnectBT();
                 // Comes ahead of the connect tap: as QZ_StoryToyDemo shows, a link started with
                 // the sound on the phone leads to the Bluetooth dialog instead.
                 panelScriptedRoute()->routeTo(QStringLiteral("VedeVeve"));
             })
        .tap(QStringLiteral("the story toy's tab in the home strip"), [window] { return toyTab(window); })
        .waitFor(QStringLiteral("the story panel"), [window] { return connectSays(window, "连接故事机"); })
        .shoot(QStringLiteral("280-story-panel-connect.png"))
        // The link connects within a second or two: short pauses from here on.
        .settle(QZ_DemoTour::kPollMsecs)
        .tap(QStringLiteral("\"连接故事机\""), [window] { return connectButton(window); })
        .waitFor(QStringLiteral("the panel connecting"), [window] { return connectSays(window, "连接中"); })
        .shoot(QStringLiteral("281-story-panel-connecting.png"))
        .waitFor(QStringLiteral("the panel connected"), [window] { return connectSays(window, "连接成功"); })
        .shoot(QStringLiteral("282-story-panel-connected.png"));
}
