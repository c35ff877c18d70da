/*
 * Plays the freeze game from the home tab until the toy has lost a round, within a fixed number of
 * games. playGame starts a round and waitForTheResult reads its outcome, then either calls
 * playGame again with one game fewer or leaves through backHome. Two flags keep the freeze call
 * and the child's win from being pictured twice. Each wait looks the game screen up again, so a
 * screen that closes is noticed.
 */
#include "QZ_FreezeGameDemo.h"

#include "BTLECentralManager.h"
#include "BTMachineGameOverView.h"
#include "BTMachineMuTouRenViewController.h"
#include "BTWindowHelper.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_ShortcutButton.h"
#include "QZ_StoryGameTour.h"

#include <QPushButton>

namespace {
constexpr int kGameButtonId = 1105;
constexpr int kGames = 3;          // the phone loses one, the toy the next; one more to spare
constexpr int kGameAttempts = 480; // a freeze lasts 60 s at most, after the tips
} // namespace

QZ_FreezeGameDemo::QZ_FreezeGameDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                     QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("freeze game"), std::move(done), this))
{
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

BTMachineMuTouRenViewController *QZ_FreezeGameDemo::game() const
{
    auto *screen = mWindow ? mWindow->findChild<BTMachineMuTouRenViewController *>() : nullptr;
    // A hidden screen counts as none, which is also how backHome learns that the game has been
    // left.
    return screen && screen->isVisible() ? screen : nullptr;
}

void QZ_FreezeGameDemo::start()
{
    QZ_ShortcutButton *button = QZ_StoryGameTour::panelButton(mWindow, kGameButtonId);
    if (!button || !BTLECentralManager::shared()->isConnectBTCanPlay()) {
        mSteps->finish(QStringLiteral("no story panel with the freeze game, or the toy is not linked"));
        return;
    }
    QZ_DemoPointer::tap(button);
    showScene();
}

void QZ_FreezeGameDemo::showScene()
{
    // The tips are fetched as the screen opens; the music starts once they are in.
    mSteps->waitFor(QStringLiteral("the freeze game's tips"), [this] {
        BTMachineMuTouRenViewController *screen = game();
        // A screen with no HUD at all counts as loaded, the same as one whose HUD is hidden.
        return screen && (!screen->HUD() || !screen->HUD()->isVisible());
    }, [this] {
        mScreenshot(QStringLiteral("370-freeze-game-scene.png"));
        // From here on the pictures are of states that soon pass, so the pause between seeing a
        // state and running its step shrinks to one poll.
        mSteps->setStepMsecs(QZ_DemoSteps::kPollMsecs);
        playGame(kGames);
    });
}

void QZ_FreezeGameDemo::playGame(int gamesLeft)
{
    BTMachineMuTouRenViewController *screen = game();
    // Counting from 3, games are played with 3, 2 and 1 left, and 0 ends the tour. The reason
    // printed tells a used-up count from a screen that has closed.
    if (!screen || gamesLeft == 0) {
        mSteps->finish(screen ? QStringLiteral("the toy never moved first") : QStringLiteral("the freeze game went"));
        return;
    }
    QZ_DemoPointer::tap(screen->startGameBtn());
    // Only the first game waits for the freeze call; later ones go straight to their result.
    if (mCallShown) {
        waitForTheResult(gamesLeft);
        return;
    }
    mSteps->waitFor(QStringLiteral("the freeze call"), [this] {
        BTMachineMuTouRenViewController *screen = game();
        const qint64 tip = screen ? screen->judge().currentTipID() : 0;
        return screen && screen->judge().isStarted() && (tip == 3 || tip == 4);
    }, [this, gamesLeft] {
        mCallShown = true;
        mScreenshot(QStringLiteral("371-freeze-game-call.png"));
        waitForTheResult(gamesLeft);
    });
}

void QZ_FreezeGameDemo::waitForTheResult(int gamesLeft)
{
    // The count is taken before the wait because the outcome is read from its change: 0 before and
    // 1 after means the toy moved, while 0 and 0 means the other side lost.
    const qint64 parentWins = game() ? game()->judge().parentWinCount() : 0;
    mSteps->waitFor(QStringLiteral("the game's result"), [] {
        return BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag) != nullptr;
    }, [this, gamesLeft, parentWins] {
        BTMachineMuTouRenViewController *screen = game();
        const bool toyMoved = screen && screen->judge().parentWinCount() > parentWins;
        if (toyMoved) {
            mScreenshot(QStringLiteral("373-freeze-game-parent-wins.png"));
            backHome();
            return;
        }
        // A second win of the child is passed over without a picture, and the games go on.
        if (!mChildWinShown) {
            mChildWinShown = true;
            mScreenshot(QStringLiteral("372-freeze-game-child-wins.png"));
        }
        // The result view has to be closed before the next round: the wait above finds it by its
        // tag, so one left open would pass for the next game's result.
        QZ_StoryGameTour::closeGameOver();
        mSteps->later([this, gamesLeft] { playGame(gamesLeft - 1); });
    }, kGameAttempts);
}

void QZ_FreezeGameDemo::backHome()
{
    QZ_StoryGameTour::closeGameOver();
    mSteps->later([this] {
        if (BTMachineMuTouRenViewController *screen = game())
            QZ_DemoPointer::tap(screen->backButton());
        mSteps->waitFor(QStringLiteral("the home tab following the toy"), [this] {
            // Both must hold: the game screen has gone, and the home tab behind it follows the toy
            // again.
            return !game() && QZ_StoryGameTour::homeFollowsToy(mWindow);
        }, [this] { mSteps->finish(); }); // the home tab as the radish game's tour left it (shot 345)
    });
}
