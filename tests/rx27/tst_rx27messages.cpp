#include "AppDelegate.h"
#include "DevServerSecondFamilyControl.h"
#include "QZTest.h"
#include "QZ_PushService.h"
#include "QZ_RX27MessageList.h"
#include "QZ_RX27MsgTableViewCell.h"
#include "QZ_RX27MsgViewController.h"
#include "QZ_RX27PullUpList.h"
#include "QZ_RX27Screens.h"
#include "QZ_Timing.h"
#include "RX27PhoneWindow.h"
#include "RX27ServiceWorld.h"
#include "WindowInput.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScroller>
#include <limits>

namespace {
// The demo world's device the guardian administers; its 65 messages are paged.
const QString kMessagesDevice = QStringLiteral("868000000000017");
const QString kOtherDevice = QStringLiteral("868000000000025");

QByteArray page(const QJsonArray &list)
{
    return QJsonDocument(QJsonObject{{"error", 0}, {"msg", ""}, {"list", list}}).toJson(QJsonDocument::Compact);
}

QJsonObject message(const QJsonValue &id, const QJsonValue &startTime, const QString &text = QString())
{
    return {{"id", id}, {"startTime", startTime}, {"lastUpdatedTime", "2026-12-01 08:00:00"}, {"message", text}};
}
} // namespace

// The message list in a phone window, opened by name as the home tab opens it, against the
// simulated service: paging by pulls on the list (drags and wheels through the window), merging,
// order, the row texts and the unbinding push.
class TstRX27Messages : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    RX27PhoneWindow phone;
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();

    QZ_RX27MsgViewController *open(const QString &imei = kMessagesDevice, bool wait = true)
    {
        return phone.push<QZ_RX27MsgViewController>("QZ_RX27MsgViewController", RX27PhoneWindow::deviceRecord(world, imei),
                                                    wait);
    }

    QList<QPair<int, int>> requestedPages() const
    {
        QList<QPair<int, int>> pages;
        for (const auto &in : world.service.received()) {
            if (in.opt == 10)
                pages << qMakePair(in.info.value("firstResult").toInt(-1), in.info.value("maxResults").toInt(-1));
        }
        return pages;
    }

    // The row's cell, scrolled into sight.
    static QZ_RX27MsgTableViewCell *row(QZ_RX27MsgViewController *screen, int row)
    {
        screen->mMsgTableview()->scrollToRow(row);
        return qobject_cast<QZ_RX27MsgTableViewCell *>(screen->mMsgTableview()->cellForRow(row));
    }

    static QStringList shownTexts(QZ_RX27MsgViewController *screen)
    {
        QStringList texts;
        for (int at = 0; at < screen->mMsgTableview()->rowCount(); ++at)
            texts << row(screen, at)->mContentLabel()->text();
        return texts;
    }

    static int maxOffset(QZ_RX27PullUpList *list) { return list->verticalScrollBar()->maximum(); }

    // Lets a glide or a settling back after a drag run to its end.
    static bool waitUntilAtRest(QZ_RX27PullUpList *list)
    {
        const QScroller *scroller = QScroller::scroller(list->viewport());
        return QTest::qWaitFor([scroller] {
            QZ_Timing::advance(50);
            return scroller->state() == QScroller::Inactive;
        }, QZTest::kEventMsecs);
    }

    // Where the top of the visible area stands over the content: past the end by the pull.
    static int shownOffset(QZ_RX27PullUpList *list) { return list->verticalScrollBar()->value() - list->viewport()->y(); }

    // A finger (or the mouse) pressed at the point and moved up by the points, held there until
    // the list, which follows it frame by frame, shows the whole move (past its end as far as the
    // list gives: a fifth of its view).
    static QPointingDevice *touchScreen()
    {
        static QPointingDevice *device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        return device;
    }

    static bool hold(QZ_RX27PullUpList *list, QPoint from, int up, bool finger)
    {
        QWindow *window = list->window()->windowHandle();
        const QPoint start = WindowInput::pointOver(list, from);
        const int expected = qMin(shownOffset(list) + up, maxOffset(list) + list->viewport()->height() / 5);
        if (finger)
            QTest::touchEvent(window, touchScreen()).press(0, start, window);
        else
            QTest::mousePress(window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = start - QPoint(0, up * step / 8);
            if (finger)
                QTest::touchEvent(window, touchScreen()).move(0, at, window);
            else
                QTest::mouseMove(window, at);
        }
        // A frame at a time on the animation clock, which the tests move.
        return QTest::qWaitFor([&] {
            QZ_Timing::advance(16);
            return shownOffset(list) == expected;
        }, QZTest::kEventMsecs);
    }

    static void letGo(QZ_RX27PullUpList *list, QPoint from, int up, bool finger)
    {
        QWindow *window = list->window()->windowHandle();
        const QPoint end = WindowInput::pointOver(list, from) - QPoint(0, up);
        if (finger)
            QTest::touchEvent(window, touchScreen()).release(0, end, window);
        else
            QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    }

    static void stroke(QZ_RX27PullUpList *list, int up, bool finger = false)
    {
        const QPoint from(list->width() / 2, list->height() - 40);
        QVERIFY(hold(list, from, up, finger));
        letGo(list, from, up, finger);
        QVERIFY(waitUntilAtRest(list));
    }

    // Drags the list up in strokes of at most 300 points until its end is in view, without pulling.
    static void dragToEnd(QZ_RX27PullUpList *list)
    {
        for (int guard = 0; guard < 20 && list->verticalScrollBar()->value() < maxOffset(list); ++guard)
            stroke(list, qMin(300, maxOffset(list) - list->verticalScrollBar()->value()));
    }

    // A pull past the end by the points, by a drag of the mouse.
    static void pullUp(QZ_RX27PullUpList *list, int points)
    {
        dragToEnd(list);
        stroke(list, points);
    }

    // A pull for the next page; true once its reply (or failure) came.
    bool pullAndWait(QZ_RX27MsgViewController *screen)
    {
        const qsizetype asked = requestedPages().size();
        pullUp(screen->mMsgTableview(), 120);
        // A reply may already have come while the pull ran: its busy view then only waits for
        // its deferred delete.
        const bool ended = !screen->mHttpHandler() || RX27PhoneWindow::waitForSlot(screen);
        RX27PhoneWindow::settle();
        return ended && requestedPages().size() == asked + 1;
    }

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    void init()
    {
        world.setUp();
        RX27ServiceWorld::logIn();
        QZ_RX27Screens::registerScreens();
        phone.open();
    }
    void cleanup()
    {
        phone.close();
        world.tearDown();
    }

    void pagesFollowEachOtherNewestFirstWithoutRepeats()
    {
        QZ_RX27MsgViewController *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("消息列表"));
        QCOMPARE(screen->hintLabel()->text(), QStringLiteral("上拉刷新"));
        // The hint is a bar of its own under the list, with room for its line of text.
        QCOMPARE(screen->mMsgTableview()->geometry().bottom() + 1, screen->hintLabel()->y());
        QCOMPARE(screen->hintLabel()->geometry().bottom() + 1, screen->height());
        QVERIFY(screen->hintLabel()->height() > QFontMetrics(screen->hintLabel()->font()).height());
        const auto &first = world.service.received().first();
        QCOMPARE(first.problem, QString());
        QCOMPARE(first.info.value("imei").toString(), kMessagesDevice);
        QCOMPARE(first.info.value("relationshipId").toString(), RX27ServiceWorld::kGuardianUid);
        QCOMPARE(screen->mMsgArray().size(), 20);
        QVERIFY(pullAndWait(screen));
        QVERIFY(pullAndWait(screen));
        QCOMPARE(requestedPages(), (QList<QPair<int, int>>{{0, 20}, {20, 40}, {40, 60}}));
        // The world's pages repeat the last message of the page before.
        QCOMPARE(screen->mMsgArray().size(), 60);
        QZ_RX27PullUpList *list = screen->mMsgTableview();
        QCOMPARE(list->rowCount(), 60);
        double previous = std::numeric_limits<double>::infinity();
        for (int at = 0; at < screen->mMsgArray().size(); ++at) {
            const double time = *screen->mMsgArray().at(at).startTime;
            QVERIFY2(time <= previous, qPrintable(QStringLiteral("row %1").arg(at)));
            previous = time;
            QCOMPARE(row(screen, at)->mContentLabel()->text(), screen->mMsgArray().at(at).message);
            QCOMPARE(row(screen, at)->height(), QZ_RX27MsgTableViewCell::kHeight);
        }
        // Three pages are drawn by no more rows than a screenful.
        QVERIFY2(list->cellCount() <= list->height() / QZ_RX27MsgTableViewCell::kHeight + 2,
                 qPrintable(QString::number(list->cellCount())));
    }

    // While pulled past its end the list shows the load-more footer under its last row, and while
    // the next page is on its way the footer stays in sight, saying it is loading.
    void theFooterShowsWhilePulledAndWhileLoading_data()
    {
        QTest::addColumn<bool>("finger");
        QTest::newRow("mouse") << false;
        QTest::newRow("finger") << true;
    }
    void theFooterShowsWhilePulledAndWhileLoading()
    {
        QFETCH(bool, finger);
        QZ_RX27MsgViewController *screen = open();
        QZ_RX27PullUpList *list = screen->mMsgTableview();
        QLabel *footer = list->footer();
        QVERIFY(!footer->isVisible());
        dragToEnd(list);
        const QPoint from(list->width() / 2, list->height() - 40);
        QVERIFY(hold(list, from, 80, finger));
        // The rows went up with the finger; the footer lies right under the last of them.
        QVERIFY(footer->isVisible());
        QCOMPARE(footer->text(), QStringLiteral("上拉加载更多"));
        const QRect lastRow(list->cellForRow(list->rowCount() - 1)->mapTo(list, QPoint(0, 0)),
                            list->cellForRow(list->rowCount() - 1)->size());
        QCOMPARE(footer->y(), lastRow.bottom() + 1);
        QCOMPARE(footer->y(), list->height() - 80);
        letGo(list, from, 80, finger);
        // Let go: the page is asked for, and the footer says so while the rows settle back.
        QVERIFY(screen->mHttpHandler());
        QVERIFY(footer->isVisible());
        QCOMPARE(footer->text(), QStringLiteral("正在加载..."));
        QVERIFY(list->rect().contains(footer->geometry()));
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QVERIFY(waitUntilAtRest(list));
        QVERIFY(!footer->isVisible());
        QCOMPARE(list->rowCount(), 40);
    }

    void aPageMovesThePositionOnlyWhenAccepted_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("nextFirst");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty page") << "empty" << 40 << "" << "";
        QTest::newRow("a list that is no list: malformed") << "no array" << 20 << "" << "网络请求失败";
        QTest::newRow("refused") << "refused" << 20 << "服务器繁忙,请稍后再试" << "";
        QTest::newRow("transport failure") << "http 500" << 20 << "" << "网络请求失败";
        QTest::newRow("reply that is no JSON") << "garbage" << 20 << "" << "网络请求失败";
    }
    void aPageMovesThePositionOnlyWhenAccepted()
    {
        QFETCH(QString, outcome);
        QFETCH(int, nextFirst);
        QFETCH(QString, alert);
        QFETCH(QString, toast);
        QZ_RX27MsgViewController *screen = open();
        notifier.clear();
        if (outcome == "empty") {
            world.service.scriptRawReply(10, page({}));
        } else if (outcome == "no array") {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: reply of operation 10: \"list\" is a text, not a list$"));
            world.service.scriptRawReply(10, R"({"error":0,"msg":"","list":"none"})");
        } else if (outcome == "refused") {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed"));
            QCOMPARE(DevServerSecondFamilyControl::execute(world.service, {"fail", "10"}), QStringList{"ok"});
        } else if (outcome == "http 500") {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed"));
            world.service.scriptHttpStatus(10, 500);
        } else {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed"));
            world.service.scriptRawReply(10, "<html>busy</html>");
        }
        QVERIFY(pullAndWait(screen));
        QCOMPARE(screen->mMsgArray().size(), 20);
        QCOMPARE(notifier.textsOfKind("alert"), alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(notifier.textsOfKind("toast"), toast.isEmpty() ? QStringList() : QStringList{toast});
        QVERIFY(!screen->mHttpHud());
        QVERIFY(pullAndWait(screen));
        QCOMPARE(requestedPages().last().first, nextFirst);
        QCOMPARE(requestedPages().last().second, nextFirst + 20);
    }

    void onlyAPullOfMoreThanFiftyPointsAsksForMore_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("asks");
        QTest::newRow("drag 50 past the end") << "drag" << 50 << false;
        QTest::newRow("drag 51 past the end") << "drag" << 51 << true;
        QTest::newRow("finger 80 past the end") << "swipe" << 80 << true;
        QTest::newRow("wheel notch (60) at the end") << "wheel" << 60 << true;
        QTest::newRow("touchpad 40 past the end") << "touchpad" << 40 << false;
        QTest::newRow("touchpad 70 past the end") << "touchpad" << 70 << true;
        QTest::newRow("drag 200 short of the end") << "within" << 200 << false;
    }
    void onlyAPullOfMoreThanFiftyPointsAsksForMore()
    {
        QFETCH(QString, gesture);
        QFETCH(int, points);
        QFETCH(bool, asks);
        QZ_RX27MsgViewController *screen = open();
        QZ_RX27PullUpList *list = screen->mMsgTableview();
        QVERIFY(maxOffset(list) > 400);
        if (gesture == "within") {
            stroke(list, points);
        } else {
            dragToEnd(list);
            QCOMPARE(list->verticalScrollBar()->value(), maxOffset(list));
            QCOMPARE(requestedPages().size(), 1);
            if (gesture == "drag" || gesture == "swipe") {
                stroke(list, points, gesture == "swipe");
            } else if (gesture == "wheel") {
                WindowInput::wheel(list, QPoint(0, -120));
            } else {
                WindowInput::wheel(list, {}, {}, Qt::ScrollBegin);
                WindowInput::wheel(list, QPoint(0, -points / 2), QPoint(0, -points / 2), Qt::ScrollUpdate);
                WindowInput::wheel(list, QPoint(0, -(points - points / 2)), QPoint(0, -(points - points / 2)),
                                   Qt::ScrollUpdate);
                WindowInput::wheel(list, {}, {}, Qt::ScrollEnd);
            }
        }
        QVERIFY(waitUntilAtRest(list));
        if (screen->mHttpHandler())
            QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(requestedPages().size(), asks ? 2 : 1);
        if (asks)
            QCOMPARE(requestedPages().last(), qMakePair(20, 40));
    }

    void aPullWhileAPageIsOnItsWaySendsNothing()
    {
        QZ_RX27MsgViewController *screen = open(kMessagesDevice, false);
        QVERIFY(screen->mHttpHandler());
        QZ_HttpJob *running = screen->mHttpHandler();
        // Let go at once, before the list has moved: the page on its way has not come either.
        QZ_RX27PullUpList *list = screen->mMsgTableview();
        WindowInput::drag(list, QPoint(list->width() / 2, list->height() - 40), QPoint(0, -200));
        QCOMPARE(screen->mHttpHandler(), running);
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(requestedPages(), (QList<QPair<int, int>>{{0, 20}}));
    }

    void pagesInAnyOrderListNewestFirstByNumber()
    {
        // The second page brings newer messages than the first, times as numbers and as digits,
        // a repeat, an id that is no number (twice) and a message without a usable time.
        world.service.scriptRawReply(10, page({message(1, 900, "a"), message(2, "1500", "b"), message(3, 1200, "c")}));
        world.service.scriptRawReply(10, page({message("4", "2000", "d"), message(2, "1500", "b again"),
                                               message(5, "soon", "e"), message("x", 100, "f"), message("x", 100, "g"),
                                               message(6, "99", "h")}));
        QZ_RX27MsgViewController *screen = open();
        QCOMPARE(shownTexts(screen), (QStringList{"b", "c", "a"}));
        QVERIFY(pullAndWait(screen));
        QCOMPARE(shownTexts(screen), (QStringList{"d", "b", "c", "a", "f", "g", "h", "e"}));
    }

    void theDatePillShowsNineteenCharactersAtMost_data()
    {
        QTest::addColumn<QJsonValue>("lastUpdatedTime");
        QTest::addColumn<QString>("shown");
        QTest::newRow("21 characters") << QJsonValue("2026-12-01 08:00:00.0") << "    2026-12-01 08:00:00";
        QTest::newRow("19 characters") << QJsonValue("2026-12-01 08:00:00") << "    2026-12-01 08:00:00";
        QTest::newRow("shorter") << QJsonValue("12-01 08:00") << "    12-01 08:00";
        QTest::newRow("missing") << QJsonValue() << "    ";
    }
    void theDatePillShowsNineteenCharactersAtMost()
    {
        QFETCH(QJsonValue, lastUpdatedTime);
        QFETCH(QString, shown);
        QJsonObject entry = message(1, 1, "text");
        if (lastUpdatedTime.isNull())
            entry.remove("lastUpdatedTime");
        else
            entry.insert("lastUpdatedTime", lastUpdatedTime);
        world.service.scriptRawReply(10, page({entry}));
        QZ_RX27MsgViewController *screen = open();
        QCOMPARE(screen->mMsgTableview()->rowCount(), 1);
        QZ_RX27MsgTableViewCell *cell = row(screen, 0);
        QCOMPARE(cell->mDateLabel()->text(), shown);
        QCOMPARE(cell->mDateLabel()->geometry(), QRect(20, 15, 170, 20));
        QCOMPARE(cell->mContentLabel()->geometry(), QRect(20, 40, cell->width() - 40, 46));
    }

    void anUnbindingPushForThisDeviceClosesTheList_data()
    {
        QTest::addColumn<QString>("unbound");
        QTest::addColumn<bool>("closes");
        QTest::newRow("this device") << kMessagesDevice << true;
        QTest::newRow("another device") << kOtherDevice << false;
    }
    void anUnbindingPushForThisDeviceClosesTheList()
    {
        QFETCH(QString, unbound);
        QFETCH(bool, closes);
        QZ_RX27MsgViewController *screen = open();
        const QStringList answer = DevServerSecondFamilyControl::execute(world.service, {"unbind", unbound, "10001"});
        QCOMPARE(answer.last(), QStringLiteral("ok"));
        const QJsonObject push = QJsonDocument::fromJson(answer.first().toUtf8()).object();
        // The application hears the push layer through its delegate.
        AppDelegate delegate;
        QZ_PushService::shared()->feedRemoteNotification(push.value("payload").toObject().toVariantMap());
        RX27PhoneWindow::settle();
        QCOMPARE(phone.base->topViewController() != screen, closes);
    }
};

QZ_TEST_REGISTER(TstRX27Messages)
#include "tst_rx27messages.moc"
