/*
 * Describes the tour as a chain of steps and returns it; the lambdas fetch the watch and the
 * screens when they are called, not when the chain is built. The two requirements come first, so
 * the hub is meant to open only for a logged-in vq71 that already reports the offered version.
 */
#include "QZ_FirmwareCurrentDemo.h"

#include "QZ_Demo.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_FirmwareUpdateDemo.h"
#include "QZ_GlobalData.h"
#include "QZ_SettingId.h"
#include "QZ_SettingsDemo.h"

namespace {
QVariantMap currentVq71()
{
    return QZ_Demo::watchOf(QStringLiteral("vq71"));
}
} // namespace

QZ_DemoTour QZ_FirmwareCurrentDemo::tour(const QZ_DemoStage &stage)
{
    return QZ_DemoTour(QStringLiteral("firmware current"))
        .require(QStringLiteral("a vq71 logged in"), [] { return !currentVq71().isEmpty() && QZ_GlobalData::shareQZData()->mLoginSuccess; })
        .require(QStringLiteral("the vq71 running the offered firmware (the firmware-update tour and a login since)"),
                 [] { return currentVq71().value(QStringLiteral("fVer")).toString() == QLatin1String(QZ_FirmwareUpdateDemo::kOfferedVersion); })
        .act(QStringLiteral("select the vq71"), [] { QZ_GlobalData::shareQZData()->setMCurDeviceInfo(currentVq71()); })
        .append(QZ_SettingsDemo::openHub(stage.window, QStringLiteral("vq71")))
        .append(QZ_SettingsDemo::scrollHubToRow(kSettingFirmwareUpdate))
        .tap(QStringLiteral("\"手表固件升级\""), [] { return QZ_Demo::hubRow(kSettingFirmwareUpdate); })
        .shootWithToast(QStringLiteral("245-firmware-current.png"))
        .act(QStringLiteral("close the hub"), [] {
            // Only a settings hub on top is dismissed. topOf gives null for a null flow too, so
            // the call below has a flow to work on.
            if (QZ_Demo::topOf<QZ_DeviceSettingViewController>(QZ_Demo::flow()))
                QZ_Demo::flow()->dismissViewController();
        });
}
