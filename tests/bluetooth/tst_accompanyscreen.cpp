/*
 * Drives the accompany page against a simulated watch, on a clock the tests advance by hand.
 * init() sets up the fixture, registers the screens and shows a window; a test then starts the
 * connection through the engine, calls open() to build the page by name and moves time with run().
 * The checks set the engine's link state (0, 1 or 2) beside what the page shows. Leaving the page
 * destroys the navigation controller, so it is held in a QPointer that turns null.
 */
#include "AccompanyFixture.h"
#include "QZTest.h"
#include "QZ_AnalyticsService.h"
#include "QZ_BlueToothAccompanyViewController.h"
#include "QZ_BluetoothScreens.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_RadarSweepView.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_ViewStyle.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The accompany page on the loopback adapter: the head follows the watch's state, the buttons
// are pressed on the window, and the sweep turns only while the page is in view.
class TstAccompanyScreen : public QObject {
    Q_OBJECT

    AccompanyFixture mFixture;
    std::unique_ptr<QWidget> mWindow;
    QPointer<QZ_NavigationController> mNavigation;
    QPointer<QZ_BlueToothAccompanyViewController> mPage;
    const QVariantMap mVq71{{"imei", AccompanyFixture::vq71Imei}, {"wearName", "小明"}, {"wearID", 7001}};

    // As the settings hub opens it: by name, with {"deviceInfo"}.
    void open()
    {
        // The cast leaves mPage null if the name yields a screen of another class. init() has
        // registered the screens before this runs.
        mPage = qobject_cast<QZ_BlueToothAccompanyViewController *>(QZ_ScreenFactoryTable::shared().createNamedScreen(
            QStringLiteral("QZ_BlueToothAccompanyViewController"), {{"deviceInfo", mVq71}}));
        QVERIFY(mPage);
        mNavigation = new QZ_NavigationController(mPage);
        mNavigation->presentIn(mWindow.get());
        QCoreApplication::processEvents();
    }
    // isVisible() also needs the page and its window to be shown, hence the show() in init().
    bool headShown() const { return mPage->childLogoImage()->isVisible(); }
    void run(qint64 msecs) { QZ_Timing::advance(msecs); }

private slots:
    void init()
    {
        mFixture.setUp(500, 3600 * 1000);
        QZ_BluetoothScreens::registerScreens();
        // The analytics service is shared by the tests; emptying it here lets
        // sweepTurnsOnlyInView() compare the complete list of page views.
        QZ_AnalyticsService::shared().reset();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
    }
    void cleanup()
    {
        // After a test that left the page the QPointer is null, and deleting null does nothing.
        // Otherwise the controller goes here, before the window it was presented in.
        delete mNavigation.data();
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
        mFixture.tearDown();
    }

    // The head comes with state 2, stays through 1 and goes with 0.
    void headFollowsTheState_data()
    {
        QTest::addColumn<bool>("connectedBeforeOpening");
        QTest::addColumn<QString>("event");     // after the page is open and the watch connected
        QTest::addColumn<bool>("headAfterEvent");
        QTest::newRow("opened connecting; a loss keeps the head") << false << "drop" << true;
        QTest::newRow("opened connected; the engine giving up takes it") << true << "give up" << false;
        QTest::newRow("opened connected; the adapter going off takes it") << true << "adapter off" << false;
    }
    void headFollowsTheState()
    {
        QFETCH(bool, connectedBeforeOpening);
        QFETCH(QString, event);
        QFETCH(bool, headAfterEvent);
        QCOMPARE(mFixture.engine->onConnectBTWithInfo(mVq71), 1);
        if (connectedBeforeOpening)
            run(1000);
        open();
        QCOMPARE(headShown(), connectedBeforeOpening);
        run(1000);
        QVERIFY(headShown());
        // All three rows lose the link first, so "give up" and "adapter off" strike in state 1,
        // with the head still showing from state 2. The "drop" row does nothing more and checks
        // the head once again.
        mFixture.world->dropLinks(AccompanyFixture::vq71Address);
        run(0);
        QCOMPARE(mFixture.vq71State(), 1);
        QVERIFY(headShown());
        if (event == "give up") {
            run(100000);
        } else if (event == "adapter off") {
            mFixture.world->setAdapterState(QZ_BleAdapterState::PoweredOff);
            run(0);
        }
        QCOMPARE(headShown(), headAfterEvent);
    }

    void timeOutKeepsTheHeadAway()
    {
        // Set before the attempt starts, so it cannot succeed: the engine still accepts the
        // request with 1, and is back at 0 after 5000 ms.
        mFixture.world->setInReach(AccompanyFixture::vq71Address, false);
        QCOMPARE(mFixture.engine->onConnectBTWithInfo(mVq71), 1);
        open();
        run(5000);
        QCOMPARE(mFixture.vq71State(), 0);
        QVERIFY(!headShown());
    }

    // A saved head is round; without one the default head shows square.
    void headPicture()
    {
        QImage saved(120, 120, QImage::Format_ARGB32);
        saved.fill(Qt::red);
        QCOMPARE(mFixture.engine->onConnectBTWithInfo(mVq71), 1);
        open();
        run(1000);
        const QImage fallback = mPage->childLogoImage()->pixmap().toImage();
        const QImage expected = QZ_ViewStyle::image(QZ_GlobalData::shareQZData()->getDefaultHeadImg(AccompanyFixture::vq71Imei))
                                    .scaled(60, 60, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .toImage();
        // Both sides are converted to ARGB32 because images of different formats do not compare
        // equal, even with the same pixels.
        QCOMPARE(fallback.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
        delete mNavigation.data();

        // Saved under 7001, the wearID in mVq71, which ties the picture to the device the page is
        // opened with.
        QVERIFY(QZ_GlobalData::shareQZData()->saveOneDeviceHeadImgWithWearID(saved, 7001));
        open();
        const QImage round = mPage->childLogoImage()->pixmap().toImage();
        // The saved square is opaque red up to its corners, so a transparent corner around a red
        // centre shows that the picture was cut round.
        QCOMPARE(qAlpha(round.pixel(0, 0)), 0);
        QCOMPARE(QColor(round.pixel(round.width() / 2, round.height() / 2)), QColor(Qt::red));
        // Centred across the page, its centre 100 points below the top.
        QCOMPARE(mPage->childLogoImage()->geometry().top() + 30, 100);
        QCOMPARE(mPage->childLogoImage()->geometry().left() + 30, mPage->width() / 2);
    }

    void closeStopsAndLeaves()
    {
        QCOMPARE(mFixture.engine->onConnectBTWithInfo(mVq71), 1);
        run(1000);
        open();
        WindowInput::tap(mPage->backBtn());
        QCoreApplication::processEvents();
        QCOMPARE(mFixture.vq71State(), 0);
        QVERIFY(mFixture.toasts().contains(QStringLiteral("\"小明\",手表亲子随行已关闭")));
        // Leaving finishes in the event loop, so this waits in real time for the controller to be
        // destroyed. The link is checked only after run(0) has let due events of the simulated
        // world through.
        QTRY_VERIFY(!mNavigation);
        run(0);
        QVERIFY(!mFixture.world->isLinked(AccompanyFixture::vq71Address));
    }

    void backgroundLeavesAccompanyRunning()
    {
        QCOMPARE(mFixture.engine->onConnectBTWithInfo(mVq71), 1);
        run(1000);
        open();
        WindowInput::tap(mPage->backGroudBtn());
        QTRY_VERIFY(!mNavigation);
        run(60000);
        QCOMPARE(mFixture.vq71State(), 2);
        QVERIFY(mFixture.world->isLinked(AccompanyFixture::vq71Address));
    }

    // 10 degrees each 0.1 s against the clock while in view; nothing while a screen covers it.
    void sweepTurnsOnlyInView()
    {
        QCOMPARE(mFixture.engine->onConnectBTWithInfo(mVq71), 1);
        open();
        QZ_RadarSweepView *sweep = mPage->scanImageView();
        const float start = sweep->turnAngle();
        run(1000);
        // 1000 ms make ten steps of 10 degrees, and the angle falls as the sweep turns, hence
        // start - 100.
        QCOMPARE(sweep->turnAngle(), start - 100.0f);
        QCOMPARE(QZ_AnalyticsService::shared().pageViews(), QStringList{"begin B"});
        // The blank screen covers the page without destroying it, so the same sweep can be read
        // again after another second.
        mNavigation->pushViewController(new QZ_BaseViewController);
        run(1000);
        QCOMPARE(sweep->turnAngle(), start - 100.0f);
        QCOMPARE(QZ_AnalyticsService::shared().pageViews(), (QStringList{"begin B", "end B"}));
    }
};

QZ_TEST_REGISTER(TstAccompanyScreen)
#include "tst_accompanyscreen.moc"
