#include "AppOnDemoWorld.h"
#include "DemoWorldScreens.h"
#include "DevServerChat.h"
#include "DevServerMemberNotices.h"
#include "QZTest.h"
#include "QZ_AccountScreens.h"
#include "QZ_AppStyle.h"
#include "QZ_BaseViewController.h"
#include "QZ_ContactsScreens.h"
#include "QZ_FMDBEngine.h"
#include "QZ_HomeGuideView.h"
#include "QZ_HomeSchoolScreens.h"
#include "QZ_InfoScreens.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingTableViewCell.h"
#include "QZ_SettingsScreens.h"
#include "QZ_Timing.h"
#include "QZ_TouchScrolling.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceScreens.h"
#include "QZ_WebScreens.h"
#include "WindowInput.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>

using namespace DemoWorldScreens;

namespace {
enum class Hand { Finger, Mouse };

// Shown and not covered: a pager's pages beside the current one are visible too.
bool inSight(QWidget *window, QAbstractScrollArea *area)
{
    QWidget *viewport = area->viewport();
    QWidget *hit = window->childAt(viewport->mapTo(window, viewport->rect().center()));
    return hit && (hit == viewport || viewport->isAncestorOf(hit));
}

// The screen's list: the tallest scroll area in sight that has more than it shows.
QAbstractScrollArea *scrollingListOf(QWidget *window)
{
    QAbstractScrollArea *list = nullptr;
    for (auto *area : window->findChildren<QAbstractScrollArea *>()) {
        if (!area->isVisible() || area->verticalScrollBar()->maximum() <= 0 || !inSight(window, area))
            continue;
        if (!list || area->viewport()->height() > list->viewport()->height())
            list = area;
    }
    return list;
}

// Not a named screen: the user agreement as the application shows it abroad, its own text.
const QString kEnglishAgreement = QStringLiteral("user agreement text");

QZ_BaseViewController *create(const Screen &screen)
{
    const QZ_ScreenFactoryTable &table = QZ_ScreenFactoryTable::shared();
    if (screen.name == kEnglishAgreement)
        return table.createWebPage(QZ_WebPage{{}, QStringLiteral("User Agreement"), 0, QStringLiteral("protocol_en.txt"), {}});
    return table.createNamedScreen(screen.name, screen.args);
}

void waitUntilAtRest(QAbstractScrollArea *list)
{
    const QScroller *scroller = QScroller::scroller(list->viewport());
    QTRY_VERIFY((QZ_Timing::advance(50), scroller->state() == QScroller::Inactive));
}
} // namespace

Q_DECLARE_METATYPE(Hand)

// The application's scrolling screens on the demo world, in a window of the smallest phone's
// height: each one's list goes to its far end under a finger and under a mouse drag, and the drags
// open nothing on their way.
class TstScreenScrolling : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;

    // Those whose content is taller than the window on the demo world.
    static QList<Screen> screens()
    {
        return {
            {"QZ_DeviceSettingViewController", kVq71, {}},
            {"QZ_DeviceSettingViewController", kP3708, {}},
            {"QZ_MineViewController", kVq71, {}},
            {"QZ_NewHomeSchoolMainPageViewController", kVq71, {}},
            {"QZ_VoiceViewController", kVq71, {{"device", device(kVq71)}}},
            {"QZ_NewHomeSchoolHomeAddressListPageViewController", kP3708, {}},
            {"QZ_ContactViewController", kP3708, {{"mHandleDevice", device(kP3708)}}},
            {"QZ_MainViewController", kVq71, {}},
            {"QZ_PushMsgViewController", kVq71, {}},
            {"QZ_AddContactViewController", kP3708, {{"no", -1}, {"imei", kP3708}, {"showPhone", true}}},
            {"QZ_AddIssuranceViewController", kVq18w, {{"termsUrl", "https://127.0.0.1:1/insurance/terms.html"}}},
            {kEnglishAgreement, kVq71, {}},
        };
    }

    // Those that page sideways on the demo world.
    static QList<Screen> pagingScreens()
    {
        return {
            {"QZ_MainViewController", kVq71, {}},
        };
    }

private slots:
    void initTestCase()
    {
        QZ_AppStyle::install();
        QZ_TouchScrolling::enableEverywhere();
        QVERIFY(mApp.start());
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
        const QList<Screen> all = screens();
        for (int i = 0; i < all.size(); ++i) {
            const QString row = all[i].name + QLatin1Char(' ') + QString::number(i);
            QTest::newRow(qPrintable(row + " finger")) << i << Hand::Finger;
            QTest::newRow(qPrintable(row + " mouse")) << i << Hand::Mouse;
        }
    }

    void everyListScrollsToItsEndByHand()
    {
        QFETCH(int, index);
        QFETCH(Hand, hand);
        const Screen screen = screens().at(index);
        selectWatch(screen.imei);
        QZ_BaseViewController *shown = create(screen);
        QVERIFY2(shown, qPrintable("no screen " + screen.name));
        QPointer<QZ_NavigationController> navigation = present(shown);

        QAbstractScrollArea *list = scrollingListOf(QZ_KeyWindow::window());
        QVERIFY2(list, "nothing to scroll on this screen");
        QScrollBar *bar = list->verticalScrollBar();
        // Towards the far end: a chat opens at its newest message and goes back to its oldest.
        const bool opensAtItsEnd = bar->value() == bar->maximum();
        const int farEnd = opensAtItsEnd ? bar->minimum() : bar->maximum();
        const int height = list->viewport()->height();
        const QPoint from(list->viewport()->width() / 2, opensAtItsEnd ? height / 4 : height * 3 / 4);
        const QPoint by(0, opensAtItsEnd ? height / 2 : -height / 2);
        for (int stroke = 0; stroke < 40 && bar->value() != farEnd; ++stroke) {
            if (hand == Hand::Finger)
                WindowInput::swipe(list->viewport(), from, by);
            else
                WindowInput::drag(list->viewport(), from, by);
            waitUntilAtRest(list);
            QCOMPARE(navigation->topViewController(), shown);
        }
        QCOMPARE(bar->value(), farEnd);
        // Where it stands shows in a thin indicator, not a desktop scroll bar.
        QVERIFY(!bar->isVisible() && !list->horizontalScrollBar()->isVisible());
        QCOMPARE(list->viewport()->width(), list->width() - list->frameWidth() * 2);
        // Nor does a row where a stroke began keep its pressed look.
        for (const QZ_SettingTableViewCell *row : list->findChildren<QZ_SettingTableViewCell *>())
            QVERIFY2(!row->isSelected(), qPrintable(row->objectName()));

        delete navigation.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The screens that page sideways: half a width turns to the neighbouring page and back by
    // finger and by mouse, each turn announced once it has settled on a whole page; a fifth of a
    // width springs back.
    void everyPagerTurnsPageByPage_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<Hand>("hand");
        const QList<Screen> all = pagingScreens();
        for (int i = 0; i < all.size(); ++i) {
            const QString row = all[i].name + QLatin1Char(' ') + QString::number(i);
            QTest::newRow(qPrintable(row + " finger")) << i << Hand::Finger;
            QTest::newRow(qPrintable(row + " mouse")) << i << Hand::Mouse;
        }
    }
    void everyPagerTurnsPageByPage()
    {
        QFETCH(int, index);
        QFETCH(Hand, hand);
        const Screen screen = pagingScreens().at(index);
        selectWatch(screen.imei);
        QZ_BaseViewController *shown = create(screen);
        QVERIFY2(shown, qPrintable("no screen " + screen.name));
        QPointer<QZ_NavigationController> navigation = present(shown);

        QZ_PagedScrollArea *pager = nullptr;
        for (auto *candidate : QZ_KeyWindow::window()->findChildren<QZ_PagedScrollArea *>()) {
            if (candidate->isVisible() && candidate->pageCount() > 1 && inSight(QZ_KeyWindow::window(), candidate)
                && (!pager || candidate->height() > pager->height()))
                pager = candidate;
        }
        QVERIFY2(pager, "nothing pages on this screen");
        const int width = pager->viewport()->width();
        QSignalSpy settled(pager, &QZ_PagedScrollArea::pageSettled);
        const QPoint from = pager->viewport()->rect().center();
        const auto stroke = [&](double share) {
            if (hand == Hand::Finger)
                WindowInput::swipe(pager->viewport(), from, QPoint(-qRound(width * share), 0));
            else
                WindowInput::drag(pager->viewport(), from, QPoint(-qRound(width * share), 0));
        };
        const int start = pager->currentPage();
        const QList<std::pair<double, int>> turns{{0.5, start + 1}, {0.2, start + 1}, {-0.5, start}};
        for (const auto &[share, page] : turns) {
            const qsizetype before = settled.size();
            stroke(share);
            QTRY_COMPARE_WITH_TIMEOUT((QZ_Timing::advance(20), settled.size()), before + 1, QZTest::kEventMsecs);
            QCOMPARE(settled.last().first().toInt(), page);
            QCOMPARE(pager->horizontalScrollBar()->value(), page * width);
            QCOMPARE(navigation->topViewController(), shown);
        }

        delete navigation.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QZ_TEST_REGISTER(TstScreenScrolling)
#include "tst_screenscrolling.moc"
