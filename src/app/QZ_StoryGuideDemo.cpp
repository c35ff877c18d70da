/*
 * Takes the guide through its error, loading and filled states by changing how the story server
 * answers and waiting for the view that follows. The garbage and hold commands are confirmed
 * before the tap that makes the guide load, so the reply already comes in the wanted form. Control
 * runs from start() through retry() and showAlbums() to backHome(), all waiting on the shared
 * mSteps. Its finish() ends the run, with a message where a precondition failed.
 */
#include "QZ_StoryGuideDemo.h"

#include "BTGuideListCell.h"
#include "BTMachineGuideViewController.h"
#include "BTNetImageView.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_MainViewController.h"
#include "QZ_ShortcutButton.h"


namespace {
constexpr int kGuideButtonId = 1103;
constexpr int kFadeShotMsecs = 700; // the icons have faded in
} // namespace

QZ_StoryGuideDemo::QZ_StoryGuideDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                     QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("story guide"), std::move(done), this))
{
    // An alert over the window would be in the way of the next tap or picture, so alerts are
    // answered first.
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

QZ_MainViewController *QZ_StoryGuideDemo::home() const
{
    return mWindow ? mWindow->findChild<QZ_MainViewController *>() : nullptr;
}

BTMachineGuideViewController *QZ_StoryGuideDemo::guide() const
{
    auto *screen = mWindow ? mWindow->findChild<BTMachineGuideViewController *>() : nullptr;
    // A guide that still exists but is hidden counts as gone, which is how backHome() sees that it
    // has closed.
    return screen && screen->isVisible() ? screen : nullptr;
}

void QZ_StoryGuideDemo::start()
{
    QZ_MainViewController *tab = home();
    // The object name is built from the id: 1103 gives "function_1103".
    auto *button = tab ? tab->findChild<QZ_ShortcutButton *>(QStringLiteral("function_%1").arg(kGuideButtonId)) : nullptr;
    if (!button || !button->isVisible()) {
        mSteps->finish(QStringLiteral("no story panel with the habit guide"));
        return;
    }
    mSteps->control(QStringLiteral("story garbage"), [this, button](const QStringList &answer) {
        // The last line of the answer decides. The empty check comes first because constLast()
        // needs at least one element.
        if (answer.isEmpty() || answer.constLast() != QLatin1String("ok")) {
            mSteps->finish(QStringLiteral("the story server would not answer garbage"));
            return;
        }
        QZ_DemoPointer::tap(button);
        mSteps->waitFor(QStringLiteral("the guide's error view"), [this] {
            BTMachineGuideViewController *screen = guide();
            return screen && screen->errorView() && screen->errorView()->isVisible();
        }, [this] {
            mScreenshot(QStringLiteral("380-story-guide-error.png"));
            retry();
        });
    });
}

void QZ_StoryGuideDemo::retry()
{
    // While the reply is held the loading view stays up; an immediate reply could replace it
    // before the wait or the picture catches it.
    mSteps->control(QStringLiteral("story hold"), [this](const QStringList &answer) {
        BTMachineGuideViewController *screen = guide();
        if (answer.isEmpty() || answer.constLast() != QLatin1String("ok") || !screen || !screen->errorView()) {
            mSteps->finish(QStringLiteral("the story server would not hold its reply"));
            return;
        }
        QZ_DemoPointer::tap(screen->errorView());
        mSteps->waitFor(QStringLiteral("the guide loading"), [this] {
            BTMachineGuideViewController *screen = guide();
            return screen && screen->waitingView() && screen->waitingView()->isVisible();
        }, [this] {
            mScreenshot(QStringLiteral("381-story-guide-loading.png"));
            showAlbums();
        });
    });
}

void QZ_StoryGuideDemo::showAlbums()
{
    // The held reply is let go before the server returns to normal. Neither answer is examined,
    // since the wait inside shows whether the albums came.
    mSteps->control(QStringLiteral("story release"), [this](const QStringList &) {
        mSteps->control(QStringLiteral("story normal"), [this](const QStringList &) {
            mSteps->waitFor(QStringLiteral("the guide's albums with their icons"), [this] {
                BTMachineGuideViewController *screen = guide();
                // Without the section check an empty table would pass at once, as the loops below
                // would find no icon to object to.
                if (!screen || screen->waitingView() || screen->numberOfSectionsInTableView() == 0)
                    return false;
                for (int section = 0; section < screen->numberOfSectionsInTableView(); ++section)
                    for (int row = 0; row < screen->numberOfRowsInSection(section); ++row) {
                        BTGuideListCell *cell = screen->cellAt(section, row);
                        // visibleRegion() is empty for a row scrolled out of view, so only icons
                        // on screen hold up the wait: with 12 rows and 5 in view, 5 icons must
                        // have loaded.
                        if (cell && cell->isVisible() && !cell->visibleRegion().isEmpty() && !cell->iconView()->isLoaded())
                            return false;
                    }
                return true;
            }, [this] {
                mSteps->later([this] {
                    mScreenshot(QStringLiteral("382-story-guide-albums.png"));
                    backHome();
                }, kFadeShotMsecs);
            });
        });
    });
}

void QZ_StoryGuideDemo::backHome()
{
    // If the guide has already gone there is nothing to tap, and the wait below is met at its
    // first check.
    if (BTMachineGuideViewController *screen = guide())
        QZ_DemoPointer::tap(screen->leftItemButton());
    mSteps->waitFor(QStringLiteral("the home tab"), [this] { return !guide(); }, [this] { mSteps->finish(); });
}
