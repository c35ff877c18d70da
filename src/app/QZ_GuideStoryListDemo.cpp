/*
 * Tours the story list of two albums: one to play a story and switch to another, and a long one to
 * scroll to its end and load the next page. start asks the story service for the guide and picks
 * both albums from the reply. push then opens each as a screen on the home tab's stack, with back
 * between the two so that only one list is visible at a time. Playback is judged from the audio
 * state of the row cells, and a wait that runs out stops the tour with its reason.
 */
#include "QZ_GuideStoryListDemo.h"

#include "BTGVMatchPlayer.h"
#include "BTGetGuideListAction.h"
#include "BTMachineCGCell.h"
#include "BTMachineGuideCGViewController.h"
#include "BTStoryServices.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_OnDemandStreamAudio.h"
#include "QZ_RecycledRowList.h"
#include "QZ_RecordingPcmOutput.h"
#include "QZ_ScreenFactoryTable.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int kFirstRow = 1;  // two stories with long audio, one after the other
constexpr int kSecondRow = 2;
constexpr int kPlayAttempts = 80;

// The sound library's decoder, and an output that plays in real time on no device: the demo
// machine has no speaker, and the story is heard on the toy anyway.
class DemoStreamAudio : public QZ_StreamAudioBackend {
public:
    std::unique_ptr<QZ_Mp3StreamDecoder> createDecoder() override { return QZ_OnDemandStreamAudio::instance().createDecoder(); }
    std::unique_ptr<QZ_PcmStreamOutput> createOutput() override { return std::make_unique<QZ_RecordingPcmOutput>(); }
};

DemoStreamAudio &demoAudio()
{
    // The players are given the address of this object, so it is a static that lasts until the
    // program ends.
    static DemoStreamAudio audio;
    return audio;
}
} // namespace

QZ_GuideStoryListDemo::QZ_GuideStoryListDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                             QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("guide story list"), std::move(done), this))
{
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

BTMachineGuideCGViewController *QZ_GuideStoryListDemo::screen() const
{
    auto *list = mWindow ? mWindow->findChild<BTMachineGuideCGViewController *>() : nullptr;
    // A list that exists but is hidden counts as none; back relies on this to see that the list
    // has been left.
    return list && list->isVisible() ? list : nullptr;
}

int QZ_GuideStoryListDemo::rowState(int row) const
{
    BTMachineGuideCGViewController *list = screen();
    BTMachineCGCell *cell = list ? list->cellAt(row) : nullptr;
    // -1 stands for no visible list or no cell for the row, so callers can compare the state
    // without looking for the cell first.
    return cell ? cell->audioState() : -1;
}

void QZ_GuideStoryListDemo::tapRow(int row)
{
    BTMachineGuideCGViewController *list = screen();
    BTMachineCGCell *cell = list ? list->cellAt(row) : nullptr;
    // The click goes to the window at the cell's centre, mapped into the window's coordinates. A
    // row without a cell is not clicked, and the caller finds out from the row's state.
    if (cell)
        QZ_DemoPointer::click(mWindow, cell->mapTo(mWindow, cell->rect().center()));
}

bool QZ_GuideStoryListDemo::push(const BTGuideAlbumData &album)
{
    QZ_MainViewController *home = mWindow ? mWindow->findChild<QZ_MainViewController *>() : nullptr;
    QZ_NavigationController *stack = home ? home->navigationController() : nullptr;
    QZ_BaseViewController *list = QZ_ScreenFactoryTable::shared().createNamedScreen(
        BTMachineGuideCGViewController::kScreenName,
        {{BTMachineGuideCGViewController::kGuideDataArgument, QVariant::fromValue(album)}});
    if (!stack || !list) {
        // The new screen belongs to nobody until it is pushed, so it is deleted here when there is
        // no stack to take it; deleting a null one does nothing. The tour is already finished when
        // false is returned, so callers only need to stop.
        delete list;
        mSteps->finish(QStringLiteral("no home stack or no story list screen"));
        return false;
    }
    stack->pushViewController(list);
    return true;
}

// The album comes from the story service, as the guide screen gets it.
void QZ_GuideStoryListDemo::start()
{
    auto *delegate = new BTBaseActionDelegate(this);
    mGuideAction = new BTGetGuideListAction(0, 0, this);
    mGuideAction->setActionDelegate(delegate);
    delegate->onActionWithData = [this](BTBaseAction *, const BTActionData &data) {
        // get_if gives null when the reply holds another type. No album is then chosen and the
        // check below stops the tour.
        const auto *guide = std::get_if<std::shared_ptr<BTGuideListInfo>>(&data);
        BTGuideAlbumData album;
        if (guide && *guide) {
            for (const BTGuideGroup &group : (*guide)->result()) {
                // A uID of 0 means not chosen yet, so the first album of the first group that has
                // any is kept and later groups do not replace it.
                if (!group.isEmpty() && album.uID == 0)
                    album = group.first();
                // The long album is picked in the same way, as the first in any group with more
                // stories than kStoryListCount. It may be the same album as the one above.
                for (const BTGuideAlbumData &each : group)
                    if (each.uStoryCount > qint64(kStoryListCount) && mLongAlbum.uID == 0)
                        mLongAlbum = each;
            }
        }
        // This runs inside a callback of the action itself, so the deletion is put off until
        // control is back in the event loop.
        mGuideAction->deleteLater();
        if (album.uID == 0 || mLongAlbum.uID == 0) {
            mSteps->finish(QStringLiteral("the story service lists no album, or none of more than a page"));
            return;
        }
        if (push(album))
            openList();
    };
    delegate->onActionWithError = [this](BTBaseAction *, const BTServiceError &) {
        mSteps->finish(QStringLiteral("the story service's guide failed"));
    };
    // The request starts only after both callbacks are set, so neither a reply nor an error can
    // arrive unheard.
    mGuideAction->start();
}

void QZ_GuideStoryListDemo::openList()
{
    mSteps->waitFor(QStringLiteral("the album's stories"), [this] {
        BTMachineGuideCGViewController *list = screen();
        // More than 2 items means at least three, so rows 1 and 2, the ones tapped later, both
        // exist.
        return list && list->itemArray().size() > kSecondRow;
    }, [this] {
        // The factory is set before the first tap, so the player made for a tapped story already
        // uses the demo's output.
        screen()->mpm()->setPlayerFactory([] { return new BTGVMatchPlayer(nullptr, {}, &demoAudio()); });
        mScreenshot(QStringLiteral("390-guide-story-list.png"));
        playFirst();
    });
}

void QZ_GuideStoryListDemo::playFirst()
{
    tapRow(kFirstRow);
    // The state is read right after the click with no pause between, so the list must have put the
    // row into Waiting while it handled the tap. A tap that found no cell ends here too.
    if (rowState(kFirstRow) != BTGVMatchPlayerManager::Waiting) {
        mSteps->finish(QStringLiteral("the tapped story does not wait"));
        return;
    }
    // A waiting row shows the playing mark already, so the next picture is the one that counts.
    mSteps->setStepMsecs(QZ_DemoSteps::kPollMsecs);
    mSteps->waitFor(QStringLiteral("the first story playing"), [this] {
        return rowState(kFirstRow) == BTGVMatchPlayerManager::Playing;
    }, [this] {
        mScreenshot(QStringLiteral("392-guide-story-playing.png"));
        switchStory();
    }, kPlayAttempts);
}

void QZ_GuideStoryListDemo::switchStory()
{
    tapRow(kSecondRow);
    mSteps->waitFor(QStringLiteral("the second story playing, the first stopped"), [this] {
        // The first row must have stopped as well: the second one playing would not by itself show
        // that the sound has moved over.
        return rowState(kSecondRow) == BTGVMatchPlayerManager::Playing
               && rowState(kFirstRow) == BTGVMatchPlayerManager::Stopped;
    }, [this] {
        mScreenshot(QStringLiteral("393-guide-story-switched.png"));
        // The long album is pushed only after the first list has gone; otherwise screen() could
        // still find the old one.
        back([this] {
            if (push(mLongAlbum))
                openLongList();
        });
    }, kPlayAttempts);
}

void QZ_GuideStoryListDemo::back(std::function<void()> then)
{
    // If the list has already gone there is nothing to tap, and the wait below succeeds at its
    // first check.
    if (BTMachineGuideCGViewController *list = screen())
        QZ_DemoPointer::tap(list->backButton());
    mSteps->waitFor(QStringLiteral("back on the home tab"), [this] { return !screen(); }, std::move(then));
}

void QZ_GuideStoryListDemo::openLongList()
{
    mSteps->waitFor(QStringLiteral("the first page of a long album"), [this] {
        BTMachineGuideCGViewController *list = screen();
        // The footer is required along with the rows, as the tour goes on to pull the list past
        // its end for more.
        return list && !list->itemArray().isEmpty() && list->loadMoreFooterView();
    }, [this] { dragToTheEnd(kMaxStrokes); });
}

// Strokes of half the list, each left to come to rest, bring its end near, the header going up
// with the rows. A let-go at the end asks for the next page, so the strokes stay clear of it and
// the last one pulls past it, pictured before the let-go.
void QZ_GuideStoryListDemo::dragToTheEnd(int strokesLeft)
{
    BTMachineGuideCGViewController *list = screen();
    if (!list) {
        mSteps->finish(QStringLiteral("the long album's list went"));
        return;
    }
    QZ_RecycledRowList *table = list->tableView();
    QScrollBar *bar = table->verticalScrollBar();
    const int stroke = table->viewport()->height() / 2;
    const int toTheEnd = bar->maximum() - bar->value();
    // A full stroke is made only if more than kClearOfTheEnd is left after it. With a viewport 600
    // high a stroke is 300, so the list must be more than 300 + kClearOfTheEnd from its end. When
    // the strokes run out, the final pull is made from wherever the list stands.
    if (strokesLeft > 0 && toTheEnd > stroke + kClearOfTheEnd) {
        QZ_DemoPointer::dragAndHold(table->viewport(), QPoint(0, -stroke), kHoldMsecs, [this, strokesLeft] {
            // The distance is measured again only after this rest, since the list may still be
            // moving when the drag ends.
            QTimer::singleShot(kStrokeRestMsecs, this, [this, strokesLeft] { dragToTheEnd(strokesLeft - 1); });
        });
        return;
    }
    // The count is taken before the pull, so that a page arriving quickly still shows as growth.
    const qsizetype firstPage = list->itemArray().size();
    // The pull covers what is left plus a fifth of the viewport: with 200 to go and a height of
    // 600 it is 200 + 120 = 320, which is 120 past the end.
    QZ_DemoPointer::dragAndHold(table->viewport(), QPoint(0, -(toTheEnd + table->viewport()->height() / 5)), kHoldMsecs,
                                {}, [this] { mScreenshot(QStringLiteral("394-guide-story-list-end.png")); });
    mSteps->waitFor(QStringLiteral("the next page of stories"), [this, firstPage] {
        BTMachineGuideCGViewController *shown = screen();
        return shown && shown->itemArray().size() > firstPage;
    }, [this] { back([this] { mSteps->finish(); }); });
}
