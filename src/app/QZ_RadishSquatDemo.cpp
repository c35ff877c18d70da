#include "QZ_RadishSquatDemo.h"

#include "BTLECentralManager.h"
#include "BTMachineGameOverView.h"
#include "BTMachineLuoboDunViewController.h"
#include "BTWindowHelper.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_ShortcutButton.h"
#include "QZ_StoryGameTour.h"

#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kGameButtonId = 1104;
constexpr int kBusyShotMsecs = 120;   // the pack comes from the simulator within a moment
constexpr int kCloudsShotMsecs = 700; // the clouds have closed over the scene
constexpr int kGameAttempts = 480;    // a game lasts 60 s at most, then its result tip
} // namespace

QZ_RadishSquatDemo::QZ_RadishSquatDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                       QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("radish squat"), std::move(done), this))
{
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

BTMachineLuoboDunViewController *QZ_RadishSquatDemo::game() const
{
    auto *screen = mWindow ? mWindow->findChild<BTMachineLuoboDunViewController *>() : nullptr;
    return screen && screen->isVisible() ? screen : nullptr;
}

void QZ_RadishSquatDemo::start()
{
    QZ_ShortcutButton *button = QZ_StoryGameTour::panelButton(mWindow, kGameButtonId);
    if (!button || !BTLECentralManager::shared()->isConnectBTCanPlay()) {
        mSteps->finish(QStringLiteral("no story panel with the squat game, or the toy is not linked"));
        return;
    }
    QZ_DemoPointer::tap(button);
    // The tips are fetched as the screen opens.
    QTimer::singleShot(kBusyShotMsecs, this, [this] {
        if (!game()) {
            mSteps->finish(QStringLiteral("the squat game did not open"));
            return;
        }
        mScreenshot(QStringLiteral("340-radish-squat-tips-downloading.png"));
        showScene();
    });
}

void QZ_RadishSquatDemo::showScene()
{
    mSteps->waitFor(QStringLiteral("the tips downloaded"), [this] {
        BTMachineLuoboDunViewController *screen = game();
        return screen && (!screen->HUD() || !screen->HUD()->isVisible());
    }, [this] {
        mScreenshot(QStringLiteral("341-radish-squat-scene.png"));
        startGame();
    });
}

void QZ_RadishSquatDemo::startGame()
{
    BTMachineLuoboDunViewController *screen = game();
    if (!screen) {
        mSteps->finish(QStringLiteral("the squat game went"));
        return;
    }
    // The father plays this time.
    QZ_DemoPointer::tap(screen->rightParentImageView());
    QZ_DemoPointer::tap(screen->startGameBtn());
    mSteps->later([this] {
        mScreenshot(QStringLiteral("342-radish-squat-clouds.png"));
        mSteps->setStepMsecs(QZ_DemoSteps::kPollMsecs);
        mSteps->waitFor(QStringLiteral("a turn"), [this] {
            BTMachineLuoboDunViewController *screen = game();
            const qint64 tip = screen ? screen->turns().currentTipID() : 0;
            return screen && screen->turns().isStarted() && (tip == 3 || tip == 6 || tip == 7);
        }, [this] {
            mScreenshot(QStringLiteral("343-radish-squat-turn.png"));
            waitForTheResult();
        });
    }, kCloudsShotMsecs);
}

void QZ_RadishSquatDemo::waitForTheResult()
{
    mSteps->waitFor(QStringLiteral("the game's result"), [] {
        return BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag) != nullptr;
    }, [this] {
        mScreenshot(QStringLiteral("344-radish-squat-game-over.png"));
        backHome();
    }, kGameAttempts);
}

void QZ_RadishSquatDemo::backHome()
{
    QZ_StoryGameTour::closeGameOver();
    mSteps->later([this] {
        if (BTMachineLuoboDunViewController *screen = game())
            QZ_DemoPointer::tap(screen->backButton());
        mSteps->waitFor(QStringLiteral("the home tab following the toy"), [this] {
            return !game() && QZ_StoryGameTour::homeFollowsToy(mWindow);
        }, [this] {
            mScreenshot(QStringLiteral("345-home-after-radish-squat.png"));
            mSteps->finish();
        });
    });
}
