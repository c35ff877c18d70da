/*
 * Walks the guide through its three states by switching the simulated story server between steps:
 * a garbage reply for the error view, a held reply for the loading view, then a normal one for the
 * albums. Each switch comes before the step that depends on it, and each shot waits until the
 * matching view is visible. The last step goes back and waits until the guide can no longer be
 * found.
 */
#include "QZ_StoryGuideDemo.h"

#include "BTGuideListCell.h"
#include "BTMachineGuideViewController.h"
#include "BTNetImageView.h"
#include "QZ_GuideTourSteps.h"
#include "QZ_ShortcutButton.h"

namespace {
constexpr int kFadeShotMsecs = 700; // the icons have faded in

using namespace QZ_GuideTourSteps;

// Every album row in sight shows its icon.
bool albumsWithIcons(QWidget *window)
{
    BTMachineGuideViewController *screen = guide(window);
    // A screen still waiting or without sections isn't ready. Without this test an empty list
    // would pass, because the loops below would find nothing to object to.
    if (!screen || screen->waitingView() || screen->numberOfSectionsInTableView() == 0)
        return false;
    for (int section = 0; section < screen->numberOfSectionsInTableView(); ++section)
        for (int row = 0; row < screen->numberOfRowsInSection(section); ++row) {
            // Rows without a cell, hidden rows and rows scrolled wholly out of view don't count:
            // with ten rows and six in sight, six icons must be loaded. A row showing even a strip
            // still counts.
            BTGuideListCell *cell = screen->cellAt(section, row);
            if (cell && cell->isVisible() && !cell->visibleRegion().isEmpty() && !cell->iconView()->isLoaded())
                return false;
        }
    return true;
}
} // namespace

QZ_DemoTour QZ_StoryGuideDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("story guide"))
        .require(QStringLiteral("the story panel with the habit guide"),
                 [window] { return guideButton(window) && guideButton(window)->isVisible(); })
        .control(QStringLiteral("story garbage"))
        .tap(QStringLiteral("the habit guide on the story panel"), [window] { return guideButton(window); })
        .waitFor(QStringLiteral("the guide's error view"),
                 [window] {
                     BTMachineGuideViewController *screen = guide(window);
                     return screen && screen->errorView() && screen->errorView()->isVisible();
                 })
        .shoot(QStringLiteral("380-story-guide-error.png"))
        .control(QStringLiteral("story hold"))
        .tap(QStringLiteral("the error view"),
             [window]() -> QWidget * {
                 // The tap on the error view asks for the list again. The server is already
                 // holding its replies by then, which keeps the loading view up.
                 BTMachineGuideViewController *screen = guide(window);
                 return screen ? screen->errorView() : nullptr;
             })
        .waitFor(QStringLiteral("the guide loading"),
                 [window] {
                     // The reply is released after this wait and its shot, so the loading view
                     // can't vanish before it is captured.
                     BTMachineGuideViewController *screen = guide(window);
                     return screen && screen->waitingView() && screen->waitingView()->isVisible();
                 })
        .shoot(QStringLiteral("381-story-guide-loading.png"))
        .control(QStringLiteral("story release"))
        .control(QStringLiteral("story normal"))
        .waitFor(QStringLiteral("the guide's albums with their icons"), [window] { return albumsWithIcons(window); })
        .pause(kFadeShotMsecs)
        .shoot(QStringLiteral("382-story-guide-albums.png"))
        .tap(QStringLiteral("the guide's back button"),
             [window]() -> QWidget * {
                 BTMachineGuideViewController *screen = guide(window);
                 return screen ? screen->leftItemButton() : nullptr;
             })
        .waitFor(QStringLiteral("the home tab"), [window] { return !guide(window); });
}
