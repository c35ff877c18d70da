#include "QZ_StoryToyDemo.h"

#include "BTLECentralManager.h"
#include "BTLinkDialogs.h"
#include "BTPopupDialog.h"
#include "BTSettingKeys.h"
#include "BTUserDefaults.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_ScriptedAudioRoute.h"
#include "QZ_StoryGameTour.h"

#include <QPushButton>

#include <algorithm>

namespace {
// Any of the module's dialogs on screen, one shrinking away with its dim among them.
bool dialogOnScreen(QWidget *window)
{
    const QList<BTPopupDialog *> dialogs = window->findChildren<BTPopupDialog *>();
    return std::any_of(dialogs.cbegin(), dialogs.cend(), [](const BTPopupDialog *dialog) { return dialog->isVisible(); });
}

QZ_ScriptedAudioRoute *toyScriptedRoute()
{
    return dynamic_cast<QZ_ScriptedAudioRoute *>(&QZ_AudioRoute::instance());
}
} // namespace

QZ_DemoTour QZ_StoryToyDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("story toy"))
        .require(QStringLiteral("a scripted Bluetooth and audio route in the deployment"),
                 [] { return toyScriptedRoute() && dynamic_cast<QZ_LoopbackBleWorld *>(QZ_BleCentralSource::installed()); })
        .act(QStringLiteral("a link started, the sound still on the phone"),
             [] {
                 // The module's switch is on, as the story facade sets it.
                 BTUserDefaults::setBool(true, BTSettingKeys::doorOpen);
                 BTUserDefaults::setBool(false, BTSettingKeys::a2dpConnected);
                 toyScriptedRoute()->routeTo({});
                 BTLECentralManager::shared()->startConnectBT();
             })
        .waitFor(QStringLiteral("the Bluetooth dialog"), [window] { return QZ_StoryGameTour::linkDialogShown(window, true); })
        .shoot(QStringLiteral("250-story-toy-bluetooth-dialog.png"))
        .tap(QStringLiteral("\"稍后再说\" on the Bluetooth dialog"),
             [window]() -> QWidget * {
                 BTPopupDialog *dialog = QZ_StoryGameTour::shownLinkDialog(window);
                 return dialog && !dialog->buttons().isEmpty() ? dialog->buttons().constFirst() : nullptr;
             })
        // The guardian picks the toy as the phone's speaker in the system's Bluetooth settings.
        .act(QStringLiteral("the toy chosen as the phone's speaker"), [] { toyScriptedRoute()->routeTo(QStringLiteral("VedeVeve")); })
        // The waiting dialog is up from 0.5 s until the toy answers (its script's 2.5 s): a full
        // pause lets the dialog finish popping in before its shot.
        .act(QStringLiteral("a link started with the toy as the output"), [] { BTLECentralManager::shared()->startConnectBT(); })
        .waitFor(QStringLiteral("the waiting dialog"), [window] { return QZ_StoryGameTour::linkDialogShown(window, false); })
        .shootWithToast(QStringLiteral("251-story-toy-waiting.png"))
        // The success toast, the last shot's point, fades after one second: short pauses from here on.
        .settle(QZ_DemoTour::kPollMsecs)
        .waitFor(QStringLiteral("the toy connected"), [] { return BTLECentralManager::shared()->isConnectBTCanPlay(); })
        .waitFor(QStringLiteral("the waiting dialog and its dim gone"), [window] { return !dialogOnScreen(window); })
        .shootWithToast(QStringLiteral("252-story-toy-connected.png"));
}
