#include "QZ_RadishSquatDemo.h"

#include "BTMachineLuoboDunViewController.h"
#include "BTPopupDialog.h"
#include "QZ_Localizable.h"
#include "QZ_StoryGameTour.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {
constexpr int kRadishSquatButtonId = 1104;
constexpr int kBusyShotMsecs = 120;       // the pack comes from the simulator within a moment
constexpr int kCloudsShotMsecs = 700;     // the clouds have closed over the scene
constexpr int kRadishSquatAttempts = 480; // a game lasts 60 s at most, then its result tip

BTMachineLuoboDunViewController *shownRadishSquat(QWidget *window)
{
    auto *screen = window ? window->findChild<BTMachineLuoboDunViewController *>() : nullptr;
    return screen && screen->isVisible() ? screen : nullptr;
}
// The question a game under way asks before it stops, while it is on the screen.
BTPopupDialog *stopQuestion(QWidget *window)
{
    auto *question = window ? window->findChild<BTPopupDialog *>(QStringLiteral("BTStopAlert")) : nullptr;
    return question && question->isVisible() && !question->testAttribute(Qt::WA_TransparentForMouseEvents) ? question : nullptr;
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
        .tap(QStringLiteral("the question's \"取消\""),
             [window]() -> QWidget * {
                 BTPopupDialog *question = stopQuestion(window);
                 const QList<QPushButton *> buttons = question ? question->buttons() : QList<QPushButton *>();
                 const auto cancel = std::find_if(buttons.cbegin(), buttons.cend(), [](const QPushButton *button) {
                     return button->text() == QZ_Localizable::text("取消");
                 });
                 return cancel == buttons.cend() ? nullptr : *cancel;
             })
        .waitFor(QStringLiteral("the question gone"), [window] { return stopQuestion(window) == nullptr; })
        .waitFor(QStringLiteral("the game's result"), QZ_StoryGameTour::gameOverShown, kRadishSquatAttempts)
        .shoot(QStringLiteral("344-radish-squat-game-over.png"))
        // Back on the home tab, which shows the toy's panel as shot 282 does: no shot of its own.
        .append(QZ_StoryGameTour::backHome(window, game));
}
