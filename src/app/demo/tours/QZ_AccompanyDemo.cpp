/*
 * Builds a scripted run through accompany mode on one bound watch, with a screenshot at each
 * stage. Small lookup functions find the radar, the scripted Bluetooth world and the watch's tab
 * or grid button when a step runs, and give null while the target is not there. The steps share
 * one AccompanyTourState: the watch is noted before a step uses it, and its Bluetooth address is
 * found just before its signal is changed. Order matters, since the connected radar, the lost
 * link, the return and the out-of-range alert each build on what came before.
 */
#include "QZ_AccompanyDemo.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_BlueToothAccompanyViewController.h"
#include "QZ_BlueToothEngine.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_Demo.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_GlobalData.h"
#include "QZ_LocationViewController.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_ShortcutButton.h"
#include "QZ_ShortcutView.h"
#include "QZ_WatchBluetoothName.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

namespace {
constexpr int kConnectingShotMsecs = 150; // the radar shot before the first advertisement is heard
constexpr int kReturnAttempts = 120;      // 30 s: the scripted absence and the next attempt
constexpr int kPhoneShotMsecs = 2500;     // the screen's map and the relayed pin
constexpr int kFarSignal = -90;           // about 16 m
constexpr int kNearSignal = -58;
// The wait covers 6 * 30000 = 180000 ms. With a poll of 250 ms, which 120 attempts in 30 s imply,
// that is 180000 / 250 = 720 attempts. The count is derived from kPollMsecs, so a change of the
// poll interval keeps the same total time.
constexpr int kOutOfRangeAttempts = 6 * 30000 / QZ_DemoTour::kPollMsecs; // five ticks and the first
constexpr auto kLinkLost = "手表连接断开,正在努力搜索";
constexpr auto kOutOfRange = "手表超出您的亲子跟随范围，请及时关注";

// Held by a shared_ptr that the step lambdas copy, so it outlives the call of tour(). Both fields
// start empty: an early step fills the watch, the weakening step fills the address, and the
// closing step reads both.
struct AccompanyTourState {
    QVariantMap watch;
    QString address;
};

using QZ_Demo::flow;

QZ_BlueToothAccompanyViewController *radar()
{
    return QZ_Demo::topOf<QZ_BlueToothAccompanyViewController>(flow());
}

// The cast gives null when another kind of Bluetooth source, or none, is installed. The tour's
// first step requires a non-null world, and the later steps count on that when they dereference
// the result.
QZ_LoopbackBleWorld *world()
{
    return dynamic_cast<QZ_LoopbackBleWorld *>(QZ_BleCentralSource::installed());
}

QString imeiOf(const QVariantMap &watch)
{
    return watch.value(QZ_SocketKeys::kImei).toString();
}

bool connected(const QVariantMap &watch)
{
    // Only status 2 counts as connected; with any other value the waiting steps go on polling.
    return QZ_BlueToothEngine::shareQZBlueTooth()->getConnectStatusByImei(imeiOf(watch)) == 2;
}

// The home tab's device strip and its pages: a tab and a page per bound device, in their order.
int homeIndexOf(const QVariantMap &watch)
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    for (int index = 0; index < devices.size(); ++index)
        if (imeiOf(devices.at(index).toMap()) == imeiOf(watch))
            return index;
    // The callers pass this to value(), which gives a null pointer for -1. An unbound watch
    // therefore yields no button, and not the first device's.
    return -1;
}

QWidget *accompanyDeviceTab(QWidget *window, const QVariantMap &watch)
{
    auto *home = window->findChild<QZ_MainViewController *>();
    return home && home->mIconScrollview() ? home->mIconScrollview()->buttons().value(homeIndexOf(watch)) : nullptr;
}

// The button of a function on the watch's page of the home grid.
QWidget *gridButton(QWidget *window, const QVariantMap &watch, QZ_FunctionId id)
{
    auto *home = window->findChild<QZ_MainViewController *>();
    QScrollArea *page = home ? home->mShortcutViewArr().value(homeIndexOf(watch)) : nullptr;
    // Several things can be absent: the home tab, a page for this watch, or a shortcut view inside
    // the page. qobject_cast gives null for a widget of another class, so the caller gets one null
    // for all of these cases.
    auto *grid = page ? qobject_cast<QZ_ShortcutView *>(page->widget()) : nullptr;
    return grid ? grid->buttonForId(int(id)) : nullptr;
}
} // namespace

QZ_DemoTour QZ_AccompanyDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // The QPointer turns null if the tab bar controller is destroyed while the tour runs, and the
    // steps test it. The window is captured as a plain pointer, so it must live until the last
    // step.
    const QPointer<QZ_CustomTabbarViewController> tabs(stage.tabs);
    const auto state = std::make_shared<AccompanyTourState>();
    // The special settle times come in pairs: 150 ms for the connecting radar and 2500 ms for the
    // map are each followed later by settle(kSettleMsecs), so the shots between other steps keep
    // the usual time.
    return QZ_DemoTour(QStringLiteral("accompany"))
        .require(QStringLiteral("a vq71, a tab bar and scripted Bluetooth in the deployment"),
                 [tabs] { return !QZ_Demo::watchOf(QStringLiteral("vq71")).isEmpty() && tabs && world(); })
        .act(QStringLiteral("note the vq71"), [state] { state->watch = QZ_Demo::watchOf(QStringLiteral("vq71")); })
        // The home grid shows the accompany state once the radar runs in the background.
        .tap(QStringLiteral("the home tab"),
             [tabs]() -> QWidget * {
                 return tabs ? tabs->mTabBarView()->findChild<QPushButton *>(
                                   QStringLiteral("tabItem%1").arg(QZ_CustomTabbar::kItemTagBase))
                             : nullptr;
             })
        .tap(QStringLiteral("the vq71's tab"), [window, state] { return accompanyDeviceTab(window, state->watch); })
        // The home tab's own choice: the grid's tap hands its device to the function it opens.
        .waitFor(QStringLiteral("the vq71 selected"),
                 [window, state] {
                     auto *home = window->findChild<QZ_MainViewController *>();
                     const int index = homeIndexOf(state->watch);
                     // The index alone is not enough, because the pages may still be sliding. With
                     // pages 400 wide and index 1, the scroll bar must stand at exactly 400; at
                     // 250 the wait goes on. Tapping the grid earlier could hit a button of a page
                     // that is moving.
                     return home && index >= 0 && home->mCurWearIndex() == index
                            && home->mShortcutScrollview()->horizontalScrollBar()->value()
                                   == index * home->mShortcutScrollview()->width();
                 })
        .settle(kConnectingShotMsecs)
        .tap(QStringLiteral("\"亲子随行\""), [window, state] { return gridButton(window, state->watch, QZ_FunctionId::BluetoothAccompany); })
        .waitFor(QStringLiteral("the radar"), [] { return radar() != nullptr; })
        .shoot(QStringLiteral("200-accompany-connecting.png"))
        .waitFor(QStringLiteral("the vq71 connected"),
                 [state] { return connected(state->watch) && radar() && radar()->childLogoImage()->isVisible(); })
        .shootWithToast(QStringLiteral("201-accompany-connected.png"))
        .settle(QZ_DemoTour::kSettleMsecs)
        .tap(QStringLiteral("\"后台运行\""), [] { return radar() ? radar()->backGroudBtn() : nullptr; })
        .waitFor(QStringLiteral("the radar closed"), [] { return !radar(); })
        .shoot(QStringLiteral("202-accompany-running-in-background.png"))
        .act(QStringLiteral("the scripted link drop"), [] { world()->dropLinks(); })
        .waitForAlert(QStringLiteral("the weak alert of the lost link"), kLinkLost)
        .shoot(QStringLiteral("203-accompany-link-lost.png"))
        .answerAlert(QStringLiteral("the weak alert's button"), kLinkLost, 0)
        .waitFor(QStringLiteral("the vq71 back"), [state] { return connected(state->watch); }, kReturnAttempts)
        .shootWithToast(QStringLiteral("204-accompany-back.png"))
        // The live-location screen hears at once that the linked vq71 is where the phone walks.
        .settle(kPhoneShotMsecs)
        .tap(QStringLiteral("the home grid's location"), [window, state] { return gridButton(window, state->watch, QZ_FunctionId::LocationMap); })
        .waitFor(QStringLiteral("the live-location screen"), [] { return QZ_Demo::topOf<QZ_LocationViewController>(flow()) != nullptr; })
        .shoot(QStringLiteral("205-accompany-phone-position.png"))
        .settle(QZ_DemoTour::kSettleMsecs)
        // Five far readings, one every 30 s, warn the guardian.
        .act(QStringLiteral("the vq71's signal weakens"),
             [state] {
                 // The scripted peripherals are matched by Bluetooth name, which is derived from
                 // the IMEI. The match gives the address that setSignal needs, and it is kept for
                 // the closing step, which restores the signal.
                 const QString name = QZ_WatchBluetoothName::md5Tosubstring(imeiOf(state->watch));
                 for (const QZ_ScriptedPeripheral &peripheral : world()->peripherals())
                     if (peripheral.name == name)
                         state->address = peripheral.address;
                 world()->setSignal(state->address, kFarSignal);
             })
        .waitFor(QStringLiteral("the out-of-range alert"),
                 [window] {
                     // This condition also acts: each poll first answers the world's own alerts,
                     // then looks for the one with the out-of-range text, so alerts raised during
                     // the long wait do not pile up in front of it.
                     QZ_Demo::answerWorldAlerts(window);
                     return QZ_Demo::shownAlert(window, kOutOfRange) != nullptr;
                 },
                 kOutOfRangeAttempts)
        .shoot(QStringLiteral("206-accompany-out-of-range.png"))
        .answerAlert(QStringLiteral("the out-of-range alert's button"), kOutOfRange, 0)
        .act(QStringLiteral("the vq71 near again, the flow closed and accompany mode ended"),
             [state] {
                 world()->setSignal(state->address, kNearSignal);
                 // flow() may be null or already closed, so only a presented flow is dismissed.
                 // The link is ended after that, when no screen of the flow is in front any more.
                 if (QZ_NavigationController *shown = flow(); shown && shown->isPresented())
                     shown->dismissViewController();
                 // Later tours see the watch as they found it.
                 QZ_BlueToothEngine::shareQZBlueTooth()->offConnectBTWithInfo(state->watch, false);
             });
}
