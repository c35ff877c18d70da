#include "QZ_RadishSquatDemo.h"

#include "BTLECentralManager.h"
#include "BTMachineLuoboDunViewController.h"
#include "BTPopupDialog.h"
#include "QZ_Localizable.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_ShortcutButton.h"
#include "QZ_StoryGameTour.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {
constexpr int kRadishSquatButtonId = 1104;
constexpr int kRadishPanelConnectId = 1100;
constexpr int kBusyShotMsecs = 120;       // the pack comes from the simulator within a moment
constexpr int kCloudsShotMsecs = 700;     // the clouds have closed over the scene
constexpr int kRadishSquatAttempts = 480; // a game lasts 60 s at most, then its result tip

BTMachineLuoboDunViewController *shownRadishSquat(QWidget *window)
{
    auto *screen = window ? window->findChild<BTMachineLuoboDunViewController *>() : nullptr;
    return screen && screen->isVisible() ? screen : nullptr;
}
// The module's dialog of that name while it is on the screen, not on its way out.
BTPopupDialog *shownGameDialog(QWidget *window, const QString &name)
{
    const QList<BTPopupDialog *> dialogs = window ? window->findChildren<BTPopupDialog *>(name) : QList<BTPopupDialog *>();
    for (BTPopupDialog *dialog : dialogs)
        if (dialog->isVisible() && !dialog->testAttribute(Qt::WA_TransparentForMouseEvents))
            return dialog;
    return nullptr;
}

// The question a game under way asks before it stops, while it is on the screen.
BTPopupDialog *stopQuestion(QWidget *window)
{
    return shownGameDialog(window, QStringLiteral("BTStopAlert"));
}

// The dialog's button with the strings-table text of key; null when it has none.
QPushButton *gameDialogButton(BTPopupDialog *dialog, const char *key)
{
    const QList<QPushButton *> buttons = dialog ? dialog->buttons() : QList<QPushButton *>();
    const auto found = std::find_if(buttons.cbegin(), buttons.cend(),
                                    [key](const QPushButton *button) { return button->text() == QZ_Localizable::text(key); });
    return found == buttons.cend() ? nullptr : *found;
}

// The story toy's radio on the loopback adapter: hung, it advertises but refuses every link.
void setToyHung(bool hung)
{
    auto *air = dynamic_cast<QZ_LoopbackBleWorld *>(QZ_BleCentralSource::installed());
    if (!air)
        return;
    for (const QZ_ScriptedPeripheral &peripheral : air->peripherals())
        if (BTLECentralManager::shared()->getKpMachineNames().contains(peripheral.name)) {
            air->setFailsToConnect(peripheral.address, hung);
            if (hung)
                air->dropLinks(peripheral.address);
        }
}

// A failed connection counted by the game screen, its dialog up: the not-found one, from the
// third on the hint to restart the toy.
QZ_DemoTour failedToyConnection(QWidget *window, const std::function<BTMachineLuoboDunViewController *()> &game, int count)
{
    const QString dialog = count > 2 ? QStringLiteral("BTResetDialog") : QStringLiteral("BTNoFindDialog");
    return QZ_DemoTour(QStringLiteral("failed connection %1").arg(count))
        .waitFor(QStringLiteral("failed connection %1 and its dialog").arg(count),
                 [window, game, count, dialog] { return game() && game()->connectCount() == count && shownGameDialog(window, dialog); });
}
} // namespace

QZ_DemoTour QZ_RadishSquatDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    const auto game = [window] { return shownRadishSquat(window); };
    return QZ_DemoTour(QStringLiteral("radish squat"))
        // The tips are fetched as the screen opens: its first picture comes at once.
        .settle(kBusyShotMsecs)
        .append(QZ_StoryGameTour::openGame(window, kRadishSquatButtonId, QStringLiteral("the squat game")))
        .waitFor(QStringLiteral("the squat game"), [game] { return game() != nullptr; })
        .shoot(QStringLiteral("340-radish-squat-tips-downloading.png"))
        .settle(QZ_DemoTour::kSettleMsecs)
        .waitFor(QStringLiteral("the tips downloaded"),
                 [game] { return game() && (!game()->HUD() || !game()->HUD()->isVisible()); })
        .shoot(QStringLiteral("341-radish-squat-scene.png"))
        // The father plays this time.
        .tap(QStringLiteral("the father's picture"), [game]() -> QWidget * { return game() ? game()->rightParentImageView() : nullptr; })
        .settle(kCloudsShotMsecs)
        .tap(QStringLiteral("\"开始游戏\""), [game]() -> QWidget * { return game() ? game()->startGameBtn() : nullptr; })
        // The start's toast belongs to the clouds' moment.
        .shootWithToast(QStringLiteral("342-radish-squat-clouds.png"))
        .settle(QZ_DemoTour::kPollMsecs)
        .waitFor(QStringLiteral("a turn"),
                 [game] {
                     const qint64 tip = game() ? game()->turns().currentTipID() : 0;
                     return game() && game()->turns().isStarted() && (tip == 3 || tip == 6 || tip == 7);
                 })
        .shoot(QStringLiteral("343-radish-squat-turn.png"))
        // The start button of a game under way asks whether to stop it; "取消" plays on.
        .tap(QStringLiteral("the start button during the game"), [game]() -> QWidget * { return game() ? game()->startGameBtn() : nullptr; })
        .waitFor(QStringLiteral("the question whether to stop"), [window] { return stopQuestion(window) != nullptr; })
        .shoot(QStringLiteral("343a-radish-squat-stop-question.png"))
        .tap(QStringLiteral("the question's \"取消\""), [window] { return gameDialogButton(stopQuestion(window), "取消"); })
        .waitFor(QStringLiteral("the question gone"), [window] { return stopQuestion(window) == nullptr; })
        .waitFor(QStringLiteral("the game's result"), QZ_StoryGameTour::gameOverShown, kRadishSquatAttempts)
        .shoot(QStringLiteral("344-radish-squat-game-over.png"))
        .tap(QStringLiteral("\"知道了\" on the game-over dialog"), QZ_StoryGameTour::gameOverOk)
        // The toy's radio hangs: its link drops, and it refuses every new one until restarted.
        .act(QStringLiteral("the toy's radio hung"), [] { setToyHung(true); })
        .waitFor(QStringLiteral("the link lost"), [] { return !BTLECentralManager::shared()->isConnectBT(); })
        .tap(QStringLiteral("\"开始游戏\" without the toy"), [game]() -> QWidget * { return game() ? game()->startGameBtn() : nullptr; })
        .append(failedToyConnection(window, game, 1))
        .shoot(QStringLiteral("344a-radish-squat-toy-not-found.png"))
        .tap(QStringLiteral("\"连接vaz\""), [window] { return gameDialogButton(shownGameDialog(window, QStringLiteral("BTNoFindDialog")), "连接vaz"); })
        .append(failedToyConnection(window, game, 2))
        .tap(QStringLiteral("\"连接vaz\" again"), [window] { return gameDialogButton(shownGameDialog(window, QStringLiteral("BTNoFindDialog")), "连接vaz"); })
        .append(failedToyConnection(window, game, 3))
        .shoot(QStringLiteral("344b-radish-squat-toy-restart-hint.png"))
        .tap(QStringLiteral("\"我知道了\" on the hint"),
             [window] { return gameDialogButton(shownGameDialog(window, QStringLiteral("BTResetDialog")), "我知道了"); })
        .waitFor(QStringLiteral("the hint gone"), [window] { return !shownGameDialog(window, QStringLiteral("BTResetDialog")); })
        // The guardian restarts the toy and links it again from the home tab's story panel.
        .act(QStringLiteral("the toy restarted"), [] { setToyHung(false); })
        .tap(QStringLiteral("the game's back button"), [game]() -> QWidget * { return game() ? game()->backButton() : nullptr; })
        .waitFor(QStringLiteral("the home tab"), [game] { return !game(); })
        .tap(QStringLiteral("\"连接故事机\" on the story panel"),
             [window]() -> QWidget * { return QZ_StoryGameTour::panelButton(window, kRadishPanelConnectId); })
        // Back on the home tab, which shows the toy's panel as shot 282 does: no shot of its own.
        .waitFor(QStringLiteral("the home tab following the toy again"), [window] { return QZ_StoryGameTour::homeFollowsToy(window); });
}
