/*
 * Exercises a stack of screens held by a QZ_NavigationController: pushing, popping, dismissing and
 * cleaning it, and what the shared bar shows meanwhile. ProbeScreen stands in for real screens and
 * records the appearance hooks, replies and link drops that reach it, so tests can check both the
 * stack and what its screens were told. A controller is used in two ways: presented over a window
 * with presentIn(), where back on the root dismisses it, or built as a child of the window and
 * shown, where back on the root does nothing. Removed screens are destroyed later from the event
 * loop, so tests watch them through QPointer and wait.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_BaseViewController.h"
#include "QZ_NavigationBar.h"
#include "QZ_NavigationController.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Preferences.h"
#include "QZ_SessionNotices.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SystemConfig.h"
#include "ViewTestSupport.h"

#include <QPointer>
#include <QPushButton>

using namespace ViewTestSupport;

namespace {
// A screen that remembers its hooks.
class ProbeScreen : public QZ_BaseViewController {
public:
    // Hook names in the order they ran. Loading is not recorded.
    QStringList calls;
    QList<QVariantMap> readData;
    int disconnects = 0;

protected:
    // Subscribes once per screen, at load and not at each appearance, so a screen covered by
    // another one still hears replies.
    void viewDidLoad() override
    {
        QZ_BaseViewController::viewDidLoad();
        hearReply(QZ_SocketSilentTime::kQuerySilentTimeWord, [this](const QZ_ReplyEvent &reply) { readData << reply.userInfo; });
    }
    void viewWillAppear() override { calls << "willAppear"; }
    // The base hook runs first, so the entry is added after the base class has done its own work.
    void viewDidAppear() override
    {
        QZ_BaseViewController::viewDidAppear();
        calls << "didAppear";
    }
    void viewDidDisappear() override { calls << "didDisappear"; }
    void handleSocketDisconnect(const QZ_LinkDropped &) override { ++disconnects; }
};

// Finds the button by object name inside each left bar item. findChild() looks at descendants and
// not at the item itself, so the button has to sit within a wrapping widget. The result is null
// when no item holds one.
QPushButton *backButtonOf(QZ_BaseViewController *screen)
{
    for (QWidget *item : screen->leftBarItems())
        if (auto *button = item->findChild<QPushButton *>("naviBackBtn"))
            return button;
    return nullptr;
}
} // namespace

class TstNavigation : public QObject {
    Q_OBJECT
private slots:
    void init() { QZTestWorld::reset(); }

    void backOnAPushedScreenPopsOnlyThatScreen()
    {
        auto window = makeKeyWindow();
        auto *navi = new QZ_NavigationController(new ProbeScreen);
        navi->presentIn(window.get());
        QPointer<ProbeScreen> second = new ProbeScreen;
        QPointer<ProbeScreen> third = new ProbeScreen;
        navi->pushViewController(second);
        navi->pushViewController(third);
        QCOMPARE(navi->viewControllers().size(), 3);
        QVERIFY(third->isVisible());

        // A click on the real button tests the whole path, from the bar item through the screen to
        // the controller's pop.
        QTest::mouseClick(backButtonOf(third), Qt::LeftButton);
        QCOMPARE(navi->viewControllers().size(), 2);
        QCOMPARE(navi->topViewController(), second.data());
        QVERIFY(second->isVisible());
        // The stack is shorter as soon as the click returns, but the popped screen is deleted
        // later, so this check has to wait.
        QTRY_VERIFY(!third);
        QVERIFY(navi->isPresented());
    }

    void backOnTheRootOfAPresentedControllerDismissesIt()
    {
        auto window = makeKeyWindow();
        QPointer<ProbeScreen> root = new ProbeScreen;
        QPointer<QZ_NavigationController> navi = new QZ_NavigationController(root);
        navi->presentIn(window.get());
        QVERIFY(navi->isShowing());
        // The spy must be connected before the click, because the signal is expected by the time
        // the click returns.
        QSignalSpy dismissed(navi.data(), &QZ_NavigationController::dismissed);

        QTest::mouseClick(backButtonOf(root), Qt::LeftButton);
        QCOMPARE(dismissed.size(), 1);
        QVERIFY(!navi->isShowing());
        QVERIFY(root->calls.endsWith("didDisappear"));
        QTRY_VERIFY(!navi);
        // No waiting is needed here: the root has to be gone once its controller is.
        QVERIFY(!root);
    }

    void backOnTheRootOfATabDoesNothing()
    {
        auto window = makeKeyWindow();
        auto *root = new ProbeScreen;
        // Parented to the window and shown directly, without presentIn(), so there is no
        // presentation for the back action to end.
        QPointer<QZ_NavigationController> navi = new QZ_NavigationController(root, window.get());
        navi->show();
        root->naviBackBtnAction();
        passTime(1000); // a dismissal would have run its course
        QVERIFY(navi);
        QCOMPARE(navi->viewControllers().size(), 1);
    }

    void cleaningTheStackLeavesTheAppearingScreenOnce()
    {
        auto window = makeKeyWindow();
        QPointer<ProbeScreen> first = new ProbeScreen;
        auto *navi = new QZ_NavigationController(first, window.get());
        navi->show();
        QPointer<ProbeScreen> second = new ProbeScreen;
        navi->pushViewController(second);
        auto *third = new ProbeScreen;
        // The flag is set before the push, since the controller acts on it while bringing the
        // screen in: the two screens below are dropped and the third becomes the root.
        third->setMCleanViewStack(true);
        navi->pushViewController(third);

        QCOMPARE(navi->viewControllers(), QList<QZ_BaseViewController *>{third});
        // The flag is used up by the cleaning. Were it still set, the third screen could clear the
        // stack again when it next appears.
        QVERIFY(!third->mCleanViewStack());
        QTRY_VERIFY(!first && !second);

        navi->pushViewController(new ProbeScreen);
        navi->popViewController();
        QCOMPARE(navi->viewControllers().size(), 1);
        // Once when it was pushed and once when the pop uncovered it, so the screen kept by the
        // cleaning still gets its hooks.
        QCOMPARE(third->calls.count("didAppear"), 2);
    }

    // With nothing below the screen there is nothing to drop, yet the flag must still be cleared.
    void aSingleScreenStackIsKeptWhenCleaning()
    {
        auto window = makeKeyWindow();
        auto *only = new ProbeScreen;
        only->setMCleanViewStack(true);
        auto *navi = new QZ_NavigationController(only, window.get());
        navi->show();
        QCOMPARE(navi->viewControllers(), QList<QZ_BaseViewController *>{only});
        QVERIFY(!only->mCleanViewStack());
    }

    void socketNotificationsReachCoveredScreensUntilTheyDie()
    {
        auto window = makeKeyWindow();
        QPointer<ProbeScreen> root = new ProbeScreen;
        auto *navi = new QZ_NavigationController(root, window.get());
        navi->show();
        QPointer<ProbeScreen> top = new ProbeScreen;
        navi->pushViewController(top);

        // Has the shape of a reply from the socket: the command word under "cmd" and its fields in
        // a nested map. Subscribers are expected to receive the whole map, not just the nested
        // part.
        const QVariantMap reply{{"cmd", "R_Q_MUTE_RANGE"}, {"para", QVariantMap{{"status", "0"}}}};
        QZ_SocketObject::postSocketReadNotification(reply);
        QZ_SessionNotices::publish(QZ_LinkDropped{});
        // Comparing with a list of one also proves that the covered screen heard the reply exactly
        // once.
        QCOMPARE(root->readData, QList<QVariantMap>{reply});
        QCOMPARE(top->readData, QList<QVariantMap>{reply});
        QCOMPARE(root->disconnects, 1);

        navi->popViewController();
        QTRY_VERIFY(!top);
        // One subscriber is left, the root: the popped screen's subscription went with it, so a
        // later reply cannot reach a destroyed screen.
        QCOMPARE(QZ_ReplyRouter::shared().subscriberCount("R_Q_MUTE_RANGE"), 1);
    }

    void rightButtonWidthFromTitleWidth_data()
    {
        QTest::addColumn<qreal>("titleWidth");
        QTest::addColumn<int>("buttonWidth");
        // Titles up to 60 wide get the minimum width of 60; wider ones get their own width plus
        // 10, so 61 gives 71.
        QTest::newRow("short title") << 24.0 << 60;
        QTest::newRow("exactly 60") << 60.0 << 60;
        QTest::newRow("61 gives 71") << 61.0 << 71;
    }
    void rightButtonWidthFromTitleWidth()
    {
        QFETCH(qreal, titleWidth);
        QFETCH(int, buttonWidth);
        QCOMPARE(QZ_BaseViewController::naviRightBtnWidthForTitleWidth(titleWidth), buttonWidth);
    }

    void rightButtonShowsOnTheBarAndCallsTheScreen()
    {
        auto window = makeKeyWindow();
        auto *screen = new ProbeScreen;
        auto *navi = new QZ_NavigationController(screen, window.get());
        navi->resize(window->size());
        navi->show();
        int pressed = 0;
        // The first title belongs to the unchecked state and the second to the checked one.
        QPushButton *button = screen->createNaviRightBtnWithSelectedTitleWithSelector("编辑", "完成", [&] { ++pressed; });
        // The button sits in a wrapping widget that is itself a child of the bar, hence two steps
        // up.
        QCOMPARE(button->parentWidget()->parentWidget(), navi->navigationBar());
        QCOMPARE(button->size(), QSize(60, 44));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(pressed, 1);
        QCOMPARE(button->text(), QString("编辑"));
        // The state is set from code here, and the text must follow it without a click.
        button->setChecked(true);
        QCOMPARE(button->text(), QString("完成"));

        screen->setNaviItemLeftNull();
        QVERIFY(screen->leftBarItems().isEmpty());
    }

    // A title that nearly fills the default width (an English "Submit") keeps clear of the screen's
    // edge, as far as a short one does.
    void rightButtonTitleKeepsClearOfTheEdge_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("short") << "保存";
        QTest::newRow("nearly the default width") << "Submit";
    }
    void rightButtonTitleKeepsClearOfTheEdge()
    {
        QFETCH(QString, title);
        auto window = makeKeyWindow();
        auto *screen = new ProbeScreen;
        auto *navi = new QZ_NavigationController(screen, window.get());
        navi->resize(window->size());
        navi->show();
        QPushButton *button = screen->createNaviRightBtnWithSelector(title, {});
        const int titleWidth = button->fontMetrics().horizontalAdvance(title);
        // The title is taken as centred in the button, so half of the unused width lies to its
        // right. With a button 60 wide and a title 40 wide, the text ends 10 before the button's
        // right edge.
        const int titleRight = button->mapTo(navi, QPoint(button->width(), 0)).x() - (button->width() - titleWidth) / 2;
        QVERIFY2(navi->width() - titleRight >= 12, qPrintable(QString::number(navi->width() - titleRight)));
    }

    void barShowsTheTopScreensItemsAndGivesThemBack()
    {
        auto window = makeKeyWindow();
        auto *root = new ProbeScreen;
        root->setTitle("首页");
        auto *navi = new QZ_NavigationController(root, window.get());
        navi->show();
        auto *pushed = new ProbeScreen;
        pushed->setTitle("设置");
        navi->pushViewController(pushed);
        QCOMPARE(navi->navigationBar()->titleLabel()->text(), QString("设置"));
        // Both screens' bar items exist at the same time; visibility tells whose are on the bar.
        QVERIFY(backButtonOf(pushed)->isVisible());
        QVERIFY(!backButtonOf(root)->isVisible());
        navi->popViewController();
        QCOMPARE(navi->navigationBar()->titleLabel()->text(), QString("首页"));
        QVERIFY(backButtonOf(root)->isVisible());
    }

    void titlePictureStandsForTheTextWhileItsScreenIsOnTop()
    {
        auto window = makeKeyWindow();
        auto *root = new ProbeScreen;
        root->setTitle("首页");
        QPixmap picture(120, 30);
        picture.fill(Qt::white);
        root->setTitlePicture(picture);
        auto *navi = new QZ_NavigationController(root, window.get());
        navi->show();
        QLabel *title = navi->navigationBar()->titleLabel();
        QCOMPARE(title->pixmap().size(), QSize(120, 30));
        QVERIFY(title->text().isEmpty());
        // The picture replaces the visible text, so the title is kept as the accessible name for
        // screen readers.
        QCOMPARE(title->accessibleName(), QString("首页"));
        auto *pushed = new ProbeScreen;
        pushed->setTitle("设置");
        navi->pushViewController(pushed);
        QCOMPARE(title->text(), QString("设置"));
        QVERIFY(title->pixmap().isNull());
        navi->popViewController();
        // The bar must take the picture from the screen again after the pop, since the pushed
        // screen's text had replaced it.
        QCOMPARE(title->pixmap().size(), QSize(120, 30));
        // A screen without a title of its own (it draws one on the bar) shows no picture either.
        navi->pushViewController(new ProbeScreen);
        QVERIFY(title->pixmap().isNull());
        QVERIFY(title->text().isEmpty());
        QVERIFY(title->isHidden());
        navi->popViewController();
        // The label was hidden for the untitled screen, so going back has to show it again as well
        // as refill it.
        QVERIFY(!title->isHidden());
    }

    void navigationTitleFontFollowsEditionAndLanguage_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        // The domestic edition keeps 18 and bold even with a language that shrinks the title in
        // the other edition.
        QTest::newRow("domestic") << 20001 << QString("cs-CZ") << 18 << true;
        QTest::newRow("oversea") << 20002 << QString("en-US") << 16 << false;
        QTest::newRow("oversea cs-") << 20002 << QString("cs-CZ") << 14 << false;
        // The smaller size depends on the prefix "cs-" with its hyphen; a bare "cs" gets the
        // ordinary 16.
        QTest::newRow("oversea cs without hyphen") << 20002 << QString("cs") << 16 << false;
    }
    void navigationTitleFontFollowsEditionAndLanguage()
    {
        QFETCH(int, edition);
        QFETCH(QString, language);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        // The expected sizes follow the first entry of the list; the second one is there to be
        // ignored.
        QZ_Preferences::standard().setValue("AppleLanguages", QStringList{language, "zh-Hans"});
        const QFont font = QZ_NavigationController::navigationTitleFont();
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
    }

    void logoTitleReplacesTheTextAndGoesAway()
    {
        auto window = makeKeyWindow();
        auto *root = new ProbeScreen;
        root->setTitle("首页");
        auto *navi = new QZ_NavigationController(root, window.get());
        navi->show();
        navi->setNaviShowImageTitle(QString());
        QVERIFY(navi->mTitleImageView());
        QVERIFY(navi->mTitleImageView()->isVisible());
        QVERIFY(!navi->mTitleImageView()->pixmap().isNull());
        // The picture leaves 80 free on either side for the bar items: on a window 375 wide it is
        // 215 wide.
        QCOMPARE(navi->mTitleImageView()->geometry(), QRect(80, 0, window->width() - 160, 44));
        // Showing the logo also clears the title of the screen itself, not just the text on the
        // bar.
        QVERIFY(root->title().isEmpty());
        navi->changeNaviShowNormalTitle();
        QVERIFY(!navi->mTitleImageView()->isVisible());
    }

    void hudAndHintHelpers()
    {
        auto window = makeKeyWindow();
        auto *screen = new ProbeScreen;
        auto *navi = new QZ_NavigationController(screen, window.get());
        navi->show();
        screen->showHudInViewHint(screen, "加载中...");
        QVERIFY(screen->HUD() && screen->HUD()->isVisible());
        QCOMPARE(screen->HUD()->labelText(), QString("加载中..."));
        screen->hideHud();
        passTime(QZ_BusyIndicatorView::kAnimationMsecs); // it fades out
        // The HUD is hidden but still exists after fading, unlike the hint below, which is
        // destroyed.
        QVERIFY(!screen->HUD()->isVisible());

        screen->showHintYOffset("已复制", 20);
        // The faded HUD is still alive inside the screen, so a recursive search could count it
        // too. The hint is a direct child of the window.
        auto hints = window->findChildren<QZ_BusyIndicatorView *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(hints.size(), 1);
        // Touches go through the hint to whatever lies under it.
        QVERIFY(hints.first()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // An offset of 20 is expected to put the hint 200 below the middle: at 500 in a window 600
        // high.
        QCOMPARE(hints.first()->bezelRect().center().y(), window->height() / 2 + 200);
        QPointer<QZ_BusyIndicatorView> hint = hints.first();
        // Stops one millisecond short of the two seconds, so a hint that leaves early is caught.
        passTime(2000 - 1); // a hint stays two seconds
        QVERIFY(hint && hint->isVisible());
        passTime(1 + QZ_BusyIndicatorView::kAnimationMsecs); // then fades out and goes
        QVERIFY(!hint);
    }
};

QZ_TEST_REGISTER(TstNavigation)
#include "tst_navigation.moc"
