#include "QZ_GuideStoryListDemo.h"

#include "BTBaseActionDelegate.h"
#include "BTGetGuideListAction.h"
#include "BTGuideAlbumData.h"
#include "BTMachineGuideCGViewController.h"
#include "BTStoryServices.h"
#include "QZ_Demo.h"
#include "QZ_GuideTourSteps.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ScreenFactoryTable.h"

#include <QPushButton>
#include <QScrollBar>

#include <memory>

namespace {
using namespace QZ_GuideTourSteps;

constexpr int kFirstRow = 1; // two stories with long audio, one after the other
constexpr int kSecondRow = 2;
constexpr int kStoryListPlayAttempts = 80;
// The finger rests at a stroke's end (the list follows it frame by frame); after the let-go the
// momentum and overshoot settle within kStoryListStrokeRestMsecs.
constexpr int kStoryListHoldMsecs = 300;
constexpr int kStoryListStrokeRestMsecs = 900;
constexpr int kStoryListMaxStrokes = 30;
// A stroke may carry the list a little further than the finger went.
constexpr int kClearOfTheEnd = 40;

// The guide's albums as the story service listed them: the first one, and the first of more than
// a page.
struct GuideStoryListTourState {
    bool answered = false;
    bool failed = false;
    BTGuideAlbumData album;
    BTGuideAlbumData longAlbum;
};

QZ_NavigationController *homeStack(QWidget *window)
{
    auto *home = window->findChild<QZ_MainViewController *>();
    return home ? home->navigationController() : nullptr;
}

// The album comes from the story service, as the guide screen gets it.
void askForTheGuide(QWidget *window, const std::shared_ptr<GuideStoryListTourState> &state)
{
    auto *action = new BTGetGuideListAction(0, 0, window);
    auto *delegate = new BTBaseActionDelegate(action);
    action->setActionDelegate(delegate);
    delegate->onActionWithData = [state](BTBaseAction *answered, const BTActionData &data) {
        const auto *guide = std::get_if<std::shared_ptr<BTGuideListInfo>>(&data);
        if (guide && *guide) {
            for (const BTGuideGroup &group : (*guide)->result()) {
                if (!group.isEmpty() && state->album.uID == 0)
                    state->album = group.first();
                for (const BTGuideAlbumData &each : group)
                    if (each.uStoryCount > qint64(kStoryListCount) && state->longAlbum.uID == 0)
                        state->longAlbum = each;
            }
        }
        state->answered = true;
        answered->deleteLater();
    };
    delegate->onActionWithError = [state](BTBaseAction *answered, const BTServiceError &) {
        state->answered = state->failed = true;
        answered->deleteLater();
    };
    action->start();
}

void push(QWidget *window, const BTGuideAlbumData &album)
{
    homeStack(window)->pushViewController(QZ_ScreenFactoryTable::shared().createNamedScreen(
        BTMachineGuideCGViewController::kScreenName,
        {{BTMachineGuideCGViewController::kGuideDataArgument, QVariant::fromValue(album)}}));
}

// Strokes of half the list, each left to come to rest, bring its end near, the header going up
// with the rows. A let-go at the end asks for the next page, so the strokes stay clear of it and
// the last one pulls past it, pictured before the let-go.
QZ_DemoTour towardTheEnd(const QZ_DemoStage &stage, int strokesLeft)
{
    QWidget *window = stage.window;
    QZ_DemoTour steps(QStringLiteral("toward the end"));
    BTMachineGuideCGViewController *list = storyList(window);
    if (!list)
        return steps.require(QStringLiteral("the long album's list"), [] { return false; });
    QZ_RecycledRowList *table = list->tableView();
    const auto viewport = [window]() -> QWidget * {
        BTMachineGuideCGViewController *shown = storyList(window);
        return shown ? shown->tableView()->viewport() : nullptr;
    };
    const int stroke = table->viewport()->height() / 2;
    const int toTheEnd = table->verticalScrollBar()->maximum() - table->verticalScrollBar()->value();
    if (strokesLeft > 0 && toTheEnd > stroke + kClearOfTheEnd)
        return steps.dragAndHold(QStringLiteral("a stroke of half the list"), viewport, QPoint(0, -stroke), kStoryListHoldMsecs)
            .then(QStringLiteral("the next stroke"), [stage, strokesLeft] { return towardTheEnd(stage, strokesLeft - 1); });
    const qsizetype firstPage = list->itemArray().size();
    return steps
        .dragAndHold(QStringLiteral("the last pull, past the end"), viewport,
                     QPoint(0, -(toTheEnd + table->viewport()->height() / 5)), kStoryListHoldMsecs,
                     [window, screenshot = stage.screenshot] {
                         QZ_Demo::answerWorldAlerts(window);
                         screenshot(QStringLiteral("394-guide-story-list-end.png"));
                     })
        .waitFor(QStringLiteral("the next page of stories"), [window, firstPage] {
            BTMachineGuideCGViewController *shown = storyList(window);
            return shown && shown->itemArray().size() > firstPage;
        });
}
} // namespace

QZ_DemoTour QZ_GuideStoryListDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    const auto state = std::make_shared<GuideStoryListTourState>();
    return QZ_DemoTour(QStringLiteral("guide story list"))
        .require(QStringLiteral("the home tab's stack"), [window] { return homeStack(window) != nullptr; })
        .act(QStringLiteral("ask the story service for the guide's albums"), [window, state] { askForTheGuide(window, state); })
        .waitFor(QStringLiteral("the story service's guide"), [state] { return state->answered; })
        .require(QStringLiteral("an album listed, and one of more than a page"),
                 [state] { return !state->failed && state->album.uID != 0 && state->longAlbum.uID != 0; })
        .act(QStringLiteral("open the first album's story list by name"), [window, state] { push(window, state->album); })
        .waitFor(QStringLiteral("the album's stories"),
                 [window] {
                     BTMachineGuideCGViewController *list = storyList(window);
                     return list && list->itemArray().size() > kSecondRow;
                 })
        .act(QStringLiteral("the stories played on the demo's silent output"),
             [window] { playOnSilentOutput(storyList(window)); })
        .shoot(QStringLiteral("390-guide-story-list.png"))
        // A waiting row shows the playing mark already, so the next picture is the one that counts.
        .settle(QZ_DemoTour::kPollMsecs)
        .append(tapStory(window, kFirstRow))
        .waitFor(QStringLiteral("the first story playing"),
                 [window] { return rowState(window, kFirstRow) == BTGVMatchPlayerManager::Playing; }, kStoryListPlayAttempts)
        .shoot(QStringLiteral("392-guide-story-playing.png"))
        .append(tapStory(window, kSecondRow))
        .waitFor(QStringLiteral("the second story playing, the first stopped"),
                 [window] {
                     return rowState(window, kSecondRow) == BTGVMatchPlayerManager::Playing
                            && rowState(window, kFirstRow) == BTGVMatchPlayerManager::Stopped;
                 },
                 kStoryListPlayAttempts)
        .shoot(QStringLiteral("393-guide-story-switched.png"))
        .append(backFromStoryList(window))
        .act(QStringLiteral("open the long album's story list by name"), [window, state] { push(window, state->longAlbum); })
        .waitFor(QStringLiteral("the first page of a long album"),
                 [window] {
                     BTMachineGuideCGViewController *list = storyList(window);
                     return list && !list->itemArray().isEmpty() && list->loadMoreFooterView();
                 })
        .settle(kStoryListStrokeRestMsecs)
        .then(QStringLiteral("the strokes toward the end"), [stage] { return towardTheEnd(stage, kStoryListMaxStrokes); })
        .append(backFromStoryList(window));
}
