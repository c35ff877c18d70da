#include "QZ_NetworkLostDemo.h"

#include "QZLib.h"
#include "QZ_CillObserveViewController.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_Reachability.h"
#include "QZ_SetLocTypeViewController.h"
#include "QZ_SettingId.h"
#include "QZ_SocketEngine.h"

#include <QPushButton>
#include <memory>
#include <optional>

namespace {
// Precise, normal and power-saving.
constexpr int kModesCount = 3;

QZ_CillObserveViewController *collision()
{
    return QZ_Demo::topOf<QZ_CillObserveViewController>(QZ_Demo::flow());
}

QZ_SetLocTypeViewController *modeSettingScreen()
{
    return QZ_Demo::topOf<QZ_SetLocTypeViewController>(QZ_Demo::flow());
}

bool ready()
{
    return modeSettingScreen() && modeSettingScreen()->saveButton()->isEnabled() && !modeSettingScreen()->isBusy();
}

bool linked()
{
    return QZ_SocketEngine::shareQZSocket()->getSocketConnectable() && QZ_GlobalData::shareQZData()->mLoginSuccess;
}

// Each save picks a mode other than the one the watch had, so no two pictures are alike; the last
// puts the watch's own back.
struct NetworkLostTourState {
    int originalMode = 0;
    int otherMode(int step) const { return (originalMode + step) % kModesCount; }
};

// The location mode opened again from the hub it went back to.
QZ_DemoTour reopened()
{
    return QZ_DemoTour(QStringLiteral("reopened"))
        .tap(QStringLiteral("the hub's row of the location mode"), [] { return QZ_Demo::hubRow(kSettingLocationMode); })
        .waitFor(QStringLiteral("the watch's location mode"), ready);
}

// A mode chosen with a tap and "保存" tapped; the toast of its answer shot where a name is given.
// The screen goes back to the hub on its own a moment later.
QZ_DemoTour savedAndBack(const std::shared_ptr<NetworkLostTourState> &state, int step, const QString &shot)
{
    return QZ_DemoTour(QStringLiteral("saved")).then(QStringLiteral("a mode chosen and saved"), [state, step, shot] {
        const int mode = state->otherMode(step);
        QZ_DemoTour steps(QStringLiteral("a mode saved"));
        steps.tap(QStringLiteral("mode %1").arg(mode), [mode] { return modeSettingScreen()->mBtnArr().value(mode); })
            .tap(QStringLiteral("\"保存\""), [] { return modeSettingScreen()->saveButton(); });
        if (!shot.isEmpty())
            steps.shootWithToast(shot);
        return steps.waitFor(QStringLiteral("the hub again"),
                             [] { return !modeSettingScreen() && QZ_Demo::hubRow(kSettingLocationMode) != nullptr; });
    });
}
} // namespace

QZ_DemoTour QZ_NetworkLostDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    const auto state = std::make_shared<NetworkLostTourState>();
    const auto linkClosed = [] { return !QZ_SocketEngine::shareQZSocket()->getSocketConnectable(); };
    const auto noToast = [window] { return !QZ_Demo::toastShown(window); };
    return QZ_DemoTour(QStringLiteral("network lost"))
        .require(QStringLiteral("a bound vq71, logged in"),
                 [] { return !QZ_Demo::watchOf(QStringLiteral("vq71")).isEmpty() && linked(); })
        .act(QStringLiteral("answer the alerts shown"), [window] { QZ_Demo::dismissAlerts(window); })
        // The collision level asks the send gate before it saves: offline, the gate tells the guardian.
        .act(QStringLiteral("open the vq71's collision level by its function"),
             [window] {
                 const QVariantMap watch = QZ_Demo::watchOf(QStringLiteral("vq71"));
                 QZ_GlobalData::shareQZData()->setMCurDeviceInfo(watch);
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Collision), window, watch);
             })
        .waitFor(QStringLiteral("the collision level"), [] { return collision() && collision()->isVisible(); })
        // The phone's own network: no control channel reaches it, its monitor is told.
        .act(QStringLiteral("the phone's network goes away"), [] { QZ_Reachability::shared()->setForcedReachable(false); })
        .waitFor(QStringLiteral("the link to the server closed"), linkClosed)
        .tap(QStringLiteral("\"保存\" offline"), [] { return collision()->rightBarItems().value(0); })
        .shootWithToast(QStringLiteral("510-network-phone-offline.png"))
        .waitFor(QStringLiteral("the toast gone"), noToast)
        .tap(QStringLiteral("the back button"), [] { return QZ_Demo::backButton(QZ_Demo::flow()); })
        .waitFor(QStringLiteral("the collision level closed"), [] { return !collision(); })
        .act(QStringLiteral("the phone's network comes back"), [] { QZ_Reachability::shared()->setForcedReachable(std::nullopt); })
        .waitFor(QStringLiteral("the app connected and logged in again"), linked)
        // The login line's answer follows the connection; the save waits for it.
        .pause(2 * QZ_DemoTour::kSettleMsecs)
        .append(QZ_Demo::fromHub(window, QStringLiteral("vq71"), QStringLiteral("the location mode"), kSettingLocationMode))
        .waitFor(QStringLiteral("the watch's location mode"), ready)
        .act(QStringLiteral("note the watch's mode"), [state] { state->originalMode = modeSettingScreen()->mLocType(); })
        .append(savedAndBack(state, 1, QStringLiteral("511-network-back-saved.png")))
        .then(QStringLiteral("the simulator closes the connection"),
              [] {
                  return QZ_DemoTour(QStringLiteral("drop"))
                      .control(QStringLiteral("drop ") + QZ_GlobalData::shareQZData()->mUserNameStr);
              })
        .waitFor(QStringLiteral("the link closed"), linkClosed)
        // The app tries again ten seconds later, with no word to the guardian.
        .waitFor(QStringLiteral("the app connected again on its own"), linked)
        .pause(2 * QZ_DemoTour::kSettleMsecs)
        .waitFor(QStringLiteral("the last save's toast gone"), noToast)
        .append(reopened())
        .append(savedAndBack(state, 2, QStringLiteral("512-network-server-dropped-back.png")))
        // The watch keeps the mode it had.
        .append(reopened())
        .append(savedAndBack(state, kModesCount, QString()))
        .act(QStringLiteral("close the hub"), QZ_Demo::closeFlow);
}
