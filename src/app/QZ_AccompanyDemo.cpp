/*
 * Walks the vq71 through accompany mode as a chain of steps: a step acts on a screen or on the
 * scripted Bluetooth adapter, waits for a condition or a fixed delay, takes its screenshot and
 * calls the next. start() fills mWatch, which the later steps use to open screens, ask the engine
 * for the connection state and find the scripted peripheral. The order matters, because the link
 * drop needs a connected watch and the out-of-range part needs it connected again. The last step
 * restores the signal and disconnects before mSteps finishes.
 */
#include "QZ_AccompanyDemo.h"

#include "QZLib.h"
#include "QZ_BlueToothAccompanyViewController.h"
#include "QZ_BlueToothEngine.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DemoSteps.h"
#include "QZ_GlobalData.h"
#include "QZ_LocationViewController.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_WatchBluetoothName.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kConnectingShotMsecs = 300; // before the first advertisement is heard
constexpr int kReturnAttempts = 120;      // 30 s: the scripted absence and the next attempt
constexpr int kPhoneShotMsecs = 2500;     // the screen's map and the relayed pin
constexpr int kFarSignal = -90;           // about 16 m
constexpr int kNearSignal = -58;
// 30 s is 120 attempts at the poll interval above, so one poll is 250 ms; 6 * 30000 / 250 gives
// 720 attempts, or 180 s.
constexpr int kOutOfRangeAttempts = 6 * 30000 / QZ_DemoSteps::kPollMsecs; // five ticks and the first

// Null both when no flow is open and when another screen is on top, so the steps also use it to
// test that the radar has closed.
QZ_BlueToothAccompanyViewController *radar()
{
    QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi();
    return navigation ? qobject_cast<QZ_BlueToothAccompanyViewController *>(navigation->topViewController()) : nullptr;
}

// The steps below take state 2 as connected.
int vq71State(const QVariantMap &watch)
{
    return QZ_BlueToothEngine::shareQZBlueTooth()->getConnectStatusByImei(watch.value(QStringLiteral("imei")).toString());
}
} // namespace

QZ_AccompanyDemo::QZ_AccompanyDemo(QWidget *window, QZ_CustomTabbarViewController *tabs, Screenshot screenshot,
                                   std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mTabs(tabs), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("accompany"), std::move(done), this))
{
    // Alerts raised by the demo world are answered before a step runs, so they don't cover the
    // screen being shown.
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

void QZ_AccompanyDemo::start()
{
    mWatch = QZ_Demo::watchOf(QStringLiteral("vq71"));
    // dynamic_cast gives null for a null or different adapter, so the tour ends here unless the
    // scripted one is installed; dropLink() and goOutOfRange() depend on it.
    if (mWatch.isEmpty() || !mTabs || !dynamic_cast<QZ_LoopbackBleWorld *>(QZ_BleCentralSource::installed())) {
        mSteps->finish(QStringLiteral("no vq71, no tab bar, or no scripted Bluetooth in the deployment"));
        return;
    }
    // The home grid shows the accompany state once the radar runs in the background.
    mTabs->mTabBarView()->setMSelectIndex(0);
    mTabs->setTabBarSelectIndex(0);
    const auto home = [this] { return mWindow->findChild<QZ_MainViewController *>(); };
    // The home screen is looked up again on each poll, and its icon view must exist too, because
    // the next step reads the buttons from it.
    mSteps->waitFor(QStringLiteral("the home tab"), [home] { return home() && home()->mIconScrollview(); }, [this, home] {
        if (QPushButton *vq71 = home()->mIconScrollview()->buttons().value(0))
            vq71->click();
        mSteps->later([this] { openRadar(); });
    });
}

void QZ_AccompanyDemo::openRadar()
{
    // mWatch is made the current device here as well, so the radar's device does not depend on the
    // grid click, which is skipped when the grid has no buttons.
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(mWatch);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::BluetoothAccompany), mWindow, mWatch);
    // A fixed delay rather than a wait for a state: the connecting look is gone once the watch is
    // linked, so the shot has to come early.
    mSteps->later([this] {
        if (!radar()) {
            mSteps->finish(QStringLiteral("the radar did not open"));
            return;
        }
        mScreenshot(QStringLiteral("200-accompany-connecting.png"));
        showConnected();
    }, kConnectingShotMsecs);
}

void QZ_AccompanyDemo::showConnected()
{
    // Both the engine's state and the page's logo image are checked, so the shot is not taken
    // after the link is up but before the page shows it.
    mSteps->waitFor(QStringLiteral("the vq71 connected"), [this] {
        return vq71State(mWatch) == 2 && radar() && radar()->childLogoImage()->isVisible();
    }, [this] {
        mScreenshot(QStringLiteral("201-accompany-connected.png"));
        runInBackground();
    });
}

void QZ_AccompanyDemo::runInBackground()
{
    // Emitting clicked() runs the connected slots directly, without a mouse event and whether or
    // not the button is enabled.
    if (QZ_BlueToothAccompanyViewController *page = radar())
        emit page->backGroudBtn()->clicked();
    mSteps->waitFor(QStringLiteral("the radar closed"), [] { return !radar(); }, [this] {
        mScreenshot(QStringLiteral("202-accompany-running-in-background.png"));
        dropLink();
    });
}

void QZ_AccompanyDemo::dropLink()
{
    if (auto *world = dynamic_cast<QZ_LoopbackBleWorld *>(QZ_BleCentralSource::installed()))
        world->dropLinks();
    mSteps->waitForAlert(QStringLiteral("the weak alert of the lost link"), "手表连接断开,正在努力搜索", [this] {
        mScreenshot(QStringLiteral("203-accompany-link-lost.png"));
        // The alert is dismissed first so that it does not cover the screenshot of the returned
        // watch.
        QZ_Demo::dismissAlerts(mWindow);
        showReturn();
    });
}

void QZ_AccompanyDemo::showReturn()
{
    mSteps->waitFor(QStringLiteral("the vq71 back"), [this] { return vq71State(mWatch) == 2; }, [this] {
        mScreenshot(QStringLiteral("204-accompany-back.png"));
        showPhoneStandIn();
    }, kReturnAttempts);
}

void QZ_AccompanyDemo::showPhoneStandIn()
{
    // The live-location screen hears at once that the linked vq71 is where the phone walks.
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::LocationMap, mWindow, mWatch);
    mSteps->later([this] {
        if (!QZ_Demo::topOf<QZ_LocationViewController>(QZLib::shareQZ()->getLibNavi())) {
            mSteps->finish(QStringLiteral("the live-location screen did not open"));
            return;
        }
        mScreenshot(QStringLiteral("205-accompany-phone-position.png"));
        goOutOfRange();
    }, kPhoneShotMsecs);
}

void QZ_AccompanyDemo::goOutOfRange()
{
    auto *world = dynamic_cast<QZ_LoopbackBleWorld *>(QZ_BleCentralSource::installed());
    // The peripheral is found by the Bluetooth name derived from the IMEI; its address is what
    // setSignal() needs. Without a match the address stays empty.
    const QString name = QZ_WatchBluetoothName::md5Tosubstring(mWatch.value(QStringLiteral("imei")).toString());
    QString address;
    for (const QZ_ScriptedPeripheral &peripheral : world->peripherals())
        if (peripheral.name == name)
            address = peripheral.address;
    // Five far readings, one every 30 s, warn the guardian.
    world->setSignal(address, kFarSignal);
    // This wait can last minutes, so the condition itself answers the demo world's alerts on each
    // poll, then looks for the one alert it wants.
    mSteps->waitFor(QStringLiteral("the out-of-range alert"),
                    [this] {
                        QZ_Demo::answerWorldAlerts(mWindow);
                        return QZ_Demo::shownAlert(mWindow, "手表超出您的亲子跟随范围，请及时关注") != nullptr;
                    },
                    [this, world, address] {
                        mScreenshot(QStringLiteral("206-accompany-out-of-range.png"));
                        QZ_Demo::dismissAlerts(mWindow);
                        // The adapter outlives this tour, so the weak reading of -90 is replaced
                        // by -58 before the flow closes.
                        world->setSignal(address, kNearSignal);
                        if (QZ_NavigationController *flow = QZLib::shareQZ()->getLibNavi())
                            flow->dismissViewController();
                        // Later tours see the watch as they found it.
                        QZ_BlueToothEngine::shareQZBlueTooth()->offConnectBTWithInfo(mWatch, false);
                        mSteps->later([this] { mSteps->finish(); });
                    },
                    kOutOfRangeAttempts);
}
