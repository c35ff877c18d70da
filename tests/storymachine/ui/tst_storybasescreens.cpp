// The story module's base screens on a navigation stack in a phone-sized window: the bar's slots,
// the push that never doubles a class, the link-aware base's dialogs and checks, and the list base.

#include "QZTest.h"

#include "BTMachineBaseTableViewController.h"
#include "QZ_NavigationBar.h"
#include "QZ_WebImageLoader.h"
#include "StoryScreenWorld.h"
#include "WindowInput.h"

#include <QPushButton>
#include <QScroller>

namespace {
// A link-aware screen that records its hooks; stopPlayGame notes whether the prompt was still open.
class RecordingMachineScreen : public BTMachineBaseViewController {
    Q_OBJECT
public:
    // The hooks in the order they were called. The overrides record and do not call the base
    // class, so a list compared in full also proves that no other of these hooks ran.
    QStringList hooks;
    using BTMachineBaseViewController::BTMachineBaseViewController;

protected:
    void updateBTState() override { hooks << "updateBTState"; }
    // Tells the two orders apart: a plain "stopPlayGame" in the list means that stopAlert() was
    // already null when the game was stopped.
    void stopPlayGame() override { hooks << (stopAlert() ? "stopPlayGame with the prompt" : "stopPlayGame"); }
    void playBackgroundMusic() override { hooks << "playBackgroundMusic"; }
};

// Three screens that differ in nothing but their class, which is what the push without doubles
// compares. Q_OBJECT gives each its own class name in the meta-object; without it they would all
// report the base's.
class ScreenA : public BTBaseViewController {
    Q_OBJECT
};
class ScreenB : public BTBaseViewController {
    Q_OBJECT
};
class ScreenC : public BTBaseViewController {
    Q_OBJECT
};

// Keeps the objects of the selected rows rather than their numbers. The fixed height of 80 makes a
// list's length easy to reckon: 30 rows are 2400 high.
class RecordingTableScreen : public BTMachineBaseTableViewController {
    Q_OBJECT
public:
    QVariantList selected;
    using BTMachineBaseTableViewController::BTMachineBaseTableViewController;

protected:
    int heightForRowAtIndexPath(int) const override { return 80; }
    void didSelectedAtObject(const QVariant &object) override { selected << object; }
};

// Just the bar's own children are searched, not buttons nested deeper, and hidden ones are left
// out. The bar itself has to be on screen, as a child of a hidden widget does not count as
// visible.
QList<QPushButton *> barButtons(QZ_NavigationBar *bar)
{
    QList<QPushButton *> shown;
    for (QPushButton *button : bar->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        if (button->isVisible())
            shown << button;
    return shown;
}
} // namespace

class TestStoryBaseScreens : public QObject {
    Q_OBJECT
    StoryScreenWorld w;

private slots:
    // The route is changed after setUp() and before a test pushes its screen, because a screen
    // decides by the route whether to connect on its own.
    void init()
    {
        w.setUp();
        // The sound on the phone: the screens do not connect by themselves.
        w.route.routeTo({});
    }
    void cleanup() { w.tearDown(); }

    void failedConnects_data()
    {
        // Whether the toy was ever found is read from the user defaults and is the one thing in
        // which the two rows differ.
        QTest::addColumn<bool>("toyEverFound");
        QTest::addColumn<QStringList>("dialogs");
        const QString notFound = QStringLiteral("BTNoFindDialog");
        const QString restart = QStringLiteral("BTResetDialog");
        QTest::newRow("never found: every failure says not found")
            << false << QStringList{notFound, notFound, notFound, notFound};
        // With the toy known, failures 1 and 2 say not found and failures 3 and 4 ask for a
        // restart, so the change holds after the third and does not start over.
        QTest::newRow("found once: the third failure on asks for a restart")
            << true << QStringList{notFound, notFound, restart, restart};
    }
    void failedConnects()
    {
        QFETCH(bool, toyEverFound);
        QFETCH(QStringList, dialogs);
        BTUserDefaults::setBool(toyEverFound, BTSettingKeys::toyFound);
        auto *screen = w.push(new RecordingMachineScreen);
        // The pushed screen has made itself the manager's delegate. The failures below go through
        // that delegate, the way the manager would report them.
        QCOMPARE(BTLECentralManager::shared()->functionDelegate(), screen);

        QStringList shown;
        // Dialogs already counted. One that was tapped may still be fading and turn up again in
        // the next round. A weak pointer goes null with its dialog, so a new one at the same
        // address is not taken for it.
        QList<QPointer<BTPopupDialog>> seen;
        for (int failure = 0; failure < dialogs.size(); ++failure) {
            BTLECentralManager::shared()->functionDelegate()->updateState(BTLECentralManager::ConnectFailed);
            // Time for the dialog to come in before its button is pressed.
            QZ_Timing::advance(500);
            for (const QString &name : {QStringLiteral("BTNoFindDialog"), QStringLiteral("BTResetDialog")})
                for (BTPopupDialog *dialog : w.dialogs(name)) {
                    if (seen.contains(dialog))
                        continue;
                    seen << dialog;
                    shown << name;
                    // Each dialog is answered before the next failure is reported, so one left
                    // open cannot stand in the way of the next.
                    WindowInput::tap(dialog->buttons().first());
                }
        }
        QCOMPARE(shown, dialogs);
        QCOMPARE(screen->connectCount(), qint64(dialogs.size()));
        // The hook runs once for each failure, whichever dialog was shown.
        QCOMPARE(screen->hooks, QStringList(dialogs.size(), QStringLiteral("updateBTState")));
    }

    void otherStatesOnlyReachTheHook_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::addColumn<QStringList>("presented");
        // This dialog is asked of the presenter, so it is looked for in the presenter's calls and
        // not among the window's dialogs.
        QTest::newRow("scan timed out: the Bluetooth dialog") << qint64(BTLECentralManager::ScanTimedOut)
                                                              << QStringList{"bluetooth:1"};
        QTest::newRow("connected") << qint64(BTLECentralManager::Connected) << QStringList();
        QTest::newRow("discovery failed") << qint64(BTLECentralManager::DiscoveryFailed) << QStringList();
    }
    void otherStatesOnlyReachTheHook()
    {
        QFETCH(qint64, state);
        QFETCH(QStringList, presented);
        auto *screen = w.push(new RecordingMachineScreen);
        // Pushing the screen may itself make calls. Clearing them leaves just what updateState()
        // asks for.
        w.presenter.calls.clear();
        screen->updateState(state);
        QCOMPARE(w.presenter.calls, presented);
        QCOMPARE(screen->hooks, QStringList{"updateBTState"});
        QVERIFY(w.dialogs(QStringLiteral("BTNoFindDialog")).isEmpty());
        // Of the states tried in these tests, a failed connection is the one that raises the
        // count; these rows leave it at 0.
        QCOMPARE(screen->connectCount(), qint64(0));
    }

    void oneStopPromptAtATime()
    {
        // The second call comes before the first prompt has finished showing, so the guard has to
        // work from the moment the prompt is asked for.
        auto *screen = w.push(new RecordingMachineScreen);
        screen->showStopAlert();
        screen->showStopAlert();
        QZ_Timing::advance(500);
        QCOMPARE(w.dialogs(QStringLiteral("BTStopAlert")).size(), 1);
        // "停止" ends the game and starts the music again.
        WindowInput::tap(w.dialogs(QStringLiteral("BTStopAlert")).first()->buttons().first());
        // The game is stopped before the music starts again, and the plain "stopPlayGame" shows
        // that the prompt was let go before the hook ran.
        QCOMPARE(screen->hooks, (QStringList{"stopPlayGame", "playBackgroundMusic"}));
        QVERIFY(!screen->stopAlert());
    }

    // The numbers in the row names are the link's states. The two connected ones are left alone,
    // even with the sound elsewhere; idle and scanning count as no link.
    void checkingTheLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("acts");
        QTest::newRow("connected, the sound on the toy (8)") << "toy" << false;
        QTest::newRow("connected, the sound elsewhere (7)") << "elsewhere" << false;
        QTest::newRow("idle (0)") << "idle" << true;
        QTest::newRow("scanning (4)") << "scanning" << true;
    }
    // Brings the link into the wanted state, opens a screen with the stop prompt showing, then has
    // the screen check the link.
    void checkingTheLink()
    {
        QFETCH(QString, link);
        QFETCH(bool, acts);
        BTLECentralManager *shared = BTLECentralManager::shared();
        if (link == "toy") {
            // The sound has to be on the toy before connecting for the link to end in state 8.
            // "idle" matches no branch and needs no steps.
            w.route.routeTo(QStringLiteral("VedeVeve"));
            StoryScreenWorld::connectToy();
        } else if (link == "elsewhere") {
            w.route.routeTo({});
            BTUserDefaults::setBool(true, BTSettingKeys::a2dpConnected);
            shared->startConnectBTWithWaitingFlg(false);
            // Six checks in 30000 ms are one every 5000 ms. The sound never arrives at the toy, so
            // the link settles as connected with the sound elsewhere.
            QZ_Timing::advance(30000); // six route checks
            QCOMPARE(shared->getBLEState(), qint64(BTLECentralManager::AudioElsewhere));
        } else if (link == "scanning") {
            w.toy->dropLink();
            shared->startConnectBTWithWaitingFlg(false);
        }
        w.route.routeTo({}); // the screen does not connect by itself
        auto *screen = w.push(new RecordingMachineScreen);
        screen->showStopAlert();
        QZ_Timing::advance(500);

        screen->checkConnectBT();
        // Covers the old prompt's fade as well as the coming of the new dialog, so both can be
        // counted at rest.
        QZ_Timing::advance(1000);

        if (acts) {
            // Without a link the check does what "停止" in the prompt does, game stopped and then
            // music on, and afterwards says that the toy was not found.
            QCOMPARE(screen->hooks, (QStringList{"stopPlayGame", "playBackgroundMusic"}));
            QVERIFY(w.dialogs(QStringLiteral("BTStopAlert")).isEmpty());
            QCOMPARE(w.dialogs(QStringLiteral("BTNoFindDialog")).size(), 1);
        } else {
            QVERIFY(screen->hooks.isEmpty());
            QCOMPARE(w.dialogs(QStringLiteral("BTStopAlert")).size(), 1);
            QVERIFY(w.dialogs(QStringLiteral("BTNoFindDialog")).isEmpty());
        }
    }

    void pushNeverDoublesAClass_data()
    {
        QTest::addColumn<QString>("pushed");
        // The expected class names from the bottom of the stack to its top.
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("a class third of five cuts the stack before it")
            << "ScreenB" << QStringList{"root", "ScreenA", "ScreenB"};
        QTest::newRow("a class not on the stack goes on top")
            << "ScreenC" << QStringList{"root", "ScreenA", "ScreenB", "RecordingMachineScreen", "ScreenA", "ScreenC"};
    }
    void pushNeverDoublesAClass()
    {
        QFETCH(QString, pushed);
        QFETCH(QStringList, stack);
        // The plain push does not look at classes, so this builds root, A, B, Recording, A: five
        // screens with ScreenA in it twice.
        w.navigation->pushViewController(new ScreenA);
        w.navigation->pushViewController(new ScreenB);
        w.navigation->pushViewController(new RecordingMachineScreen);
        w.navigation->pushViewController(new ScreenA);
        QCOMPARE(w.navigation->viewControllers().size(), 5);
        // The cast gives both branches of the conditional one common type; pointers to two
        // unrelated subclasses have none.
        BTBaseViewController *screen = pushed == "ScreenB" ? static_cast<BTBaseViewController *>(new ScreenB)
                                                           : new ScreenC;

        BTBaseViewController::pushViewControllerNonCycle(screen);
        // A null screen is ignored: the stack compared below is the one the push before it left.
        BTBaseViewController::pushViewControllerNonCycle(nullptr);

        QStringList classes;
        // The root is known by its object name, the others by their class. For ScreenB the cut at
        // the old one leaves root and A, and the new one goes on top, which makes three.
        for (QZ_BaseViewController *shown : w.navigation->viewControllers())
            classes << (shown->objectName() == "root" ? QStringLiteral("root") : QString::fromLatin1(shown->metaObject()->className()));
        QCOMPARE(classes, stack);
        // The screen on top is the new object, not the old one of the same class brought back.
        QCOMPARE(w.navigation->topViewController(), screen);
    }

    void theBarsSlots()
    {
        auto *screen = w.push(new ScreenA);
        QZ_NavigationBar *bar = w.navigation->navigationBar();
        int pressed = 0;

        screen->setRightButtonWithTitle(QStringLiteral("完成"), [&pressed] { ++pressed; });
        // Setting the right button again replaces the first. The replaced one is deleted later, so
        // the deletions are delivered before the bar's buttons are counted.
        QPushButton *right = screen->setRightButtonWithTitle(QString(), [&pressed] { ++pressed; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(barButtons(bar), QList<QPushButton *>{right});
        QCOMPARE(right->width(), 26);
        // QRect::right() is left + width - 1, so 1 is added to get the true edge. The button ends
        // 9 short of the bar's right side.
        QCOMPARE(right->geometry().right() + 1, bar->width() - 9);
        WindowInput::tap(right);
        // Both buttons were given the same counter, so 1 also shows that the replaced button's
        // action did not run.
        QCOMPARE(pressed, 1);

        // Off the bar when the screen goes, and the back button's rule reset.
        screen->setHideBackButton(true);
        // Setting the title is also what puts the back button on the bar. With the hide rule set
        // it leaves the left slot empty.
        screen->setNavBarTitle(QStringLiteral("故事"));
        QVERIFY(!screen->leftItemButton());
        w.navigation->pushViewController(new ScreenB);
        QZ_Timing::advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // ScreenB set no title and no buttons, so whatever still showed here would have been left
        // by the screen before it.
        QVERIFY(barButtons(bar).isEmpty());
        QVERIFY(!screen->customTitleView());
        QVERIFY(!screen->hideBackButton());
        // The same call as before now does give a back button, as the rule to hide it was dropped
        // when the screen went.
        screen->setNavBarTitle(QStringLiteral("故事"));
        QVERIFY(screen->leftItemButton());
    }

    void theBackButtonOnlyBelowTheRoot()
    {
        auto *root = new ScreenA;
        // Replaces the whole stack, so that this ScreenA is itself the root.
        w.navigation->setViewControllers({root});
        QZ_Timing::advance(0);
        root->setNavBarTitle(QStringLiteral("故事"));
        QVERIFY(!root->leftItemButton());

        auto *above = w.push(new ScreenB);
        above->setNavBarTitle(QStringLiteral("故事"));
        QVERIFY(above->leftItemButton());
        WindowInput::tap(above->leftItemButton());
        // The button's tap popped the upper screen, leaving the root alone on the stack.
        QCOMPARE(w.navigation->viewControllers(), QList<QZ_BaseViewController *>{root});
    }

    void theBarFollowsTheScreenOnTop()
    {
        auto *screen = new ScreenA;
        // Set before the push, as the bar is hidden in the course of pushing. The flag belongs to
        // this screen: ScreenB above it and the root below it both show the bar.
        screen->setHideNavigationBarWhenPush(true);
        w.push(screen);
        QVERIFY(w.navigation->isNavigationBarHidden());
        w.push(new ScreenB);
        QVERIFY(!w.navigation->isNavigationBarHidden());
        // The bar is set again on the way back as well: popping to the flagged screen hides it,
        // and popping that one shows it.
        w.navigation->popViewController();
        QZ_Timing::advance(0);
        QVERIFY(w.navigation->isNavigationBarHidden());
        w.navigation->popViewController();
        QZ_Timing::advance(0);
        QVERIFY(!w.navigation->isNavigationBarHidden());
    }

    void rowsAreTaggedByPlace_data()
    {
        // By place, the first three rows are 100, 200 and 300, those after them 400, and the last
        // 500. Being last outweighs the rest, so a single row gets 500 and not 100; with six, rows
        // 3 and 4 (from 0) share 400.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("tags");
        QTest::newRow("one row: the last") << 1 << QList<int>{500};
        QTest::newRow("five rows") << 5 << QList<int>{100, 200, 300, 400, 500};
        QTest::newRow("six rows") << 6 << QList<int>{100, 200, 300, 400, 400, 500};
    }
    void rowsAreTaggedByPlace()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, tags);
        auto *screen = w.push(new RecordingTableScreen);
        QVariantList items;
        for (int i = 0; i < rows; ++i)
            items << QStringLiteral("row %1").arg(i);
        screen->setItemArray(items);

        QList<int> shown;
        for (int row = 0; row < rows; ++row)
            shown << BTMachineBaseTableViewController::tagOf(screen->tableView()->cellForRow(row));
        QCOMPARE(shown, tags);
        // Just past the end and just before the start: both give an invalid QVariant instead of
        // reading outside the list.
        QVERIFY(!screen->objectAtIndexPath(rows).isValid());
        QVERIFY(!screen->objectAtIndexPath(-1).isValid());

        WindowInput::tap(screen->tableView()->cellForRow(0));
        // The hook receives the row's object, here the string of the first item, and not its
        // index.
        QCOMPARE(screen->selected, QVariantList{items.first()});
    }

    void picturesWaitWhileTheListIsDragged()
    {
        auto *screen = w.push(new RecordingTableScreen);
        QVariantList items;
        for (int i = 0; i < 30; ++i)
            items << i;
        // 30 rows of 80 make the list taller than the phone-sized window, so there is something to
        // drag.
        screen->setItemArray(items);
        QWidget *viewport = screen->tableView()->viewport();
        // The mouse events go to the native window, so they travel Qt's usual path to the viewport
        // and its scroller.
        QWindow *window = viewport->window()->windowHandle();
        const QPoint start = WindowInput::pointOver(viewport);

        QTest::mousePress(window, Qt::LeftButton, {}, start);
        // Ten moves of 12 carry the pointer 120 up in small steps, 20 ms apart, as a finger would.
        // The button stays down, so the loading is seen suspended in the middle of the drag.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(window, start - QPoint(0, 12 * i), 20);
        QVERIFY(QZ_WebImageLoader::isQueueSuspended());
        // Let go where the last move ended. The list may glide on from here, which is why the
        // scroller is stopped before the queue is checked.
        QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(0, 120), 20);
        // Resumed once the list rests (a glide ends as a stop does).
        QScroller::scroller(viewport)->stop();
        QVERIFY(!QZ_WebImageLoader::isQueueSuspended());
    }
};

// The test classes and the screens above have Q_OBJECT in a source file, so moc's output has to be
// included after them.
QZ_TEST_REGISTER(TestStoryBaseScreens)
#include "tst_storybasescreens.moc"
