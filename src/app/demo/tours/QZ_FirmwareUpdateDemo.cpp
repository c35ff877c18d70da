/*
 * Takes the vq71 through a whole firmware update, from the settings hub's row to the success
 * alert, over scripted Bluetooth. The start button is pressed twice: the first round ends in the
 * feedback alert, the second carries the transfer. Helpers read the update page's button and
 * progress label live, and the waits poll them, so each press and shot comes at a known state. At
 * the end the simulator is told the new version and the hub is closed.
 */
#include "QZ_FirmwareUpdateDemo.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_BleCentral.h"
#include "QZ_Demo.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_SettingId.h"
#include "QZ_SettingsDemo.h"
#include "QZ_WatchUpgradeDetailViewController.h"

#include <QLabel>
#include <QPushButton>

namespace {
// The lowest percentage that counts as mid-way for the screenshot.
constexpr int kMidwayPercent = 30;
constexpr int kTransferAttempts = 160; // 40 s: the boot loader takes its time over each receipt
// This text and the next name the alert both to the step that waits for it and to the step that
// answers it, so each must stay the same as the text the app shows.
constexpr auto kRestartFeedback = "由于手机功能限制，请重启手机蓝牙开关并等待手表重新启动后，再次点击[开始升级]按钮！";
constexpr auto kSuccess = "升级成功，由于手机功能限制，请重启手机蓝牙开关以确保蓝牙功能使用正常！";

using QZ_Demo::flow;

QZ_WatchUpgradeDetailViewController *updatePage()
{
    return QZ_Demo::topOf<QZ_WatchUpgradeDetailViewController>(flow());
}

// Used before both presses: the page must be there and its button enabled, as a press on a
// disabled button would start nothing.
bool pageReady()
{
    return updatePage() && updatePage()->upgradeButton()->isEnabled();
}

// Reads the number before the label's first space: "37 %" gives 37. A label that does not begin
// with a number gives 0 and a missing page -1; both are below kMidwayPercent, so the wait simply
// goes on.
int shownPercent()
{
    QZ_WatchUpgradeDetailViewController *shown = updatePage();
    return shown ? shown->progressLabel()->text().section(QLatin1Char(' '), 0, 0).toInt() : -1;
}
} // namespace

QZ_DemoTour QZ_FirmwareUpdateDemo::tour(const QZ_DemoStage &stage)
{
    return QZ_DemoTour(QStringLiteral("firmware update"))
        .require(QStringLiteral("a vq71 and scripted Bluetooth in the deployment"),
                 [] {
                     // The cast gives null when the installed Bluetooth source is of another kind
                     // or there is none, and the tour's requirement then fails before any screen
                     // is opened.
                     return !QZ_Demo::watchOf(QStringLiteral("vq71")).isEmpty()
                         && dynamic_cast<QZ_LoopbackBleWorld *>(QZ_BleCentralSource::installed());
                 })
        .act(QStringLiteral("select the vq71"),
             [] { QZ_GlobalData::shareQZData()->setMCurDeviceInfo(QZ_Demo::watchOf(QStringLiteral("vq71"))); })
        .append(QZ_SettingsDemo::openHub(stage.window, QStringLiteral("vq71")))
        .append(QZ_SettingsDemo::scrollHubToRow(kSettingFirmwareUpdate))
        .require(QStringLiteral("the hub's firmware row"), [] { return QZ_Demo::hubRow(kSettingFirmwareUpdate) != nullptr; })
        .shoot(QStringLiteral("240-firmware-hub-row.png"))
        .tap(QStringLiteral("\"手表固件升级\""), [] { return QZ_Demo::hubRow(kSettingFirmwareUpdate); })
        // The hub checks for an image, downloads it and hands it over to the update page.
        .waitFor(QStringLiteral("the idle update page"), pageReady)
        .shoot(QStringLiteral("241-firmware-idle-page.png"))
        .tap(QStringLiteral("\"开始升级\""), [] { return updatePage() ? updatePage()->upgradeButton() : nullptr; })
        .waitForAlert(QStringLiteral("the feedback alert after the restart"), kRestartFeedback)
        .shoot(QStringLiteral("242-firmware-restart-feedback.png"))
        .answerAlert(QStringLiteral("the feedback alert's button"), kRestartFeedback, 0)
        .waitFor(QStringLiteral("the page ready again"), pageReady)
        .tap(QStringLiteral("\"开始升级\" again"), [] { return updatePage() ? updatePage()->upgradeButton() : nullptr; })
        .waitFor(QStringLiteral("the transfer mid-way"), [] { return shownPercent() >= kMidwayPercent && shownPercent() < 100; },
                 kTransferAttempts)
        .shoot(QStringLiteral("243-firmware-transfer-midway.png"))
        .waitForAlert(QStringLiteral("the success alert"), kSuccess)
        .shoot(QStringLiteral("244-firmware-success.png"))
        .answerAlert(QStringLiteral("the success alert's button"), kSuccess, 0)
        // Restarted on its new image, the watch tells the server the version it runs now.
        .then(QStringLiteral("the vq71 reports its new firmware"),
              [] {
                  // Read when this step is reached, not while the tour is built, so the number is
                  // that of the watch bound at that time.
                  const QString imei = QZ_Demo::watchOf(QStringLiteral("vq71")).value(QZ_SocketKeys::kImei).toString();
                  return QZ_DemoTour(QStringLiteral("new firmware"))
                      .control(QStringLiteral("firmware %1 %2").arg(imei, QLatin1String(QZ_FirmwareUpdateDemo::kOfferedVersion)));
              })
        // The page leaves on its own after the success; the hub goes too, for the tours after this one.
        .waitFor(QStringLiteral("the update page closed"), [] { return !updatePage(); })
        .act(QStringLiteral("close the hub"), [] {
            // The flow is dismissed just when the hub is its top screen; if it has gone already,
            // the step does nothing.
            if (QZ_Demo::topOf<QZ_DeviceSettingViewController>(flow()))
                flow()->dismissViewController();
        });
}
