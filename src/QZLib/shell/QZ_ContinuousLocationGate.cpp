/*
 * Decides whether a watch needs a question before a switch may rely on continuous location, and
 * sends the commands that follow. askToSwitchOn branches on hasContinuousLocation; both the direct
 * and the confirmed path run granted() and finish in keepOn, the latter by way of turnOn, which
 * sends the switch command first. The class holds no state, so each call reads the setting afresh.
 */
#include "QZ_ContinuousLocationGate.h"

#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SocketWatchTC.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchCapabilities.h"

namespace {
// Position of "确定" in the button list below; "取消" is 0.
constexpr int kConfirmIndex = 1;
} // namespace

bool QZ_ContinuousLocationGate::hasContinuousLocation(const QVariantMap &watch)
{
    const QString imei = watch.value(QZ_SocketKeys::kImei).toString();
    // The setting's "value" comes as "1" / "0" or as a number; QVariant reads both as a switch.
    const bool on = QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei, QStringLiteral("locSwh")).value(QStringLiteral("value")).toBool();
    return on || QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QStringLiteral("p3708"), 0, watch);
}

void QZ_ContinuousLocationGate::askToSwitchOn(const QVariantMap &watch, const QString &question,
                                              std::function<void()> granted, std::function<void()> refused)
{
    const QString imei = watch.value(QZ_SocketKeys::kImei).toString();
    if (imei.isEmpty())
        return;
    if (hasContinuousLocation(watch)) {
        if (granted)
            granted();
        keepOn(imei);
        return;
    }
    // The handler holds its own imei and callbacks, so it doesn't rely on the caller's arguments
    // still existing when the answer comes.
    QZ_Notifier::instance().showAlert(
        QZ_Localizable::text("温馨提示"), QZ_Localizable::text(question),
        {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")},
        [imei, granted = std::move(granted), refused = std::move(refused)](int index) {
            // Whatever isn't index 1 counts as a refusal.
            if (index != kConfirmIndex) {
                if (refused)
                    refused();
                return;
            }
            if (granted)
                granted();
            turnOn(imei);
        });
}

void QZ_ContinuousLocationGate::turnOn(const QString &imei)
{
    QZ_SocketWatchDo::packageWatchDo_SetContineLocSwithWithImei(true, imei);
    keepOn(imei);
}

void QZ_ContinuousLocationGate::keepOn(const QString &imei)
{
    QZ_SocketWatchTC::packageSetFullTimeContinueLoc(imei);
}
