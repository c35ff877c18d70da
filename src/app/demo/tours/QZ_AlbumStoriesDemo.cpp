/*
 * Opens an album from the habit guide, scrolls its story list and plays two stories from it, then
 * goes back to the home tab. Steps that depend on the layout, the stroke and the choice of
 * stories, are built only when the tour reaches them, from what the list then shows. The album's
 * id and the chosen rows pass between steps in one shared AlbumStoriesTourState. The silent output
 * has to be set before the first story is tapped, and the stroke must be over before rows are
 * chosen.
 */
#include "QZ_AlbumStoriesDemo.h"

#include "BTGVMatchPlayer.h"
#include "BTGuideListCell.h"
#include "BTLECentralManager.h"
#include "BTMachineCGCell.h"
#include "BTMachineGuideCGViewController.h"
#include "BTMachineGuideViewController.h"
#include "BTNetImageView.h"
#include "QZ_GuideTourSteps.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ShortcutButton.h"

#include <QScrollBar>

#include <memory>
#include <optional>

namespace {
using namespace QZ_GuideTourSteps;

// The first album's list is the guide story list tour's picture: the second of the first section.
constexpr int kAlbumSection = 0;
// Rows count from zero, so 1 is the second album of the section.
constexpr int kAlbumRow = 1;
// Every other story of an album carries a second, long resource, the one played: the rows 1, 3, 5…
constexpr int kLongStoryStep = 2;
constexpr int kAlbumPlayAttempts = 80;
// The finger rests at the stroke's end, so the list stops where it was let go.
constexpr int kAlbumHoldMsecs = 300;

// The album id is written when the album's row is tapped and read while its list loads. The rows
// are -1 until playedInSight() has chosen them from the scrolled list.
struct AlbumStoriesTourState {
    qint64 albumId = 0;
    int firstRow = -1;
    int secondRow = -1;
};

QWidget *viewportOf(BTMachineBaseTableViewController *screen)
{
    return screen && screen->tableView() ? screen->tableView()->viewport() : nullptr;
}

BTGuideListCell *albumCell(QWidget *window)
{
    // Null while the guide is not open or has no cell for this row yet, so the waiting step can
    // poll it safely from the start.
    BTMachineGuideViewController *screen = guide(window);
    return screen ? screen->cellAt(kAlbumSection, kAlbumRow) : nullptr;
}

// The album's list, its stories and its header's picture in.
bool albumListShown(QWidget *window, qint64 albumId)
{
    BTMachineGuideCGViewController *list = storyList(window);
    // The id keeps a list that shows another album from passing. Stories and header are tested as
    // well, since the screen can be up before its content has arrived.
    if (!list || list->curGuideData().uID != albumId || list->stories().isEmpty() || !list->headerView())
        return false;
    auto *picture = list->headerView()->findChild<BTNetImageView *>();
    // The picture is loaded separately from the stories, so the screenshot waits for it too.
    return picture && picture->isLoaded();
}

// The first row of a long story wholly in sight, or -1.
int firstLongStoryInSight(QWidget *window)
{
    BTMachineGuideCGViewController *list = storyList(window);
    QWidget *viewport = viewportOf(list);
    if (!viewport)
        return -1;
    // Starts at row 1 and moves on by two, so only rows with a long story are looked at. With six
    // stories these are 1, 3 and 5.
    for (int row = 1; row < list->stories().size(); row += kLongStoryStep) {
        BTMachineCGCell *cell = list->cellAt(row);
        // The cell's corner is mapped into the viewport, so the scroll position is taken into
        // account. In a viewport 500 high, a cell 80 high at y 460 reaches 540 and is passed over.
        // Rows without a cell are skipped.
        if (cell && viewport->rect().contains(QRect(cell->mapTo(viewport, QPoint()), cell->size())))
            return row;
    }
    return -1;
}

QZ_DemoTour strokeUp(QWidget *window)
{
    QWidget *viewport = viewportOf(storyList(window));
    QZ_DemoTour steps(QStringLiteral("stroke"));
    // Without a list there is no height to measure the stroke by. The returned tour then holds one
    // requirement that fails and names the album's list, in place of a stroke.
    if (!viewport)
        return steps.require(QStringLiteral("the album's list"), [] { return false; });
    // The length comes from the viewport as it is now: a height of 600 gives a move of -300.
    // Negative is upward, which makes the scroll bar's value grow, and a later step waits for just
    // that.
    return steps.dragAndHold(QStringLiteral("a stroke of half the list up"), [window] { return viewportOf(storyList(window)); },
                             QPoint(0, -viewport->height() / 2), kAlbumHoldMsecs);
}

bool paused(QWidget *window, int row)
{
    BTMachineGuideCGViewController *list = storyList(window);
    BTGVMatchPlayer *player = list ? list->mpm()->matchPlayer() : nullptr;
    // A paused story's row reads Stopped, the same as one that was never played. Only together
    // with the player's own paused state does this tell that the story was paused.
    return player && player->isPaused() && rowState(window, row) == BTGVMatchPlayerManager::Stopped;
}

// Two long stories in sight after the stroke, tapped one after the other, the second once more.
QZ_DemoTour playedInSight(QWidget *window, const std::shared_ptr<AlbumStoriesTourState> &state)
{
    QZ_DemoTour steps(QStringLiteral("stories in sight"));
    state->firstRow = firstLongStoryInSight(window);
    // The next long story is two rows further on, so a first row of 3 gives 5. If none was found,
    // firstRow is -1 and this would be 1; the test of firstRow below keeps that row from being
    // used.
    state->secondRow = state->firstRow + kLongStoryStep;
    BTMachineGuideCGViewController *list = storyList(window);
    BTMachineCGCell *second = list && state->firstRow >= 0 ? list->cellAt(state->secondRow) : nullptr;
    QWidget *viewport = viewportOf(list);
    // The order of the tests matters. A second cell exists only if a first row was found, which
    // needs a viewport, so the viewport is not dereferenced when it is null. The second story must
    // also be wholly in sight, as its row is tapped without another stroke.
    if (!second || !viewport->rect().contains(QRect(second->mapTo(viewport, QPoint()), second->size())))
        return steps.require(QStringLiteral("two long stories in sight"), [] { return false; });
    // The rows are copied into plain constants, so the step lambdas keep them by value and do not
    // need the shared state.
    const int first = state->firstRow;
    const int next = state->secondRow;
    return steps.append(tapStory(window, first))
        .waitFor(QStringLiteral("the story playing on the toy"),
                 [window, first] { return rowState(window, first) == BTGVMatchPlayerManager::Playing; }, kAlbumPlayAttempts)
        .shoot(QStringLiteral("397-album-story-playing.png"))
        .append(tapStory(window, next))
        .waitFor(QStringLiteral("the next story playing, the first resting"),
                 [window, first, next] {
                     // Both rows are tested, because the switch is complete only when the old row
                     // has gone back to rest. The new one playing would not show that.
                     return rowState(window, next) == BTGVMatchPlayerManager::Playing
                            && rowState(window, first) == BTGVMatchPlayerManager::Stopped;
                 },
                 kAlbumPlayAttempts)
        .shoot(QStringLiteral("398-album-story-switched.png"))
        .append(tapStory(window, next))
        .waitFor(QStringLiteral("the story paused, its row resting"), [window, next] { return paused(window, next); });
}
} // namespace

QZ_DemoTour QZ_AlbumStoriesDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    const auto state = std::make_shared<AlbumStoriesTourState>();
    return QZ_DemoTour(QStringLiteral("album stories"))
        .require(QStringLiteral("the story panel with the habit guide, the toy linked as the phone's speaker"),
                 [window] {
                     return guideButton(window) && guideButton(window)->isVisible()
                            && BTLECentralManager::shared()->isConnectBTCanPlay();
                 })
        .tap(QStringLiteral("the habit guide on the story panel"), [window] { return guideButton(window); })
        .waitFor(QStringLiteral("the guide's album"),
                 [window] {
                     // The icon must be loaded before the row is tapped. The cell is looked up at
                     // each poll and may be null until the guide has its rows.
                     BTGuideListCell *cell = albumCell(window);
                     return cell && cell->iconView()->isLoaded();
                 })
        .tapAt(QStringLiteral("the album's row"), [window] { return viewportOf(guide(window)); },
               [window, state](QWidget *viewport) -> std::optional<QPoint> {
                   BTGuideListCell *cell = albumCell(window);
                   if (!cell)
                       return std::nullopt;
                   // Finding the tap point also notes which album is tapped, so the next step can
                   // tell this album's list from another. The id is taken from the same cell that
                   // gives the point.
                   state->albumId = cell->curGuideData().uID;
                   // The tap goes to the viewport, so the centre of the cell is given in the
                   // viewport's coordinates. A cell at y 100 that is 80 high is tapped about 140
                   // from the top.
                   return cell->mapTo(viewport, cell->rect().center());
               })
        .waitFor(QStringLiteral("the album's stories under its header"),
                 [window, state] { return albumListShown(window, state->albumId); })
        .act(QStringLiteral("the stories played on the demo's silent output"),
             [window] { playOnSilentOutput(storyList(window)); })
        .shoot(QStringLiteral("395-album-story-list.png"))
        .then(QStringLiteral("a stroke of half the list up"), [window] { return strokeUp(window); })
        .waitFor(QStringLiteral("the list moved up"),
                 [window] {
                     BTMachineGuideCGViewController *list = storyList(window);
                     // Any value above zero shows that the stroke moved the list. How far it went
                     // is left open, because the stories are chosen from what is in sight
                     // afterwards.
                     return list && list->tableView()->verticalScrollBar()->value() > 0;
                 })
        .shoot(QStringLiteral("396-album-story-list-scrolled.png"))
        .then(QStringLiteral("the stories in sight played"), [window, state] { return playedInSight(window, state); })
        .append(backFromStoryList(window))
        .waitFor(QStringLiteral("the guide again"), [window] { return guide(window) != nullptr; })
        .tap(QStringLiteral("the guide's back button"),
             [window]() -> QWidget * {
                 BTMachineGuideViewController *screen = guide(window);
                 return screen ? screen->leftItemButton() : nullptr;
             })
        .waitFor(QStringLiteral("the home tab"), [window] { return !guide(window); });
}
