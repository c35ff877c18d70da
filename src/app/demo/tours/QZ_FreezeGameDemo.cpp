#include "QZ_FreezeGameDemo.h"

#include "BTMachineMuTouRenViewController.h"
#include "QZ_StoryGameTour.h"

#include <QPushButton>
#include <memory>

namespace {
constexpr int kFreezeGameButtonId = 1105;
constexpr int kGames = 3;                // the phone loses one, the toy the next; one more to spare
constexpr int kFreezeGameAttempts = 480; // a freeze lasts 60 s at most, after the tips

// What the games played so far have shown.
struct Games {
    int left = kGames;
    bool callShown = false;
    bool childWinShown = false;
    qint64 parentWinsBefore = 0;
};

BTMachineMuTouRenViewController *shownFreezeGame(QWidget *window)
{
    auto *screen = window ? window->findChild<BTMachineMuTouRenViewController *>() : nullptr;
    return screen && screen->isVisible() ? screen : nullptr;
}

qint64 parentWins(QWidget *window)
{
    return shownFreezeGame(window) ? shownFreezeGame(window)->judge().parentWinCount() : 0;
}

// One game: started, its freeze call shown the first time, and its result: the toy moving ends the
// tour's games, the phone moving leads to the next game.
QZ_DemoTour oneGame(QWidget *window, const std::shared_ptr<Games> &games)
{
    QZ_DemoTour steps(QStringLiteral("a game"));
    steps.require(QStringLiteral("a game left to play: the toy moved first in none of them"), [games] { return games->left > 0; })
        .act(QStringLiteral("the parent's wins counted"), [window, games] {
            --games->left;
            games->parentWinsBefore = parentWins(window);
        })
        .tap(QStringLiteral("\"开始游戏\""),
             [window]() -> QWidget * { return shownFreezeGame(window) ? shownFreezeGame(window)->startGameBtn() : nullptr; })
        .then(QStringLiteral("the freeze call, the first time"), [window, games] {
            QZ_DemoTour call(QStringLiteral("the freeze call"));
            if (games->callShown)
                return call;
            games->callShown = true;
            return call
                .waitFor(QStringLiteral("the freeze call"),
                         [window] {
                             BTMachineMuTouRenViewController *screen = shownFreezeGame(window);
                             const qint64 tip = screen ? screen->judge().currentTipID() : 0;
                             return screen && screen->judge().isStarted() && (tip == 3 || tip == 4);
                         })
                .shoot(QStringLiteral("371-freeze-game-call.png"));
        })
        .waitFor(QStringLiteral("the game's result"), QZ_StoryGameTour::gameOverShown, kFreezeGameAttempts)
        .then(QStringLiteral("who moved"), [window, games] {
            QZ_DemoTour result(QStringLiteral("the result"));
            // The game-over dialog reads the same whichever side moved (shot 372): the toy's
            // move ends the games without a shot, back on the home tab as shot 282 shows it.
            if (parentWins(window) > games->parentWinsBefore)
                return result.append(QZ_StoryGameTour::backHome(window, [window] { return shownFreezeGame(window); }));
            if (!games->childWinShown) {
                games->childWinShown = true;
                result.shoot(QStringLiteral("372-freeze-game-child-wins.png"));
            }
            return result.tap(QStringLiteral("\"知道了\" on the game-over dialog"), QZ_StoryGameTour::gameOverOk)
                .append(oneGame(window, games));
        });
    return steps;
}
} // namespace

QZ_DemoTour QZ_FreezeGameDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("freeze game"))
        .append(QZ_StoryGameTour::openGame(window, kFreezeGameButtonId, QStringLiteral("the freeze game")))
        // The tips are fetched as the screen opens; the music starts once they are in.
        .waitFor(QStringLiteral("the freeze game's tips"),
                 [window] {
                     BTMachineMuTouRenViewController *screen = shownFreezeGame(window);
                     return screen && (!screen->HUD() || !screen->HUD()->isVisible());
                 })
        .shoot(QStringLiteral("370-freeze-game-scene.png"))
        .settle(QZ_DemoTour::kPollMsecs)
        .append(oneGame(window, std::make_shared<Games>()));
}
