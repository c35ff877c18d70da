#include "QZ_FirmwareCurrentDemo.h"

#include "QZ_Demo.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_FirmwareUpdateDemo.h"
#include "QZ_GlobalData.h"
#include "QZ_SettingId.h"
#include "QZ_SettingsDemo.h"
#include "QZ_SocketKeys.h"

namespace {
QVariantMap currentVq71()
{
    return QZ_Demo::watchOf(QStringLiteral("vq71"));
}

bool phoneKnowsOfferedVersion()
{
    return QZ_GlobalData::shareQZData()->mLoginSuccess
        && currentVq71().value(QStringLiteral("fVer")).toString() == QLatin1String(QZ_FirmwareUpdateDemo::kOfferedVersion);
}
} // namespace

QZ_DemoTour QZ_FirmwareCurrentDemo::tour(const QZ_DemoStage &stage)
{
    return QZ_DemoTour(QStringLiteral("firmware current"))
        .require(QStringLiteral("a vq71 logged in"), [] { return !currentVq71().isEmpty() && QZ_GlobalData::shareQZData()->mLoginSuccess; })
        // After the firmware-update tour the watch already runs it; said again, nothing changes.
        .then(QStringLiteral("the vq71 runs the offered firmware"),
              [] {
                  return QZ_DemoTour(QStringLiteral("new firmware"))
                      .control(QStringLiteral("firmware %1 %2")
                                   .arg(currentVq71().value(QZ_SocketKeys::kImei).toString(),
                                        QLatin1String(QZ_FirmwareUpdateDemo::kOfferedVersion)));
              })
        // The phone reads a watch's versions with its login. Where it has not logged in since the
        // update (a login again, as the kick-out tour's), the simulator closes the link and the
        // app, connecting again on its own ten seconds later, logs in again.
        .then(QStringLiteral("the phone learns the version at a login"),
              [] {
                  QZ_DemoTour login(QStringLiteral("login again"));
                  if (phoneKnowsOfferedVersion())
                      return login;
                  return login.control(QStringLiteral("drop ") + QZ_GlobalData::shareQZData()->mUserNameStr)
                      .waitFor(QStringLiteral("the app logged in again, the vq71 on the new version"), phoneKnowsOfferedVersion);
              })
        .act(QStringLiteral("select the vq71"), [] { QZ_GlobalData::shareQZData()->setMCurDeviceInfo(currentVq71()); })
        .append(QZ_SettingsDemo::openHub(stage.window, QStringLiteral("vq71")))
        .append(QZ_SettingsDemo::scrollHubToRow(kSettingFirmwareUpdate))
        .tap(QStringLiteral("\"手表固件升级\""), [] { return QZ_Demo::hubRow(kSettingFirmwareUpdate); })
        .shootWithToast(QStringLiteral("245-firmware-current.png"))
        .act(QStringLiteral("close the hub"), [] {
            if (QZ_Demo::topOf<QZ_DeviceSettingViewController>(QZ_Demo::flow()))
                QZ_Demo::flow()->dismissViewController();
        });
}
