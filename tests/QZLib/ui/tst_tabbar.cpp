/*
 * Drives the tab bar controller with taps and pushed screens while a local HTTPS server answers
 * its news date query. initTestCase starts the server and writes a deployment file that points to
 * it, and init loads that file again for each test. A test sets mReply before it calls showTabBar,
 * which returns once the date check has ended, so the red dot can be read at once. The stored date
 * in the preferences links one check to the next.
 */
#include "DevServerCertificates.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_BaseViewController.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_NavigationController.h"
#include "QZ_NewsDateCheck.h"
#include "QZ_Preferences.h"
#include "QZ_SystemConfig.h"
#include "ViewTestSupport.h"

#include <QHttpServer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHttpServerResponse>
#include <QNetworkReply>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ViewTestSupport;

// The news service's date query answered by a local server.
class TstTabbar : public QObject {
    Q_OBJECT
    QHttpServer mServer;
    // Holds deployment.json and is deleted with this object, so the file is there for every init.
    QTemporaryDir mDir;
    // The body of the next answer, read when a request arrives; it has to be set before the tab
    // bar is shown.
    QByteArray mReply;
    // Requests answered since the last init.
    int mRequests = 0;

    // Shows a new controller and waits for its date check. The spy is connected before show(), so
    // a check that ends early is still counted. The oversea edition makes no check, and waiting
    // for one would only time out.
    std::unique_ptr<QZ_CustomTabbarViewController> showTabBar()
    {
        auto tabs = std::make_unique<QZ_CustomTabbarViewController>();
        QSignalSpy checked(tabs.get(), &QZ_CustomTabbarViewController::newsLastDateChecked);
        tabs->show();
        // The lambda is needed because the macro leaves with a bare return on failure, which does
        // not compile in a function that returns a value.
        if (!QZ_SystemConfig::shareSystemConfig()->isOverseaType())
            [&] { QTRY_COMPARE_WITH_TIMEOUT(checked.size(), 1, QZTest::kEventMsecs); }();
        return tabs;
    }
    void tapItem(QZ_CustomTabbarViewController *tabs, int index)
    {
        // The buttons are named from 100 up, so index 1 is "tabItem101".
        QTest::mouseClick(tabs->mTabBarView()->findChild<QPushButton *>(QString("tabItem%1").arg(100 + index)),
                          Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // The handler runs in the test's own event loop, so it is reached only while a test waits,
        // and the members it shares with the tests need no lock.
        mServer.route("/news/api/lastArticleDate", [this] {
            ++mRequests;
            return QHttpServerResponse("application/json", mReply);
        });
        const DevServerCertificates &certificates = DevServerCertificates::shared();
        mServer.sslSetup(certificates.serverCertificate(), certificates.serverKey());
        // With no port given the system picks a free one; 0 means that listening failed.
        const quint16 port = mServer.listen(QHostAddress::LocalHost);
        QVERIFY(port != 0);
        // Written at run time because the port is not known before listen().
        QFile file(mDir.filePath("deployment.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"hosts", QJsonObject{{"N1", QString("127.0.0.1:%1").arg(port)}}},
                                             {"caFile", DevServerCertificates::sharedCaFile()}})
                       .toJson());
        // Closing flushes the text, which loadFile reads back by name.
        file.close();
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(file.fileName()));
        // Makes sure the news address comes from the file, so that the tests ask the local server
        // and no other.
        QCOMPARE(QZ_NewsDateCheck::serviceBaseUrl(), QString("https://127.0.0.1:%1/news/api/").arg(port));
    }
    void init()
    {
        QZTestWorld::reset();
        // Loaded after the reset, so that these hosts are the ones in force when the test begins.
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(mDir.filePath("deployment.json")));
        mRequests = 0;
    }

    void redDotAgainstTheStoredDate_data()
    {
        // A QVariant, as the stored date may be a number, a text or, when invalid, not there at
        // all.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("dot");
        QTest::newRow("no stored date") << QVariant() << QByteArray(R"({"data":{"lastDate":1702450000000}})") << true;
        QTest::newRow("equal date") << QVariant(qint64(1702450000000))
                                    << QByteArray(R"({"data":{"lastDate":1702450000000}})") << false;
        // Here both dates are texts and must still be compared by value.
        QTest::newRow("older stored date") << QVariant("1702440000000")
                                           << QByteArray(R"({"data":{"lastDate":"1702450000000"}})") << true;
        QTest::newRow("newer stored date") << QVariant(qint64(1702460000000))
                                           << QByteArray(R"({"data":{"lastDate":1702450000000}})") << false;
        QTest::newRow("no lastDate") << QVariant() << QByteArray(R"({"data":{}})") << false;
        QTest::newRow("not JSON") << QVariant() << QByteArray("<html>busy</html>") << false;
        // Far beyond a 64-bit integer, so converting it unchecked would be undefined.
        QTest::newRow("1e300 is no date") << QVariant() << QByteArray(R"({"data":{"lastDate":1e300}})") << false;
        QTest::newRow("-1e300 is no date") << QVariant() << QByteArray(R"({"data":{"lastDate":-1e300}})") << false;
        // Qt's text to double conversion accepts NaN, which then compares false with every limit,
        // so a plain range test could let it through.
        QTest::newRow("NaN as text is no date") << QVariant() << QByteArray(R"({"data":{"lastDate":"NaN"}})") << false;
        // One more than the largest qint64, 9223372036854775807, so the upper limit itself has to
        // be excluded.
        QTest::newRow("2^63 is no date") << QVariant() << QByteArray(R"({"data":{"lastDate":9223372036854775808}})")
                                         << false;
    }
    void redDotAgainstTheStoredDate()
    {
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, reply);
        QFETCH(bool, dot);
        // An invalid value leaves the key out altogether, which is not the same as storing an
        // empty one.
        if (stored.isValid())
            QZ_Preferences::standard().setValue("qz_newsLastDate", stored);
        mReply = reply;
        auto tabs = showTabBar();
        QCOMPARE(mRequests, 1);
        QCOMPARE(tabs->mTabBarView()->isRedDotShown(), dot);
        if (dot) {
            const QWidget *red = tabs->mTabBarView()->mRedDotView();
            const float w = 375.0f / 4;
            // The dot belongs to the second of four items, 5 right of its middle: 93.75 + 46.875 +
            // 5 = 145.625, so x is 146.
            QCOMPARE(red->geometry(), QRect(qRound(w + w * 0.5f + 5), 10, 10, 10));
        }
    }

    void choosingNewsStoresTheDateAndHidesTheDot()
    {
        mReply = R"({"data":{"lastDate":1702450000000}})";
        auto tabs = showTabBar();
        QVERIFY(tabs->mTabBarView()->isRedDotShown());
        // Connected before the first tap, so that the count below covers both taps.
        QSignalSpy selected(tabs->mTabBarView(), &QZ_CustomTabbar::QZ_CustomTabbar_SelectItem);
        tapItem(tabs.get(), 1);
        QCOMPARE(tabs->selectedIndex(), 1);
        QVERIFY(!tabs->mTabBarView()->isRedDotShown());
        QCOMPARE(QZ_Preferences::standard().value("qz_newsLastDate").toLongLong(), 1702450000000LL);
        tapItem(tabs.get(), 1);
        QCOMPARE(selected.size(), 1); // the selected item again does nothing

        // The next check finds the same date: no dot.
        tabs->hide();
        // A new controller with the same reply; the preferences are not reset in between, so it
        // meets the date stored by the tap.
        auto again = showTabBar();
        QVERIFY(!again->mTabBarView()->isRedDotShown());
    }

    void newsTitlesAndTabs()
    {
        mReply = R"({"data":{}})";
        auto tabs = showTabBar();
        // Asking for the controllers also builds the screens not opened yet, so their titles can
        // be read without a tap.
        const QList<QZ_NavigationController *> navis = tabs->viewControllers();
        QCOMPARE(navis.size(), 4);
        QCOMPARE(navis.at(1)->topViewController()->title(), QString("资讯"));
        QCOMPARE(navis.at(2)->topViewController()->title(), QString("发现"));
        tapItem(tabs.get(), 3);
        QCOMPARE(tabs->selectedIndex(), 3);
        QVERIFY(navis.at(3)->isShowing());
        QVERIFY(!navis.at(0)->isShowing());
        tapItem(tabs.get(), 0); // no dot was ever shown: nothing to take away
        QCOMPARE(tabs->selectedIndex(), 0);
    }

    void tabScreensAreBuiltWhenFirstSelected()
    {
        using Tabs = QZ_CustomTabbarViewController;
        const QList<Tabs::Tab> all{Tabs::HomeTab, Tabs::NewsTab, Tabs::DiscoveryTab, Tabs::MineTab};
        QList<Tabs::Tab> built;
        for (const Tabs::Tab tab : all)
            Tabs::setTabScreenFactory(tab, [&built, tab] {
                built << tab;
                return new QZ_BaseViewController;
            });
        const auto restore = qScopeGuard([&all] {
            for (const Tabs::Tab tab : all)
                Tabs::setTabScreenFactory(tab, {});
        });
        mReply = R"({"data":{}})";
        auto tabs = std::make_unique<Tabs>();
        tabs->show();
        QVERIFY(built.isEmpty()); // the first tab waits for the window's first frame
        QTRY_COMPARE(built, QList{Tabs::HomeTab});
        tapItem(tabs.get(), 3);
        tapItem(tabs.get(), 0);
        tapItem(tabs.get(), 3); // built once only
        QCOMPARE(built, (QList{Tabs::HomeTab, Tabs::MineTab}));
        QCOMPARE(tabs->selectedIndex(), 3);
        QVERIFY(tabs->viewControllers().at(3)->isShowing());
        QCOMPARE(built.size(), 4); // asking for every tab builds the rest
    }

    // A pushed screen hides the bar, and so does whatever is pushed on it, even a screen that
    // would keep the bar on its own; only a screen that keeps it, straight on the root, shows it.
    void pushedScreensHideTheTabBar()
    {
        mReply = R"({"data":{}})";
        auto tabs = showTabBar();
        QZ_NavigationController *home = tabs->viewControllers().at(0);
        const int withBar = home->height();
        auto *keeping = new QZ_BaseViewController;
        keeping->setHidesBottomBarWhenPushed(false);
        home->pushViewController(keeping);
        QVERIFY(tabs->mTabBarView()->isVisible());
        home->pushViewController(new QZ_BaseViewController);
        QVERIFY(!tabs->mTabBarView()->isVisible());
        QCOMPARE(home->height(), withBar + QZ_CustomTabbarViewController::kPlatformBarHeight);
        auto *keepingAbove = new QZ_BaseViewController;
        keepingAbove->setHidesBottomBarWhenPushed(false);
        home->pushViewController(keepingAbove);
        QVERIFY(!tabs->mTabBarView()->isVisible());
        // Another tab has no pushed screen; back on this one the bar hides again until they go.
        tapItem(tabs.get(), 3);
        QVERIFY(tabs->mTabBarView()->isVisible());
        tabs->setTabBarSelectIndex(0);
        QVERIFY(!tabs->mTabBarView()->isVisible());
        home->popViewController();
        QVERIFY(!tabs->mTabBarView()->isVisible());
        home->popViewController();
        QVERIFY(tabs->mTabBarView()->isVisible());
        QCOMPARE(home->height(), withBar);
    }

    void overseaEditionShowsTwoTabsAndSendsNoRequest()
    {
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionOversea);
        mReply = R"({"data":{"lastDate":1702450000000}})";
        auto tabs = showTabBar();
        QVERIFY(tabs->findChildren<QNetworkReply *>().isEmpty()); // nothing asked, nothing under way
        QCOMPARE(mRequests, 0);
        QCOMPARE(tabs->viewControllers().size(), 2);
        QCOMPARE(tabs->mTabBarView()->mTotalItemCount(), 2);
        tapItem(tabs.get(), 1);
        QCOMPARE(tabs->selectedIndex(), 1);
        QVERIFY(!tabs->mTabBarView()->isRedDotShown());
        QVERIFY(!QZ_Preferences::standard().contains("qz_newsLastDate"));
    }
};

QZ_TEST_REGISTER(TstTabbar)
#include "tst_tabbar.moc"
