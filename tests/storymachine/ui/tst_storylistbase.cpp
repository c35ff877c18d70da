// The story module's list base and the views it shows: the loading, error and empty views, the net
// picture view against the simulator's content host, and the action-driven list with a scripted
// action, on a navigation stack in a phone-sized window.

#include "QZTest.h"

#include "BTEmptyView.h"
#include "BTLoadMoreFooterView.h"
#include "BTMachineBaseActionVC.h"
#include "BTNetImageView.h"
#include "BTNewErrorView.h"
#include "BTNewLoadingView.h"
#include "BTWindowHelper.h"
#include "BundleUtil.h"
#include "KPScreen.h"
#include "DevServerCertificates.h"
#include "DevServerStoryContent.h"
#include "QZ_ApplicationState.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Localizable.h"
#include "QZ_Timing.h"
#include "QZ_WebImageCache.h"
#include "QZ_WebImageLoader.h"
#include "SimulatorDeployment.h"
#include "StoryScreenWorld.h"
#include "TestPictures.h"
#include "WindowInput.h"

#include <QLabel>
#include <QScrollBar>
#include <QScroller>
#include <QVariantAnimation>

namespace {
// An action whose answers the test gives.
class ScriptedAction : public BTBaseAction {
    Q_OBJECT
public:
    // Added up by startedActions(), so a second start of the same action would show there too.
    int starts = 0;
    // Starting only counts. The request stays open until the test calls answer() or fail(), which
    // lets a test look at the screen while it waits.
    void start() override { ++starts; }
    // Builds a result of rows groups, each holding one default album, and reports total separately
    // as the number on the server. The two are independent: answer(2, 5) stands for two rows held
    // out of five, answer(3, 3) for a complete list.
    void answer(qint64 rows, qint64 total)
    {
        auto list = std::make_shared<BTGuideListInfo>();
        for (qint64 i = 0; i < rows; ++i)
            list->result().append(BTGuideGroup{BTGuideAlbumData{}});
        list->countInNet = total;
        sendData(list);
    }
    // Takes the error path with the services' own domain. The domain matters as much as the code,
    // because the error text for -4 differs between domains.
    void fail(int code) { onError(BTServiceResult::failure(BTServiceError::kServiceDomain, code)); }
};

// A list fed by scripted actions, one row per group of the result.
class ScriptedListScreen : public BTMachineBaseActionVC {
    Q_OBJECT
public:
    // Guarded pointers, because the screen lets go of an action once it is answered. An entry
    // stays in the list as null after its object is destroyed, so the number of actions made is
    // not lost.
    QList<QPointer<ScriptedAction>> actions;
    // Null before the first request and also once the newest action has been destroyed, so use it
    // while a request is open.
    ScriptedAction *last() const { return actions.isEmpty() ? nullptr : actions.last().data(); }
    int startedActions() const
    {
        // A destroyed action can no longer be asked for its count and is taken as started once.
        // With the first action gone and a second one running, the sum is 1 + 1 = 2.
        int started = 0;
        for (const QPointer<ScriptedAction> &action : actions)
            started += action ? action->starts : 1;
        return started;
    }

    BTBaseAction *baseAction() override
    {
        // A new action is made only when none is current. While one is open the same object is
        // handed back; after an answer or a failure has cleared it, the next request gets a fresh
        // action, which the tests see as one more entry in actions.
        if (!currentBaseAction()) {
            auto *action = new ScriptedAction;
            actions << action;
            setBaseAction(action);
        }
        return currentBaseAction();
    }

protected:
    QVariantList tableViewArrayWithObj(const BTActionData &obj) override
    {
        // The row value is the group's size, 1 for each group made by answer(). std::get throws if
        // the data holds another kind of result, so this screen can only be fed through
        // ScriptedAction::answer().
        QVariantList rows;
        for (const BTGuideGroup &group : std::get<std::shared_ptr<BTGuideListInfo>>(obj)->result())
            rows << QVariant(group.size());
        return rows;
    }
    quint64 tableViewCountWithObj(const BTActionData &obj) override
    {
        // The total the list measures its rows against to decide whether more can be loaded. The
        // cast is from a signed number, so a negative total would turn into a huge one.
        return quint64(std::get<std::shared_ptr<BTGuideListInfo>>(obj)->countInNet);
    }
    // A fixed height lets the tests compute positions: 20 rows end at 20 * 60 = 1200, which is
    // where the footer is expected.
    int heightForRowAtIndexPath(int) const override { return 60; }
};

// Writes down the picture view's calls in the order they come, so one comparison checks which
// calls were made, how often and in what sequence.
struct NetImageDelegate : BTNetImageViewDelegate {
    QStringList steps;
    std::optional<BTImageError> error;
    void netImageViewDidStartLoad(BTNetImageView *) override { steps << "start"; }
    void netImageViewFinishShowImage(BTNetImageView *, const QImage &) override { steps << "shown"; }
    void netImageViewDidLoadImage(BTNetImageView *, const QImage &) override { steps << "loaded"; }
    void netImageViewDidFailLoadWithError(BTNetImageView *, const std::optional<BTImageError> &failure) override
    {
        // A failure without an error value is how the view reports a request it cancelled itself,
        // as when a new address replaces a running one. A real failure carries the error, kept
        // here for the test to read.
        steps << (failure ? "failed" : "cancelled");
        error = failure;
    }
};

// Counts the taps the empty view passes on, to compare with the taps that fall through to the view
// below.
struct EmptyTouches : BTEmptyViewTouchDelegate {
    int touches = 0;
    void touchEmptyView() override { ++touches; }
};

bool visible(QWidget *view)
{
    // Accepts null, since the screen's state views are removed rather than hidden and their
    // getters then return null. A removed view and a hidden one both count as not visible.
    return view && view->isVisible();
}
} // namespace

// Each test gets a new world and a new content host from init(). Pictures travel over a real local
// connection and are waited for with QTRY checks, while fades, transitions and scrolling move only
// when QZ_Timing::advance() is called.
class TestStoryListBase : public QObject {
    Q_OBJECT
    StoryScreenWorld w;
    // Lives as long as the test object. Each init() writes the deployment there again, because the
    // content host's port is read anew for every test.
    QTemporaryDir mDir;
    std::unique_ptr<DevServerStoryContent> mContent;

    QString iconUrl(const QString &name) const
    {
        // The port comes from the running host, so this is valid only after mContent has been
        // started. The pattern puts no slash around the folder, so kGuideFolder has to bring its
        // own at both ends.
        return QStringLiteral("https://127.0.0.1:%1%2icon/%3").arg(mContent->port()).arg(DevServerStoryContent::kGuideFolder, name);
    }
    // Matches any part of the requested path. Callers include the folder, as in "icon/101.png",
    // because "101.png" alone would also match "10101.png".
    int requestsFor(const QString &name) const { return int(mContent->requested().filter(name).size()); }
    // A picture view on the current screen.
    BTNetImageView *netImageView(NetImageDelegate *delegate)
    {
        // The top screen is the parent, which puts the picture inside a view tree. The fade
        // depends on that: outsideAViewTreeNoFade() shows the other case.
        auto *view = new BTNetImageView(QRect(20, 80, 40, 40), w.navigation->topViewController());
        view->setDefaultImage(BundleUtil::imageFromBundleImageNamed("cell_onestory_default.png").toImage());
        view->setDelegate(delegate);
        view->show();
        return view;
    }

private slots:
    void init()
    {
        w.setUp();
        w.route.routeTo({});
        // A picture kept in memory from an earlier test would be shown without a request and spoil
        // the request counts.
        QZ_WebImageCache::clearMemory();
        mContent = std::make_unique<DevServerStoryContent>();
        QVERIFY(mContent->start());
        // Written only after the host has started, because the deployment names the host's port.
        const QString deployment = SimulatorDeployment::write(
            mDir.path(), DevServerCertificates::shared(), QStringLiteral("127.0.0.1:9"),
            {{QStringLiteral("SR"), QStringLiteral("127.0.0.1:%1").arg(mContent->port())}});
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(deployment));
    }
    void cleanup()
    {
        // The world with its screens is taken down first, while the content host that their
        // pictures load from still exists.
        w.tearDown();
        mContent.reset();
        QZ_WebImageCache::clearMemory();
        // Repeated here although the test that forces the background also undoes it: a failed
        // check returns from the test at once and would leave the state to the next one.
        QZ_ApplicationState::shared()->setForcedBackground(std::nullopt);
    }

    // --- State views ---

    void errorTexts_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const QString readFailure = QStringLiteral("网络信息读取失败\n请点击屏幕重试\n  或者去听听本地故事吧！");
        // An empty domain stands for no error at all; errorTexts() turns it into an empty
        // optional.
        QTest::newRow("no error") << QString() << 0 << readFailure;
        // Same code as the next row but another domain, so it must get the general text. This
        // catches a view that looks at the code alone.
        QTest::newRow("another domain's -4") << BTServiceError::kWupDomain << -4 << readFailure;
        QTest::newRow("the services' -4") << BTServiceError::kServiceDomain << -4
                                          << QStringLiteral("当前无网络\n请点击屏幕刷新\n  或者去听听本地故事吧！");
        QTest::newRow("the services' -7") << BTServiceError::kServiceDomain << -7 << QStringLiteral("抱歉\n没有相关信息\n\n");
        QTest::newRow("the services' -3") << BTServiceError::kServiceDomain << -3 << readFailure;
    }
    void errorTexts()
    {
        QFETCH(QString, domain);
        QFETCH(int, code);
        QFETCH(QString, text);
        const std::optional<BTServiceError> error =
            domain.isEmpty() ? std::nullopt : std::optional(BTServiceError{domain, code});
        // The expected texts are Chinese, so the language is chosen before the view is built and
        // its label read.
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        BTNewErrorView view(error, {});
        QCOMPARE(view.label()->text(), text);
    }

    // The block stays in the vertical middle, and the error view's tap anywhere retries.
    void stateViewsCentreTheirBlock()
    {
        int retries = 0;
        auto *error = new BTNewErrorView(std::nullopt, [&retries] { ++retries; }, w.window.get());
        auto *loading = new BTNewLoadingView(w.window.get());
        for (QWidget *view : {static_cast<QWidget *>(error), static_cast<QWidget *>(loading)}) {
            view->setGeometry(0, 0, 375, 600);
            view->show();
        }
        // A centred block with its top at 200 in a view 600 high is itself 200 high: (600 - 200) /
        // 2 = 200.
        QCOMPARE(error->aboveView()->y(), 200);
        QCOMPARE(loading->aboveView()->y(), 200);
        // The loading view was created later and covers the same area, so it would take the tap
        // meant for the error view.
        loading->hide();
        // The point lies well below the centred block, which ends at 400, so a retry here shows
        // that the whole view reacts and not just the block.
        WindowInput::tap(error, QPoint(30, 550));
        QCOMPARE(retries, 1);
    }

    void emptyViewTaps_data()
    {
        QTest::addColumn<bool>("canTap");
        QTest::addColumn<bool>("withDelegate");
        QTest::addColumn<int>("touches");
        QTest::addColumn<int>("belowTaps");
        // A view that takes no taps must let them through. One that takes them swallows them even
        // when nobody is listening, which is the difference between this row and the next.
        QTest::newRow("no taps: they reach what lies below") << false << true << 0 << 1;
        QTest::newRow("taps without a delegate: nothing") << true << false << 0 << 0;
        QTest::newRow("taps with a delegate") << true << true << 1 << 0;
    }
    void emptyViewTaps()
    {
        QFETCH(bool, canTap);
        QFETCH(bool, withDelegate);
        QFETCH(int, touches);
        QFETCH(int, belowTaps);
        int below = 0;
        // The error view serves as a tap counter: its retry callback runs for each tap that gets
        // past the empty view. It has to be created first to lie underneath.
        auto *under = new BTNewErrorView(std::nullopt, [&below] { ++below; }, w.window.get());
        under->setGeometry(w.window->rect());
        under->show();
        EmptyTouches delegate;
        auto *empty = new BTEmptyView(QStringLiteral("还没有故事"), canTap, w.window.get());
        if (withDelegate)
            empty->setEmptyViewTouchDelegate(&delegate);
        empty->setGeometry(w.window->rect());
        empty->show();
        WindowInput::tap(empty);
        QCOMPARE(delegate.touches, touches);
        QCOMPARE(below, belowTaps);
    }

    void emptyViewUpdate()
    {
        auto *empty = new BTEmptyView(QStringLiteral("还没有故事"), false, w.window.get());
        empty->setPosOffSetY(-30);
        empty->setGeometry(0, 0, 375, 500);
        empty->show();
        // The middle of a view 500 high is 250, and the offset of -30 moves the block up to 220.
        QCOMPARE(empty->emptyBackgroundView()->geometry().center().y(), 250 - 30);
        empty->setImageName(QStringLiteral("no_such_picture.png"));
        // The picture name and text colour set beforehand are checked only after update(), the
        // call that brings them into the view. A name without a picture must end with the standard
        // picture, not an empty label.
        empty->update();
        auto *picture = qobject_cast<QLabel *>(empty->viewWithTag(BTEmptyView::kImageTag));
        QCOMPARE(picture->pixmap().toImage(), BundleUtil::imageFromBundleImageNamed("vedevevejianying.png").toImage());
        // name() gives the colour as lower-case hex, here #063b68 for 6, 59, 104, so the style
        // sheet has to spell it in that form.
        QVERIFY(empty->viewWithTag(BTEmptyView::kTextTag)->styleSheet().contains(QColor(6, 59, 104).name()));
        empty->setImageName(QStringLiteral("vedevevejianying_brown.png"));
        empty->setChangeTextColor(QColor(146, 119, 85));
        empty->update();
        QVERIFY(picture->pixmap().toImage() != BundleUtil::imageFromBundleImageNamed("vedevevejianying.png").toImage());
        QVERIFY(empty->viewWithTag(BTEmptyView::kTextTag)->styleSheet().contains(QColor(146, 119, 85).name()));
    }

    // Shown before the application went out of sight, it turns again once it is seen.
    void loadingViewTurnsAgainAfterTheBackground()
    {
        auto *loading = new BTNewLoadingView(w.window.get());
        loading->show();
        QZ_Timing::advance(250);
        QVERIFY(loading->greenView()->angle() > 1.0);
        QZ_ApplicationState::shared()->setForcedBackground(true);
        QVERIFY(loading->loadingAnimation());
        // Stops the turning by hand while the application counts as unseen. Coming back must start
        // it again without show() being called a second time.
        loading->loadingAnimation()->stop();
        QZ_ApplicationState::shared()->setForcedBackground(std::nullopt);
        // Fetched anew instead of kept from before, so the view is free to replace its animation
        // object on the way back.
        QVERIFY(loading->loadingAnimation());
        QCOMPARE(loading->loadingAnimation()->state(), QAbstractAnimation::Running);
        const double before = loading->greenView()->angle();
        QZ_Timing::advance(500);
        // The difference is taken without its sign, because the angle may have wrapped round to a
        // smaller number in between.
        QVERIFY(qAbs(loading->greenView()->angle() - before) > 1.0);
    }

    // --- Net picture view ---

    void sameAddressTwiceSendsOneRequest()
    {
        NetImageDelegate delegate;
        BTNetImageView *view = netImageView(&delegate);
        view->setUrlPath(iconUrl("101.png"));
        // Loading begins within setUrlPath() itself, so this can be checked without waiting.
        QVERIFY(view->isLoading());
        QVERIFY(!view->isLoaded());
        // The same address while its request is running must be ignored. A restart would show up
        // as a "cancelled" and a second "start" in the steps compared below.
        view->setUrlPath(iconUrl("101.png"));
        QTRY_VERIFY(delegate.steps.contains("shown"));
        // A fresh picture fades in above the default one, over half a second.
        QVERIFY(view->fadeOverlay());
        QVERIFY(!delegate.steps.contains("loaded"));
        // The wait above passes real time only, so the fade stands still until the clock is
        // advanced here. That makes the state between "shown" and "loaded" observable: "loaded" is
        // told when the fade has ended.
        QZ_Timing::advance(BTNetImageView::kFadeMsecs);
        QCOMPARE(delegate.steps, (QStringList{"start", "shown", "loaded"}));
        QVERIFY(!view->fadeOverlay());
        QVERIFY(view->isLoaded());
        // A third time, now with the picture loaded. It must not send a request either, so the
        // count stays at 1.
        view->setUrlPath(iconUrl("101.png"));
        QCOMPARE(requestsFor("icon/101.png"), 1);
        QVERIFY(QZ_WebImageLoader::isCached(iconUrl("101.png")));
    }

    void defaultPictureStandsIn()
    {
        NetImageDelegate delegate;
        BTNetImageView *view = netImageView(&delegate);
        view->setUrlPath(QString());
        // With an empty address the default picture is shown, but it does not count as loaded.
        QCOMPARE(view->image(), view->defaultImage());
        QVERIFY(!view->isLoaded());
        // A default set while an address is loading does not replace what is shown.
        view->setUrlPath(iconUrl("102.png"));
        QTRY_VERIFY(delegate.steps.contains("shown"));
        QZ_Timing::advance(BTNetImageView::kFadeMsecs);
        const QImage loaded = view->image();
        // The new default is 4 by 4, a different size from the icon's expected one, so the
        // comparison below would notice if it took the loaded picture's place.
        view->setDefaultImage(QImage(4, 4, QImage::Format_RGB32));
        QCOMPARE(view->image(), loaded);
    }

    void cachedPictureShowsAtOnce()
    {
        // Stored after init() has cleared the memory cache and before the view asks for it. The
        // single colour makes one pixel enough to recognise the picture.
        QVERIFY(QZ_WebImageCache::shared().store(iconUrl("103.png"), pngOfColour({8, 8}, Qt::magenta)));
        NetImageDelegate delegate;
        BTNetImageView *view = netImageView(&delegate);
        view->setUrlPath(iconUrl("103.png"));
        // Checked without waiting: a cached picture is shown inside setUrlPath(). It reports
        // "shown" alone, with neither "start" nor "loaded", so a delegate cannot count on those
        // two for every address.
        QCOMPARE(delegate.steps, QStringList{"shown"});
        QVERIFY(!view->fadeOverlay());
        QCOMPARE(view->image().pixelColor(0, 0), QColor(Qt::magenta));
        QCOMPARE(requestsFor("icon/103.png"), 0);
    }

    void outsideAViewTreeNoFade()
    {
        NetImageDelegate delegate;
        // Declared after the delegate and so destroyed before it. The view has no parent and is
        // never shown.
        BTNetImageView view(QRect(0, 0, 40, 40));
        view.setDelegate(&delegate);
        view.setUrlPath(iconUrl("201.png"));
        // The virtual clock is not advanced here, so "loaded" can only arrive because there is no
        // fade to wait for.
        QTRY_VERIFY(delegate.steps.contains("loaded"));
        QCOMPARE(delegate.steps, (QStringList{"start", "shown", "loaded"}));
        QVERIFY(view.isLoaded());
    }

    void tapToLoad()
    {
        NetImageDelegate delegate;
        BTNetImageView *view = netImageView(&delegate);
        // Has to be set before the address, otherwise setUrlPath() would send the request straight
        // away.
        view->setSendRequestOnClick(true);
        view->setUrlPath(iconUrl("202.png"));
        QCOMPARE(view->image(), view->defaultImage());
        QCOMPARE(requestsFor("icon/202.png"), 0);
        WindowInput::tap(view);
        QVERIFY(view->isLoading());
        // A tap while loading sends nothing more.
        WindowInput::tap(view);
        QTRY_VERIFY(delegate.steps.contains("shown"));
        QZ_Timing::advance(BTNetImageView::kFadeMsecs);
        // The third tap, with the picture already there. Three taps in total must leave a single
        // request at the host.
        WindowInput::tap(view);
        QCOMPARE(requestsFor("icon/202.png"), 1);
        QVERIFY(view->isLoaded());
    }

    void badAddressesKeepTheDefault_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("defaultShown");
        // The only row whose path is used as it stands. "ftp" and "bundle" are markers that the
        // test replaces with complete addresses.
        QTest::newRow("a body that is no picture") << "audio/10101.mp3" << QStringList{"start", "failed"} << 1 << true;
        QTest::newRow("not http(s)") << "ftp" << QStringList() << 0 << true;
        // Read from the cache alone: without it there, nothing at all.
        QTest::newRow("bundle:// not in the cache") << "bundle" << QStringList() << 0 << false;
    }
    void badAddressesKeepTheDefault()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, steps);
        QFETCH(int, requests);
        QFETCH(bool, defaultShown);
        QString url = QStringLiteral("https://127.0.0.1:%1%2%3").arg(mContent->port()).arg(DevServerStoryContent::kGuideFolder, path);
        if (path == "ftp")
            url = QStringLiteral("ftp://127.0.0.1:%1/icon.png").arg(mContent->port());
        if (path == "bundle")
            url = QStringLiteral("bundle://icon.png");
        NetImageDelegate delegate;
        BTNetImageView *view = netImageView(&delegate);
        view->setUrlPath(url);
        // Rows without a request are settled as soon as setUrlPath() returns, so there is nothing
        // to wait for.
        if (requests)
            QTRY_VERIFY(!view->isLoading());
        QCOMPARE(delegate.steps, steps);
        if (path.startsWith("audio")) {
            // The optional may be read here because the steps compared above include "failed",
            // which is recorded together with a real error.
            QCOMPARE(delegate.error->code, BTImageError::kNotAPicture);
            QVERIFY(!QZ_WebImageCache::shared().contains(url));
        }
        // The bundle row expects an empty picture, not the default one, since that address leaves
        // the view untouched.
        QCOMPARE(view->image(), defaultShown ? view->defaultImage() : QImage());
        // The host is new for each test, so its whole request list belongs to this one address.
        QCOMPARE(int(mContent->requested().size()), requests);
    }

    void aNewAddressCancelsTheRunningRequest()
    {
        NetImageDelegate delegate;
        BTNetImageView *view = netImageView(&delegate);
        view->setUrlPath(iconUrl("301.png"));
        view->setUrlPath(iconUrl("302.png"));
        // The first request's end is told between the two starts, and as cancelled, not failed. A
        // delegate therefore sees each start closed before the next one opens.
        QCOMPARE(delegate.steps, (QStringList{"start", "cancelled", "start"}));
        QTRY_VERIFY(delegate.steps.contains("shown"));
        QZ_Timing::advance(BTNetImageView::kFadeMsecs);
        QCOMPARE(delegate.steps.count("loaded"), 1);
    }

    // --- Action-driven list ---

    void firstAppearanceLoadsAndFills()
    {
        auto *screen = w.push(new ScriptedListScreen);
        // Pushing the screen makes it appear, and that alone sends the first request.
        QCOMPARE(screen->startedActions(), 1);
        QVERIFY(visible(screen->waitingView()));
        screen->last()->answer(3, 3);
        QVERIFY(!screen->waitingView());
        QCOMPARE(screen->tableView()->rowCount(), 3);
        // The finished action is let go of, which is what allows baseAction() to make a new one
        // next time.
        QVERIFY(!screen->currentBaseAction());
        QVERIFY(!screen->loadMoreFooterView());
    }

    void appearingAgain_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("actions");
        QTest::newRow("rows held: no request") << false << 1;
        QTest::newRow("forced: a request at every appearance") << true << 2;
    }
    void appearingAgain()
    {
        QFETCH(bool, force);
        QFETCH(int, actions);
        auto *screen = w.push(new ScriptedListScreen);
        // Set after the first appearance, so it can only affect the return to this screen.
        screen->setForceRequestWhenAppear(force);
        screen->last()->answer(2, 2);
        auto *above = w.push(new BTBaseViewController);
        above->setNavBarTitle(QStringLiteral("上面"));
        WindowInput::tap(above->leftItemButton());
        // Lets the way back finish on the virtual clock before the stack and the requests are
        // looked at.
        QZ_Timing::advance(1000);
        QCOMPARE(w.navigation->topViewController(), screen);
        QCOMPARE(screen->startedActions(), actions);
        // The forced request is left unanswered, so its loading view must still be there, even
        // over the two rows already held.
        QCOMPARE(visible(screen->waitingView()), force);
    }

    void loadMoreFooter_data()
    {
        QTest::addColumn<bool>("needPull");
        QTest::addColumn<QList<int>>("answers"); // rows, total pairs
        QTest::addColumn<QList<bool>>("footer");
        // The numbers go in pairs, one pair per answer: 2 of 5 leaves rows to fetch and needs the
        // footer, 5 of 5 does not.
        QTest::newRow("fewer than the total, then all") << true << QList<int>{2, 5, 5, 5} << QList<bool>{true, false};
        QTest::newRow("all, then fewer again") << true << QList<int>{3, 3, 4, 9} << QList<bool>{false, true};
        QTest::newRow("never without pull to load") << false << QList<int>{2, 5, 3, 9} << QList<bool>{false, false};
    }
    void loadMoreFooter()
    {
        QFETCH(bool, needPull);
        QFETCH(QList<int>, answers);
        QFETCH(QList<bool>, footer);
        auto *screen = new ScriptedListScreen;
        // Set before the push, so it is in force when the first answer decides about the footer.
        screen->setNeedPullAndrefresh(needPull);
        w.push(screen);
        for (int i = 0; i < footer.size(); ++i) {
            // The first answer goes to the request sent by the push. Each later one needs a
            // reload, because the answer before it has used up its action.
            if (i > 0)
                screen->reloadTableViewDataSource();
            screen->last()->answer(answers.at(2 * i), answers.at(2 * i + 1));
            QCOMPARE(visible(screen->loadMoreFooterView()), footer.at(i));
        }
    }

    // Let go at the end of a list that can grow, it asks for the next page with a fresh action.
    void pullingTheFooterAsksForMore()
    {
        auto *screen = w.push(new ScriptedListScreen);
        screen->last()->answer(20, 25);
        BTLoadMoreFooterView *footer = screen->loadMoreFooterView();
        QVERIFY(visible(footer));
        QCOMPARE(footer->y(), 20 * 60);
        ScriptedAction *first = screen->last();
        QWidget *viewport = screen->tableView()->viewport();
        auto pullUp = [viewport] {
            QWindow *window = viewport->window()->windowHandle();
            const QPoint start = WindowInput::pointOver(viewport);
            QTest::mousePress(window, Qt::LeftButton, {}, start);
            // The list follows the hand on the animation clock.
            for (int i = 1; i <= 12; ++i) {
                // Twelve moves of 40 pixels make a pull of 480 in all, with 20 ms of virtual time
                // after each so the scroller sees a moving hand instead of a jump.
                QTest::mouseMove(window, start - QPoint(0, 40 * i));
                QZ_Timing::advance(20);
            }
            QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(0, 480));
            // Ends any glide or bounce left over from the stroke, so the next pull starts from a
            // list at rest.
            QScroller::scroller(viewport)->stop();
        };
        // Half-way down nothing is asked; at the end the let-go asks for more.
        pullUp();
        QCOMPARE(screen->startedActions(), 1);
        QScrollBar *bar = screen->tableView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        // The footer moves with the rows: its place in the viewport is 1200 minus the distance
        // scrolled.
        QCOMPARE(footer->y(), 20 * 60 - bar->maximum());
        pullUp();
        QCOMPARE(screen->startedActions(), 2);
        QVERIFY(screen->last() != first);
        QCOMPARE(footer->state(), BTLoadMoreFooterView::State::Loading);
        // A load-more shows no loading view, and a second pull while it runs asks nothing.
        QVERIFY(!screen->waitingView());
        pullUp();
        QCOMPARE(screen->startedActions(), 2);
        // The answer to a load-more carries the whole list, not just the new page. The rows become
        // 25, not 20 + 25 = 45, and with 25 of 25 held the footer goes.
        screen->last()->answer(25, 25);
        QVERIFY(!screen->loadMoreFooterView());
        QCOMPARE(screen->tableView()->rowCount(), 25);
    }

    // However the list comes to its end (its scroll bar, a flick by finger or mouse, wheel
    // notches), the footer there is in sight and, at rest, says more can come; held pulled past the
    // end it says to let go, and the let-go asks for the next page while the footer says it is
    // loading. A wheel turned on at the end asks too.
    void theFooterFollowsTheHandAtTheEnd_data()
    {
        QTest::addColumn<QString>("reach");
        QTest::addColumn<QString>("pull");
        QTest::newRow("scroll bar, held pull") << "bar" << "held";
        QTest::newRow("finger flicks, held pull") << "fingerFlick" << "held";
        QTest::newRow("mouse flicks, held pull") << "mouseFlick" << "held";
        QTest::newRow("wheel notches, held pull") << "wheel" << "held";
        QTest::newRow("wheel notches, a notch on") << "wheel" << "wheel";
    }
    void theFooterFollowsTheHandAtTheEnd()
    {
        QFETCH(QString, reach);
        QFETCH(QString, pull);
        auto *screen = w.push(new ScriptedListScreen);
        screen->last()->answer(20, 25);
        BTLoadMoreFooterView *footer = screen->loadMoreFooterView();
        QWidget *viewport = screen->tableView()->viewport();
        const auto footerInSight = [footer, viewport] {
            // The label's rectangle is brought into viewport coordinates and must fit entirely, so
            // a footer with only its edge showing does not pass.
            const QRect label(footer->mapTo(viewport, footer->statusLabel()->geometry().topLeft()), footer->statusLabel()->size());
            return viewport->rect().contains(label);
        };
        QVERIFY(!footerInSight());

        QScrollBar *bar = screen->tableView()->verticalScrollBar();
        const QScroller *scroller = QScroller::scroller(viewport);
        const QPoint middle = viewport->rect().center();
        // Short flicks: the last one glides to the end rather than drags past it.
        const QPoint up(0, -viewport->height() / 8);
        // The limit on strokes makes a list that never reaches its end fail at the comparison
        // below instead of looping for ever. The scroll bar row needs one round.
        for (int stroke = 0; stroke < 30 && bar->value() < bar->maximum(); ++stroke) {
            if (reach == "bar")
                bar->setValue(bar->maximum());
            else if (reach == "fingerFlick")
                WindowInput::swipe(viewport, middle, up, 2);
            else if (reach == "mouseFlick")
                WindowInput::drag(viewport, middle, up, 2);
            else
                WindowInput::wheel(viewport, QPoint(0, -120));
            // Each poll first advances the virtual clock by 20 ms and then looks at the scroller,
            // because waiting in real time alone would never bring it to rest. The inner
            // parentheses keep the comma from splitting the macro's arguments.
            QTRY_VERIFY_WITH_TIMEOUT((QZ_Timing::advance(20), scroller->state() == QScroller::Inactive), QZTest::kEventMsecs);
        }
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(footerInSight());
        QCOMPARE(footer->statusLabel()->text(), QStringLiteral("上拉加载更多"));
        // Arriving at the end must not ask for anything by itself; only a further pull or notch
        // may.
        QCOMPARE(screen->startedActions(), 1);

        if (pull == "wheel") {
            WindowInput::wheel(viewport, QPoint(0, -120));
        } else {
            QWindow *window = viewport->window()->windowHandle();
            const QPoint start = WindowInput::pointOver(viewport);
            QTest::mousePress(window, Qt::LeftButton, {}, start);
            // The list follows the hand on the animation clock.
            QTest::mouseMove(window, start - QPoint(0, 30));
            QZ_Timing::advance(20);
            // A pull of 30 pixels is too short to arm the footer, so it keeps its resting text.
            QCOMPARE(footer->statusLabel()->text(), QStringLiteral("上拉加载更多"));
            for (int i = 2; i <= 10; ++i) {
                QTest::mouseMove(window, start - QPoint(0, 30 * i));
                QZ_Timing::advance(20);
            }
            QCOMPARE(footer->statusLabel()->text(), QStringLiteral("松开即可加载更多"));
            // The text has changed but the hand still holds the list: the request belongs to the
            // release, not to crossing the limit.
            QCOMPARE(screen->startedActions(), 1);
            QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(0, 300));
        }
        QCOMPARE(screen->startedActions(), 2);
        QCOMPARE(footer->statusLabel()->text(), QStringLiteral("正在加载..."));
        // After the let-go the list springs back. The footer has to stay in sight at rest so that
        // its loading text can be read.
        QTRY_VERIFY_WITH_TIMEOUT((QZ_Timing::advance(20), scroller->state() == QScroller::Inactive), QZTest::kEventMsecs);
        QVERIFY(footerInSight());
    }

    void failures_data()
    {
        QTest::addColumn<int>("rowsBefore");
        QTest::addColumn<bool>("errorView");
        QTest::newRow("rows shown: they stay, no error view") << 2 << false;
        QTest::newRow("nothing shown: the error view") << 0 << true;
    }
    void failures()
    {
        QFETCH(int, rowsBefore);
        QFETCH(bool, errorView);
        auto *screen = w.push(new ScriptedListScreen);
        if (rowsBefore) {
            // Two rows of nine are shown first. The answer uses up the first action, so a reload
            // is needed to have a second one that can fail.
            screen->last()->answer(rowsBefore, 9);
            screen->reloadTableViewDataSource();
        }
        screen->last()->fail(-4);
        QVERIFY(!screen->waitingView());
        QVERIFY(!screen->currentBaseAction());
        QCOMPARE(visible(screen->errorView()), errorView);
        QCOMPARE(screen->isErrorShowing(), errorView);
        QCOMPARE(screen->itemArray().size(), rowsBefore);
        // What follows concerns the error view, which exists only when there were no rows to keep.
        if (!errorView)
            return;
        QCOMPARE(screen->errorView()->label()->text(), BTNewErrorView::textForError(BTServiceError{BTServiceError::kServiceDomain, -4}));
        // A tap on it: the loading view and a fresh action.
        WindowInput::tap(screen->errorView(), QPoint(100, 400));
        // One action from the push and one from the tap.
        QCOMPARE(screen->startedActions(), 2);
        QVERIFY(visible(screen->waitingView()));
        QVERIFY(!screen->errorView());
        screen->last()->answer(1, 1);
        QCOMPARE(screen->tableView()->rowCount(), 1);
    }

    void leavingDuringARequestDropsIt()
    {
        auto *screen = w.push(new ScriptedListScreen);
        // Guarded, because leaving the screen may destroy the action.
        QPointer<ScriptedAction> running = screen->last();
        QVERIFY(visible(screen->waitingView()));
        w.navigation->popViewController();
        QZ_Timing::advance(1000);
        QCOMPARE(w.navigation->topViewController()->objectName(), QStringLiteral("root"));
        QVERIFY(!screen->waitingView());
        QVERIFY(!screen->currentBaseAction());
        // Either outcome will do: a destroyed action, or a living one without a delegate. In both
        // cases a late answer cannot reach the screen.
        QVERIFY(!running || !running->actionDelegate());
    }

    void unusedMembers()
    {
        auto *screen = w.push(new ScriptedListScreen);
        screen->last()->answer(2, 2);
        screen->showItemError(std::nullopt);
        // The error state is set even though two rows are held, unlike a failed request, which
        // leaves a filled list without an error view.
        QVERIFY(screen->isErrorShowing());
        screen->removeError();
        QVERIFY(!screen->isErrorShowing());
        BTEmptyView *empty = screen->showErrorView(QStringLiteral("没有内容"), false);
        QCOMPARE(BTWindowHelper::tagOf(empty), BTMachineBaseActionVC::kEmptyViewTag);
        QCOMPARE(empty->y(), int(KPScreen::transToKPSizeLandscape(40)));
        screen->removeEmptyView();
        // Waited for, since the view may be destroyed only when control is back in the event loop.
        QTRY_VERIFY(!screen->findChild<BTEmptyView *>());
        // Stays false even after an answer that held 2 of 2 rows, so it cannot be used to tell
        // whether the list is complete.
        QVERIFY(!screen->isGetAll());
        QVERIFY(!screen->tableViewHeaderView() && !screen->tableViewFooterView());
    }
};

// The moc include that follows is needed because this source file itself declares classes with
// Q_OBJECT.
QZ_TEST_REGISTER(TestStoryListBase)
#include "tst_storylistbase.moc"
