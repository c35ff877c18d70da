/*
 * Logs in, pushes the map choice screen onto a navigation controller, clicks one of its options
 * and then checks the preference, the navigation stack, the busy notices and the requests the
 * server has counted. Both tests call open first and take their counts after it, so the first
 * login does not weigh in the comparison. The app world is started once for the class and set up
 * and torn down around each test.
 */
#include "AppOnDemoWorld.h"
#include "DevServerAccountWords.h"
#include "QZTest.h"
#include "QZ_NavigationController.h"
#include "QZ_SelectMapViewController.h"

#include <QLabel>
#include <QPushButton>

// The map choice of the Mine tab against the simulated device server: the choice in use only
// goes back; the other one is stored and logs in again with the new provider on the login line.
class TstSelectMap : public QObject {
    Q_OBJECT

    AppOnDemoWorld app;
    // Reads null when no flow was made or it is already destroyed, so cleanup can delete it either
    // way.
    QPointer<QZ_NavigationController> mFlow;
    QPointer<QZ_SelectMapViewController> mScreen;

    // An empty root controller goes in below the screen, which gives the screen something to go
    // back to.
    void open()
    {
        QVERIFY(app.logIn("13800000000", "demo1234"));
        mFlow = new QZ_NavigationController(new QZ_BaseViewController);
        mFlow->presentIn(QZ_KeyWindow::window());
        mScreen = new QZ_SelectMapViewController;
        mFlow->pushViewController(mScreen);
    }

    // The check mark stands 10 points in from the option's right edge, 5 points above its middle.
    void verifyCheckMarkOn(int mapType) const
    {
        // QRect::right() is one less than left plus width, hence the + 1. An option at x 0, y 100,
        // 320 wide and 44 high puts the mark at 320 - 10 = 310 and 100 + 22 - 5 = 117.
        const QRect option = mScreen->optionButton(mapType)->geometry();
        QCOMPARE(mScreen->mCheckedImgview()->pos(), QPoint(option.right() + 1 - 10, option.y() + option.height() / 2 - 5));
        QCOMPARE(mScreen->mCheckedImgview()->size(), QSize(13, 10));
    }

private slots:
    void initTestCase() { QVERIFY(app.start()); }
    void init() { app.setUp(); }
    void cleanup()
    {
        delete mFlow.data();
        app.tearDown();
    }

    void choiceInUseOnlyGoesBack()
    {
        open();
        verifyCheckMarkOn(QZ_SystemConfig::kMapTypeAMap);
        const int logins = app.server.countOf("REQ");
        const qsizetype busy = app.notifier.shownOfKind("busy").size();
        QTest::mouseClick(mScreen->optionButton(QZ_SystemConfig::kMapTypeAMap), Qt::LeftButton);
        QVERIFY(!mFlow->viewControllers().contains(mScreen.data()));
        // The key must stay absent: even writing the same map type again would fail here.
        QVERIFY(!QZ_Preferences::standard().contains("qz_mapType"));
        QCOMPARE(app.notifier.shownOfKind("busy").size(), busy);
        QVERIFY(QZ_SocketEngine::shareQZSocket()->getSocketConnectable());
        QCOMPARE(app.server.countOf("REQ"), logins);
    }

    void otherChoiceIsStoredAndLogsInAgain()
    {
        open();
        const int logins = app.server.countOf("REQ");
        const qsizetype busy = app.notifier.shownOfKind("busy").size();
        QTest::mouseClick(mScreen->optionButton(QZ_SystemConfig::kMapTypeGoogle), Qt::LeftButton);
        QCOMPARE(QZ_Preferences::standard().intValue("qz_mapType"), QZ_SystemConfig::kMapTypeGoogle);
        QCOMPARE(QZ_SystemConfig::shareSystemConfig()->mapType(), QZ_SystemConfig::kMapTypeGoogle);
        verifyCheckMarkOn(QZ_SystemConfig::kMapTypeGoogle);
        QVERIFY(app.notifier.shownOfKind("busy").size() > busy); // the screen's, beside the login's

        // The screen stays for a full second on the test clock: still on top at 999 ms, gone at
        // 1000.
        QZ_Timing::advance(999);
        QCOMPARE(mFlow->topViewController(), mScreen.data());
        QZ_Timing::advance(1);
        QVERIFY(!mFlow->viewControllers().contains(mScreen.data()));

        // The success flag alone could still stem from the first login, so the wait also asks for
        // a further request.
        QTRY_VERIFY_WITH_TIMEOUT(QZ_GlobalData::shareQZData()->mLoginSuccess && app.server.countOf("REQ") > logins, QZTest::kEventMsecs);
        // Exactly one more request: a repeated login would show up here.
        QCOMPARE(app.server.countOf("REQ"), logins + 1);
        QCOMPARE(app.simulation->accounts().mapProviderOf("13800000000"), QStringLiteral("google"));
    }
};

QZ_TEST_REGISTER(TstSelectMap)
#include "tst_selectmap.moc"
