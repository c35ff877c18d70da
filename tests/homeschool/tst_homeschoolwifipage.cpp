/*
 * Runs the home WiFi page inside a real window and navigation stack, with a scripted network in
 * place of the phone's and a clock moved by hand. openPage() puts a WifiAsker at the root and the
 * page on top of it; the asker records what the page hands back. pass() moves the time and
 * delivers queued answers, so refreshes happen exactly when a test says so. The scripted network
 * also counts how often it is asked, which shows when the page refreshes and when it rests.
 */
#include "HomeSchoolFixture.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_NewHomeSchoolHomeWifiPageTableViewCell.h"
#include "QZ_NewHomeSchoolHomeWifiPageViewController.h"
#include "QZ_ScriptedCurrentWifi.h"
#include "QZ_Timing.h"
#include "WindowInput.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using WifiPage = QZ_NewHomeSchoolHomeWifiPageViewController;

// A screen that opens the WiFi page and keeps what it hands back.
class WifiAsker : public QZ_BaseViewController, public HomeWifiPageDelegate {
    Q_OBJECT
    Q_INTERFACES(HomeWifiPageDelegate)
public:
    // One entry per call, the name followed by the address, so a missing call and a repeated one
    // both show up in a comparison.
    QList<QStringList> answers;
    void saveHomeWifiSSID(const QString &ssid, const QString &macId) override { answers << QStringList{ssid, macId}; }
    void open(QZ_BaseViewController *screen) { pushScreen(screen); }
};

// The home WiFi page on the phone's scripted network and virtual time: the network as it comes
// and goes, the panel without one, and what each way out hands back.
class TstHomeSchoolWifiPage : public QObject {
    Q_OBJECT
    QZ_ScriptedCurrentWifi mWifi;
    std::unique_ptr<QWidget> mWindow;
    // Both guarded pointers turn null when their object is destroyed, so the delete in cleanup()
    // does nothing if no page was opened.
    QPointer<QZ_NavigationController> mNavigation;
    QPointer<WifiAsker> mAsker;

    WifiPage *openPage(bool withDelegate = true)
    {
        mAsker = new WifiAsker;
        mNavigation = new QZ_NavigationController(mAsker);
        mNavigation->presentIn(QZ_KeyWindow::window());
        // The root screen settles before the page is pushed on top of it. The second pass(0) below
        // then delivers the answer to the page's first question.
        pass(0);
        auto *page = new WifiPage;
        // Set before the page is shown, so the page has its delegate from the start.
        if (withDelegate)
            page->setHomeWifiPageDelegate(mAsker);
        mAsker->open(page);
        pass(0);
        return page;
    }
    // Virtual time passes; the network's answers, queued, are delivered.
    static void pass(qint64 msecs)
    {
        QZ_Timing::advance(msecs);
        QCoreApplication::processEvents();
        // What is handled in the first round may queue more events; the second round delivers
        // those.
        QCoreApplication::processEvents();
    }
    bool closed(WifiPage *page) const
    {
        // Only the pointer's value is compared and the page itself is not touched, so this holds
        // even if closing has already destroyed it.
        return QTest::qWaitFor([this, page] { return mNavigation->topViewController() != page; }, QZTest::kEventMsecs);
    }
    static QStringList titles(WifiPage *page)
    {
        QStringList texts;
        for (QZ_NewHomeSchoolHomeWifiPageTableViewCell *row : page->rows())
            texts << row->titleLabel()->text();
        return texts;
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
        // The scripted network lives as long as the test object, so the last test's network and
        // count are wiped here: each test starts with no network and zero questions.
        mWifi.leave();
        mWifi.clearQuestions();
        QZ_CurrentWifi::install(&mWifi);
    }
    void cleanup()
    {
        // The navigation and its screens go first, while the WiFi source and the window they use
        // still exist.
        delete mNavigation.data();
        QZ_CurrentWifi::install(nullptr);
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
    }

    // Joined, the network shows by the next refresh; left, the panel comes back by the next.
    void theNetworkComesAndGoes()
    {
        WifiPage *page = openPage();
        QCOMPARE(page->title(), QString("家的WiFi"));
        // Opening the page asks once, before any time has passed.
        QCOMPARE(mWifi.questions(), 1);
        QVERIFY(page->withoutWifiView()->isVisible());
        QCOMPARE(page->withoutWifiView()->findChild<QLabel *>("withoutWifiTitleLabel")->text(), QString("当前无WiFi连接"));

        mWifi.join({"xiaoming-home", "A4:5E:60:C1:22:07"});
        // One millisecond short of the refresh the panel must still be there; the single
        // millisecond that follows brings the network.
        pass(WifiPage::kRefreshMsecs - 1);
        QVERIFY(page->withoutWifiView()->isVisible());
        pass(1);
        QVERIFY(!page->withoutWifiView()->isVisible());
        QCOMPARE(titles(page), QStringList{"xiaoming-home"});
        QCOMPARE(page->rows().first()->contentLabel()->text(), QString("已连接"));

        mWifi.leave();
        pass(WifiPage::kRefreshMsecs);
        QVERIFY(page->withoutWifiView()->isVisible());
        QVERIFY(page->rows().isEmpty());
        // The picture goes into a folder beside the one that holds the test program, created if it
        // is not there yet.
        const QString folder = QCoreApplication::applicationDirPath() + "/../screenshots";
        QDir().mkpath(folder);
        QVERIFY(mWindow->grab().save(folder + "/homeschool-wifi-none.png"));
    }

    // Each way out closes the page; only "设置为家的WiFi" with a network and "稍后设置" answer,
    // the address in the phone's own form.
    void waysOut_data()
    {
        QTest::addColumn<QString>("bssid"); // empty: no network
        QTest::addColumn<QString>("how");
        QTest::addColumn<QList<QStringList>>("answers");
        QTest::newRow("set: colons and case kept") << "3c:46:D8:0a:91:5E" << "set"
                                                   << QList<QStringList>{{"nainai-home", "3c:46:D8:0a:91:5E"}};
        QTest::newRow("set with no network: nothing") << "" << "set" << QList<QStringList>{};
        // One answer of two empty texts, which differs from no answer at all, and it stays empty
        // although a network is joined.
        QTest::newRow("later: two empty texts") << "3c:46:D8:0a:91:5E" << "later" << QList<QStringList>{{"", ""}};
        QTest::newRow("back: nothing") << "3c:46:D8:0a:91:5E" << "back" << QList<QStringList>{};
    }
    void waysOut()
    {
        QFETCH(QString, bssid);
        QFETCH(QString, how);
        QFETCH(QList<QStringList>, answers);
        // Joined before the page opens, so the first question already finds it. For an empty
        // address the state left by init() stands: no network.
        if (!bssid.isEmpty())
            mWifi.join({"nainai-home", bssid});
        WifiPage *page = openPage();
        QCOMPARE(page->wifiInfoList().size(), bssid.isEmpty() ? 0 : 1);
        if (!page->rows().isEmpty())
            WindowInput::tap(page->rows().first());
        // Row 0 is the selection in every case, tapped or not, and even when there are no rows.
        QCOMPARE(page->selectedRow(), 0);
        if (how == "set")
            WindowInput::tap(page->saveButton());
        else if (how == "later")
            WindowInput::tap(page->cancelButton());
        else
            page->naviBackBtnAction();
        // The answers are compared once the page is gone, so anything handed back on the way out
        // is included. The asker is the root screen and outlives the page.
        QVERIFY(closed(page));
        QCOMPARE(mAsker->answers, answers);
    }

    // Without a delegate both buttons only close the page.
    void withoutADelegateTheButtonsOnlyClose()
    {
        mWifi.join({"nainai-home", "3C:46:D8:0A:91:5E"});
        WifiPage *page = openPage(false);
        WindowInput::tap(page->saveButton());
        QVERIFY(closed(page));
        // The asker is there but was never given to the page, so its record must stay empty.
        QVERIFY(mAsker->answers.isEmpty());
    }

    // Nothing is asked while another screen covers the page; back on top it asks at once.
    void noRefreshWhileCovered()
    {
        WifiPage *page = openPage();
        pass(WifiPage::kRefreshMsecs);
        // One question on opening and one at the first refresh.
        QCOMPARE(mWifi.questions(), 2);
        auto *cover = new WifiAsker;
        mNavigation->pushViewController(cover);
        pass(0);
        QVERIFY(!page->isRefreshing());
        mWifi.join({"nainai-home", "3C:46:D8:0A:91:5E"});
        // Four refresh periods go by under the cover. The count must stay at 2, and the network
        // joined meanwhile must not show.
        pass(4 * WifiPage::kRefreshMsecs);
        QCOMPARE(mWifi.questions(), 2);
        QVERIFY(page->rows().isEmpty());
        cover->naviBackBtnAction();
        // No time passes here, so the third question comes from the return to the top and not from
        // the refresh interval.
        pass(0);
        QCOMPARE(mWifi.questions(), 3);
        QCOMPARE(titles(page), QStringList{"nainai-home"});
    }

    // No current-WiFi layer at all: the panel.
    void noLayerShowsThePanel()
    {
        // Takes away the source that init() installed, before the page is made, so even its first
        // question finds none.
        QZ_CurrentWifi::install(nullptr);
        WifiPage *page = openPage();
        QVERIFY(page->withoutWifiView()->isVisible());
        WindowInput::tap(page->saveButton());
        QVERIFY(closed(page));
        QVERIFY(mAsker->answers.isEmpty());
    }
};

QZ_TEST_REGISTER(TstHomeSchoolWifiPage)
#include "tst_homeschoolwifipage.moc"
