/*
 * Builds one chain of steps that opens the message list from the home grid, strokes it to its end,
 * pulls past that end for a second page, then goes back home and on to the usage chart and the
 * records behind its last bar. Each lambda looks its screen up again through the navigation
 * controller when its step runs, so no screen pointer is kept between steps. The steps depend on
 * their order: the list must be at its end and its messages counted before the pull, since the
 * wait after it compares against that count.
 */
#include "QZ_SecondFamilyUsageDemo.h"

#include "QZ_Demo.h"
#include "QZ_NavigationController.h"
#include "QZ_RX27DayRecordViewController.h"
#include "QZ_RX27MsgViewController.h"
#include "QZ_RX27OperateLogViewController.h"
#include "QZ_RX27PullUpList.h"
#include "QZ_SecondFamilyDemoHome.h"

#include <QPushButton>
#include <QScrollBar>
#include <memory>

namespace Home = QZ_SecondFamilyDemoHome;

namespace {
constexpr int kMessagesTag = 2203;
constexpr int kUsageTag = 2206;
// Travel of the pull in points. The drag uses it as a negative y, so the finger moves up.
constexpr int kPullPoints = 120;
// The finger stays still at a stroke's end this long before it lifts (the list follows it frame
// by frame); after the let-go the glide and overshoot settle within kUsageStrokeRestMsecs.
constexpr int kUsageHoldMsecs = 300;
constexpr int kUsageStrokeRestMsecs = 900;
// Upper bound on the strokes, so a list whose end keeps moving away can't hold the tour here
// forever.
constexpr int kUsageMaxStrokes = 20;

QZ_RX27MsgViewController *messages(QWidget *window)
{
    return QZ_Demo::topOf<QZ_RX27MsgViewController>(Home::navigation(window));
}

QWidget *messageList(QWidget *window)
{
    // Null while another screen is on top, so a step that drags the list must allow for a missing
    // target.
    return messages(window) ? messages(window)->mMsgTableview() : nullptr;
}

// Strokes inside the list, each left to come to rest, until its end is in view.
QZ_DemoTour strokesToUsageEnd(QWidget *window, int strokesLeft)
{
    // The step's lambda reads the scroll position when its turn comes and plans one stroke at
    // most, then appends this function again with one stroke fewer. The decision is thus made
    // afresh after each glide has settled.
    return QZ_DemoTour(QStringLiteral("to the list's end")).then(QStringLiteral("the list's end in view"), [window, strokesLeft] {
        QZ_DemoTour steps(QStringLiteral("to the list's end"));
        QZ_RX27MsgViewController *screen = messages(window);
        // With no message screen on top, a condition that is always false stands in for the
        // stroke, so the tour reports the missing list instead of carrying on.
        if (!screen)
            return steps.require(QStringLiteral("the message list shown"), [] { return false; });
        QZ_RX27PullUpList *list = screen->mMsgTableview();
        const QScrollBar *bar = list->verticalScrollBar();
        // Running out of strokes ends the chain as quietly as reaching the end does; nothing here
        // tells the two apart.
        if (strokesLeft == 0 || bar->value() >= bar->maximum())
            return steps;
        // A stroke covers a third of the list's height or what is left to scroll, whichever is
        // less. With a height of 600 and 90 left it is min(200, 90) = 90, so the finger's own
        // travel doesn't pull past the end, which would ask for the next page too early.
        return steps
            .dragAndHold(QStringLiteral("a stroke up the list"), [window] { return messageList(window); },
                         QPoint(0, -qMin(list->height() / 3, bar->maximum() - bar->value())), kUsageHoldMsecs)
            .pause(kUsageStrokeRestMsecs)
            .append(strokesToUsageEnd(window, strokesLeft - 1));
    });
}
} // namespace

QZ_DemoTour QZ_SecondFamilyUsageDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // Shared by the step that writes the count and the wait that reads it. Both lambdas run after
    // this function has returned, so a local variable would be gone by then.
    const auto firstPage = std::make_shared<qsizetype>(0);
    return QZ_DemoTour(QStringLiteral("second-family messages and usage"))
        .require(QStringLiteral("a home tab"), [window] { return Home::home(window) && Home::navigation(window); })
        .append(Home::showHomeTabSteps(window))
        .append(Home::tapAdministeredGrid(window, kMessagesTag, QStringLiteral("the messages button")))
        .waitFor(QStringLiteral("the first page of messages"),
                 [window] {
                     QZ_RX27MsgViewController *list = messages(window);
                     return list && list->mMsgArray().size() > 0 && !list->mHttpHandler();
                 })
        .shoot(QStringLiteral("300-rx27-messages.png"))
        .append(strokesToUsageEnd(window, kUsageMaxStrokes))
        .act(QStringLiteral("the first page counted"),
             [window, firstPage] { *firstPage = messages(window) ? messages(window)->mMsgArray().size() : 0; })
        // The let-go past the end asks for the next page.
        .dragAndHold(QStringLiteral("a pull up past the list's end"), [window] { return messageList(window); },
                     QPoint(0, -kPullPoints), kUsageHoldMsecs)
        .waitFor(QStringLiteral("the second page of messages"),
                 [window, firstPage] {
                     // More rows than before the pull and no request still held: with 20 counted,
                     // 20 is not enough and 21 is.
                     QZ_RX27MsgViewController *list = messages(window);
                     return list && list->mMsgArray().size() > *firstPage && !list->mHttpHandler();
                 })
        .shoot(QStringLiteral("301-rx27-messages-second-page.png"))
        .append(Home::backToHomeRoot(window))
        .append(Home::tapGridSteps(window, kUsageTag, QStringLiteral("the usage button")))
        .waitFor(QStringLiteral("the week's usage"),
                 [window] {
                     auto *week = QZ_Demo::topOf<QZ_RX27OperateLogViewController>(Home::navigation(window));
                     return week && !week->mCircleArr().isEmpty() && week->mCircleArr().first()->isVisible();
                 })
        .shoot(QStringLiteral("302-rx27-usage-week.png"))
        .tap(QStringLiteral("today's bar"),
             [window]() -> QWidget * {
                 // Today's bar is the last button of the array; an empty array gives no target.
                 auto *week = QZ_Demo::topOf<QZ_RX27OperateLogViewController>(Home::navigation(window));
                 return week && !week->mBtnArr().isEmpty() ? week->mBtnArr().last() : nullptr;
             })
        .waitFor(QStringLiteral("today's records"),
                 [window] {
                     auto *day = QZ_Demo::topOf<QZ_RX27DayRecordViewController>(Home::navigation(window));
                     return day && !day->mRecordArr().isEmpty();
                 })
        .shoot(QStringLiteral("303-rx27-usage-day.png"))
        .append(Home::backToHomeRoot(window));
}
