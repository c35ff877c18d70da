/*
 * Shows the administered device's messages with a second page loaded by pulling, then its usage
 * for the week and for one day. Control runs through QZ_DemoSteps: a tap or pull is followed by a
 * polled condition whose continuation starts the next part. Scrolling the messages is the
 * exception, as it repeats itself through a timer until the list's end is reached or the strokes
 * run out. The message screen must be left before the usage button can be tapped on the grid. The
 * stack is cut back to its root at the end.
 */
#include "QZ_SecondFamilyUsageDemo.h"

#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_SecondFamilyDemoHome.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_RX27DayRecordViewController.h"
#include "QZ_RX27MsgViewController.h"
#include "QZ_RX27OperateLogViewController.h"
#include "QZ_RX27PullUpList.h"
#include "QZ_RX27ShortcutView.h"
#include "QZ_ShortcutButton.h"

#include <QList>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace Home = QZ_SecondFamilyDemoHome;

namespace {
constexpr int kMessagesTag = 2203;
constexpr int kUsageTag = 2206;
// Length of the final pull past the list's end, separate from the strokes that only scroll.
constexpr int kPullPoints = 120;
} // namespace

QZ_SecondFamilyUsageDemo::QZ_SecondFamilyUsageDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                                   QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("second-family messages and usage"), std::move(done), this))
{
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

void QZ_SecondFamilyUsageDemo::start()
{
    if (!Home::home(mWindow) || !Home::navigation(mWindow)) {
        mSteps->finish(QStringLiteral("no home tab"));
        return;
    }
    Home::showHomeTab(mWindow);
    mSteps->waitFor(QStringLiteral("the administered device's page"), [this] { return Home::selectAdministeredDevice(mWindow); }, [this] {
        Home::tapGridWhenInSight(mSteps, mWindow, kMessagesTag, [this] {
            mSteps->waitFor(
                QStringLiteral("the first page of messages"),
                [this] {
                    auto *list = QZ_Demo::topOf<QZ_RX27MsgViewController>(Home::navigation(mWindow));
                    // Requires rows as well as no request handler, so neither an empty list nor
                    // one still loading is photographed.
                    return list && list->mMsgArray().size() > 0 && !list->mHttpHandler();
                },
                [this] {
                    mScreenshot(QStringLiteral("300-rx27-messages.png"));
                    pullForTheSecondPage(kMaxStrokes);
                });
        });
    });
}

// Calls itself with one stroke fewer after each scroll, which bounds the scrolling. The screen is
// looked up anew each time, because it may have gone during the pause.
void QZ_SecondFamilyUsageDemo::pullForTheSecondPage(int strokesLeft)
{
    auto *screen = QZ_Demo::topOf<QZ_RX27MsgViewController>(Home::navigation(mWindow));
    if (!screen) {
        mSteps->finish(QStringLiteral("the message list went"));
        return;
    }
    QZ_RX27PullUpList *list = screen->mMsgTableview();
    QScrollBar *bar = list->verticalScrollBar();
    if (strokesLeft > 0 && bar->value() < bar->maximum()) {
        // A stroke covers a third of the list's height or what is left, whichever is less. With a
        // height of 600 and 500 left to scroll, and the list following the finger exactly, the
        // strokes are 200, 200 and 100. The offset is negative because the finger moves up.
        QZ_DemoPointer::dragAndHold(list, QPoint(0, -qMin(list->height() / 3, bar->maximum() - bar->value())), kHoldMsecs,
                                    [this, strokesLeft] {
                                        // The pause lets the list come to rest, so that the next
                                        // round reads a settled scroll position. Passing this as
                                        // the context cancels the call if the tour is destroyed
                                        // first.
                                        QTimer::singleShot(kStrokeRestMsecs, this,
                                                           [this, strokesLeft] { pullForTheSecondPage(strokesLeft - 1); });
                                    });
        return;
    }
    // Taken before the pull, so that the second page shows as growth: with 20 messages now, the
    // wait needs more than 20.
    const int firstPage = screen->mMsgArray().size();
    QZ_DemoPointer::dragAndHold(list, QPoint(0, -kPullPoints), kHoldMsecs, {});
    mSteps->waitFor(
        QStringLiteral("the second page of messages"),
        [screen, firstPage] { return screen->mMsgArray().size() > firstPage && !screen->mHttpHandler(); },
        [this, screen] {
            mScreenshot(QStringLiteral("301-rx27-messages-second-page.png"));
            // Leaves the message screen by its own back action; openUsage then waits until the
            // stack has really come down to its root.
            screen->naviBackBtnAction();
            openUsage();
        });
}

void QZ_SecondFamilyUsageDemo::openUsage()
{
    mSteps->waitFor(QStringLiteral("back on the home tab"), [this] { return Home::navigation(mWindow)->viewControllers().size() == 1; }, [this] {
        Home::tapGridWhenInSight(mSteps, mWindow, kUsageTag, [this] {
            mSteps->waitFor(
                QStringLiteral("the week's usage"),
                [this] {
                    auto *week = QZ_Demo::topOf<QZ_RX27OperateLogViewController>(Home::navigation(mWindow));
                    // The chart is judged by its first circle being visible; circles that exist
                    // but are not yet shown do not count.
                    return week && !week->mCircleArr().isEmpty() && week->mCircleArr().first()->isVisible();
                },
                [this] {
                    mScreenshot(QStringLiteral("302-rx27-usage-week.png"));
                    openToday();
                });
        });
    });
}

void QZ_SecondFamilyUsageDemo::openToday()
{
    auto *week = QZ_Demo::topOf<QZ_RX27OperateLogViewController>(Home::navigation(mWindow));
    // The last button of the week stands for today, as the wait that follows expects that day's
    // records.
    QZ_DemoPointer::tap(week->mBtnArr().last());
    mSteps->waitFor(
        QStringLiteral("today's records"),
        [this] {
            auto *day = QZ_Demo::topOf<QZ_RX27DayRecordViewController>(Home::navigation(mWindow));
            // An empty day keeps the tour waiting, so the demo world must hold at least one record
            // for the day opened.
            return day && !day->mRecordArr().isEmpty();
        },
        [this] {
            mScreenshot(QStringLiteral("303-rx27-usage-day.png"));
            // Drops the week and day screens together, so that the next tour finds the home tab at
            // its root.
            Home::navigation(mWindow)->setViewControllers({Home::navigation(mWindow)->viewControllers().first()});
            mSteps->finish();
        });
}
