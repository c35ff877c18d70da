#include "AppOnDemoWorld.h"
#include "DemoWorldScreens.h"
#include "DevServerChat.h"
#include "DevServerDeployment.h"
#include "DevServerHttpServices.h"
#include "DevServerMemberNotices.h"
#include "HandStrokes.h"
#include "QZTest.h"
#include "QZ_AccountScreens.h"
#include "QZ_AppStyle.h"
#include "QZ_BaseViewController.h"
#include "QZ_ContactsScreens.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_FMDBEngine.h"
#include "QZ_HomeAdBanner.h"
#include "QZ_HomeGuideView.h"
#include "QZ_HomeSchoolScreens.h"
#include "QZ_InfoScreens.h"
#include "QZ_KeyWindow.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PageControl.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SegmentedControl.h"
#include "QZ_SetGameViewController.h"
#include "QZ_SettingTableViewCell.h"
#include "QZ_SettingsScreens.h"
#include "QZ_Timing.h"
#include "QZ_TouchScrolling.h"
#include "QZ_UserGuidePageViewController.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceScreens.h"
#include "QZ_WebScreens.h"

#include <QAbstractScrollArea>
#include <QHostAddress>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>

using namespace DemoWorldScreens;
using namespace HandStrokes;

namespace {
// The screen's list: the tallest scroll area in sight that has more than it shows.
QAbstractScrollArea *scrollingListOf(QWidget *window)
{
    QAbstractScrollArea *list = nullptr;
    for (auto *area : window->findChildren<QAbstractScrollArea *>()) {
        if (!area->isVisible() || area->verticalScrollBar()->maximum() <= 0 || !inSight(window, area->viewport()))
            continue;
        if (!list || area->viewport()->height() > list->viewport()->height())
            list = area;
    }
    return list;
}

// Not named screens: the user agreement as the application shows it abroad, its own text, and
// the first-run guide, which the start shows before any tab.
const QString kEnglishAgreement = QStringLiteral("user agreement text");
const QString kFirstRunGuide = QStringLiteral("first-run guide");

QZ_BaseViewController *create(const Screen &screen)
{
    const QZ_ScreenFactoryTable &table = QZ_ScreenFactoryTable::shared();
    if (screen.name == kEnglishAgreement)
        return table.createWebPage(QZ_WebPage{{}, QStringLiteral("User Agreement"), 0, QStringLiteral("protocol_en.txt"), {}});
    if (screen.name == kFirstRunGuide)
        return new QZ_UserGuidePageViewController([] {});
    return table.createNamedScreen(screen.name, screen.args);
}

} // namespace

// The application's scrolling screens on the demo world, in a window of the smallest phone's
// height: each one's list goes to its far end under a finger and under a mouse drag, each pager
// turns page by page, and the strokes open nothing on their way.
class TstScreenScrolling : public QObject {
    Q_OBJECT

    // The banner's pictures are the simulator's, on 127.0.0.1, which
    // answers the key the application ships with.
    DevServerHttpServices mServices{
        DevServerDeployment::readBase(QZ_SOURCE_DIR "/resources/deployment.json").value(QStringLiteral("httpVerifyKey")).toString()};
    AppOnDemoWorld mApp;

    // A screen whose content is taller (or wider) than the window on the demo world, and the
    // area that scrolls: by default the tallest list in sight.
    struct Scrolling {
        Screen screen;
        std::function<QAbstractScrollArea *(QZ_BaseViewController *)> area = {};
    };
    static QList<Scrolling> screens()
    {
        return {
            {{"QZ_DeviceSettingViewController", kVq71, {}}},
            {{"QZ_DeviceSettingViewController", kP3708, {}}},
            {{"QZ_MineViewController", kVq71, {}}},
            {{"QZ_NewHomeSchoolMainPageViewController", kVq71, {}}},
            {{"QZ_VoiceViewController", kVq71, {{"device", device(kVq71)}}}},
            {{"QZ_NewHomeSchoolHomeAddressListPageViewController", kP3708, {}}},
            {{"QZ_ContactViewController", kP3708, {{"mHandleDevice", device(kP3708)}}}},
            {{"QZ_MainViewController", kVq71, {}}},
            // The home tab's strip of watches, wider than its place.
            {{"QZ_MainViewController", kVq71, {}},
             [](QZ_BaseViewController *screen) -> QAbstractScrollArea * {
                 return qobject_cast<QZ_MainViewController *>(screen)->mIconScrollview();
             }},
            {{"QZ_PushMsgViewController", kVq71, {}}},
            {{"QZ_AddContactViewController", kP3708, {{"no", -1}, {"imei", kP3708}, {"showPhone", true}}}},
            {{"QZ_AddIssuranceViewController", kVq18w, {{"termsUrl", "https://127.0.0.1:1/insurance/terms.html"}}}},
            {{kEnglishAgreement, kVq71, {}}},
        };
    }

    // A screen that pages sideways on the demo world: its pager and what the screen shows as the
    // current page (the watch, game or picture), which follows each settled turn.
    struct Paging {
        Screen screen;
        std::function<QZ_PagedScrollArea *(QZ_BaseViewController *)> pager;
        std::function<QString(QZ_BaseViewController *)> shown;
        QStringList shownByPage;
    };
    static QList<Paging> pagingScreens()
    {
        const auto home = [](QZ_BaseViewController *screen) { return qobject_cast<QZ_MainViewController *>(screen); };
        const auto pageOf = [](const QZ_PageControl *control) { return QString::number(control->currentPage()); };
        return {
            // The watch of the page is current: the strip selects its tab and the name is its.
            {{"QZ_MainViewController", kVq71, {}},
             [home](QZ_BaseViewController *screen) { return home(screen)->mShortcutScrollview(); },
             [home](QZ_BaseViewController *screen) {
                 QZ_MainViewController *tab = home(screen);
                 const int current = tab->mCurWearIndex();
                 if (tab->mIconScrollview()->selectedButton() != tab->mIconScrollview()->buttons().value(current))
                     return QStringLiteral("the strip on another tab than %1").arg(current);
                 return QStringLiteral("%1 %2").arg(current).arg(tab->mDeviceNameLabel()->text());
             },
             {"0 小明", "1 小红", "2 小刚"}},
            {{"QZ_MainViewController", kVq71, {}},
             [home](QZ_BaseViewController *screen) { return home(screen)->mTopView()->mAdScrollView(); },
             [home, pageOf](QZ_BaseViewController *screen) { return pageOf(home(screen)->mTopView()->mAdPageControl()); },
             {"0", "1", "2"}},
            {{"QZ_SetGameViewController", kVq71, {}},
             [](QZ_BaseViewController *screen) { return qobject_cast<QZ_SetGameViewController *>(screen)->mBackScrollview(); },
             [](QZ_BaseViewController *screen) {
                 return QString::number(qobject_cast<QZ_SetGameViewController *>(screen)->mGameTypeSeg()->selectedSegmentIndex());
             },
             {"0", "1", "2"}},
            {{kFirstRunGuide, kVq71, {}},
             [](QZ_BaseViewController *screen) { return qobject_cast<QZ_UserGuidePageViewController *>(screen)->mainScrollView(); },
             [pageOf](QZ_BaseViewController *screen) {
                 return pageOf(qobject_cast<QZ_UserGuidePageViewController *>(screen)->mainPageControl());
             },
             {"0", "1", "2"}},
        };
    }

private slots:
    void initTestCase()
    {
        QZ_AppStyle::install();
        QZ_TouchScrolling::enableEverywhere();
        QVERIFY2(mServices.start(QHostAddress::LocalHost), qPrintable(mServices.errorString()));
        QVERIFY(mApp.start({{QStringLiteral("N1"), mServices.roleHosts().value(QStringLiteral("N1"))}}));
        mApp.setUp();
        QZ_VoiceManagerment::install();
        // The notices the watch sends after the login, more than a page of the list.
        DevServerMemberNotices notices(mApp.server, mApp.simulation->accounts());
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        QZ_Timing::advance(DevServerMemberNotices::kDelayMs);
        QVERIFY(QTest::qWaitFor(
            [] {
                const int count = DevServerMemberNotices::kNoticeCount;
                return QZ_FMDBEngine::shareQZFMDBEngine()->readPushMsgWithRowNum(0, count).size() == count;
            },
            QZTest::kEventMsecs));
        // A chat longer than the screen.
        DevServerChat &chat = mApp.simulation->chat();
        for (int sent = 1; sent <= 12; ++sent) {
            QVERIFY(!chat.sendFromWatch(kVq71, DevServerChat::Kind::Text).isEmpty());
            QVERIFY(QTest::qWaitFor([&] { return chat.delivered().size() == sent; }, QZTest::kEventMsecs));
        }
        QZ_AccountScreens::registerScreens();
        QZ_SettingsScreens::registerScreens();
        QZ_InfoScreens::registerScreens();
        QZ_VoiceScreens::registerScreens();
        QZ_ContactsScreens::registerScreens();
        QZ_HomeSchoolScreens::registerScreens();
        QZ_WebScreens::registerScreens();
        QZ_KeyWindow::window()->resize(QZ_KeyWindow::kDefaultWidth, 480);
        // The home tab's first-run guide, over the whole window, has had its turn.
        QZ_HomeGuideView::markShown();
    }

    void cleanupTestCase() { mApp.tearDown(); }

    void everyListScrollsToItsEndByHand_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<Hand>("hand");
        const QList<Scrolling> all = screens();
        for (int i = 0; i < all.size(); ++i) {
            const QString row = all[i].screen.name + QLatin1Char(' ') + QString::number(i);
            QTest::newRow(qPrintable(row + " finger")) << i << Hand::Finger;
            QTest::newRow(qPrintable(row + " mouse")) << i << Hand::Mouse;
        }
    }

    void everyListScrollsToItsEndByHand()
    {
        QFETCH(int, index);
        QFETCH(Hand, hand);
        const Scrolling scrolling = screens().at(index);
        const Screen &screen = scrolling.screen;
        selectWatch(screen.imei);
        QZ_BaseViewController *shown = create(screen);
        QVERIFY2(shown, qPrintable("no screen " + screen.name));
        QPointer<QZ_NavigationController> navigation = present(shown);

        QAbstractScrollArea *list = scrolling.area ? scrolling.area(shown) : scrollingListOf(QZ_KeyWindow::window());
        QVERIFY2(list, "nothing to scroll on this screen");
        QVERIFY(inSight(QZ_KeyWindow::window(), list->viewport()));
        const bool sideways = list->verticalScrollBar()->maximum() <= 0;
        QScrollBar *bar = sideways ? list->horizontalScrollBar() : list->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "nothing more than it shows");
        // Towards the far end: a chat opens at its newest message and goes back to its oldest.
        const bool opensAtItsEnd = bar->value() == bar->maximum();
        const int farEnd = opensAtItsEnd ? bar->minimum() : bar->maximum();
        const QSize size = list->viewport()->size();
        const auto along = [sideways](int at, int across) { return sideways ? QPoint(at, across) : QPoint(across, at); };
        const int length = sideways ? size.width() : size.height();
        const int across = (sideways ? size.height() : size.width()) / 2;
        const QPoint from = along(opensAtItsEnd ? length / 4 : length * 3 / 4, across);
        const QPoint by = along(opensAtItsEnd ? length / 2 : -length / 2, 0);
        const auto *home = qobject_cast<QZ_MainViewController *>(shown);
        const int watchBefore = home ? home->mCurWearIndex() : 0;
        for (int strokes = 0; strokes < 40 && bar->value() != farEnd; ++strokes) {
            handStroke(hand, list->viewport(), from, by);
            QVERIFY(cameToRest(QScroller::scroller(list->viewport())));
            QCOMPARE(navigation->topViewController(), shown);
        }
        QCOMPARE(bar->value(), farEnd);
        // Where it stands shows in a thin indicator, not a desktop scroll bar.
        QVERIFY(!list->verticalScrollBar()->isVisible() && !list->horizontalScrollBar()->isVisible());
        QCOMPARE(list->viewport()->width(), list->width() - list->frameWidth() * 2);
        // Nor does a row where a stroke began keep its pressed look, nor a tab it began on take
        // the watch.
        for (const QZ_SettingTableViewCell *row : list->findChildren<QZ_SettingTableViewCell *>())
            QVERIFY2(!row->isSelected(), qPrintable(row->objectName()));
        if (home)
            QCOMPARE(home->mCurWearIndex(), watchBefore);

        delete navigation.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The screens that page sideways: half a width turns to the neighbouring page and back by
    // finger and by mouse, in a flick or a held stroke, each turn announced once it has settled on
    // a whole page and followed by what the screen shows as current; a fifth of a width either
    // way springs back.
    void everyPagerTurnsPageByPage_data()
    {
        const QList<Paging> all = pagingScreens();
        addHandRows(all.size(), [&all](int i) { return all[i].screen.name + QLatin1Char(' ') + QString::number(i); });
    }
    void everyPagerTurnsPageByPage()
    {
        QFETCH(int, index);
        QFETCH(Hand, hand);
        QFETCH(int, steps);
        const Paging paging = pagingScreens().at(index);
        selectWatch(paging.screen.imei);
        QZ_BaseViewController *shown = create(paging.screen);
        QVERIFY2(shown, qPrintable("no screen " + paging.screen.name));
        QPointer<QZ_NavigationController> navigation = present(shown);

        QZ_PagedScrollArea *pager = paging.pager(shown);
        // The banner's pictures come from the news host.
        QTRY_VERIFY_WITH_TIMEOUT((QZ_Timing::advance(20), pager->pageCount() > 1), QZTest::kEventMsecs);
        QVERIFY2(pager->isVisible() && inSight(QZ_KeyWindow::window(), pager->viewport()), "the pager is out of sight");
        const int width = pager->viewport()->width();
        QSignalSpy settled(pager, &QZ_PagedScrollArea::pageSettled);
        const int start = pager->currentPage();
        QCOMPARE(paging.shown(shown), paging.shownByPage.value(start));
        // Towards a page there is, and back.
        const int way = start + 1 < pager->pageCount() ? 1 : -1;
        const QList<std::pair<double, int>> turns{
            {0.5 * way, start + way}, {0.2 * way, start + way}, {-0.2 * way, start + way}, {-0.5 * way, start}};
        for (const auto &[share, page] : turns) {
            const qsizetype before = settled.size();
            // From the side the hand pulls away from, as a thumb does.
            const QPoint from(share > 0 ? width * 3 / 4 : width / 4, pager->viewport()->height() / 2);
            handStroke(hand, pager->viewport(), from, QPoint(-qRound(width * share), 0), steps);
            QTRY_COMPARE_WITH_TIMEOUT((QZ_Timing::advance(20), settled.size()), before + 1, QZTest::kEventMsecs);
            QCOMPARE(settled.last().first().toInt(), page);
            QCOMPARE(pager->horizontalScrollBar()->value(), page * width);
            QCOMPARE(paging.shown(shown), paging.shownByPage.value(page));
            QCOMPARE(navigation->topViewController(), shown);
        }

        delete navigation.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QZ_TEST_REGISTER(TstScreenScrolling)
#include "tst_screenscrolling.moc"
