// The settings hub's answers to the server's replies and pushes.
#include "QZ_DeviceSettingViewController.h"

#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketFeeAlertNet.h"
#include "QZ_Timing.h"

namespace {
const QString kImei = QStringLiteral("imei");
const QString kSuccessMsg = QStringLiteral("successMsg");
} // namespace

void QZ_DeviceSettingViewController::handleSocketDisconnect(const QZ_Notification &notification)
{
    QZ_BaseViewController::handleSocketDisconnect(notification);
    hideNetHud();
}

void QZ_DeviceSettingViewController::showToast(const QString &text)
{
    QZ_Notifier::instance().showToast(text);
}

QVariantMap QZ_DeviceSettingViewController::firstRecordOfSelectedWatch(const QVariantList &records) const
{
    const QString imei = selectedImei();
    for (const QVariant &entry : records) {
        const QVariantMap record = entry.toMap();
        if (!imei.isEmpty() && record.value(kImei).toString() == imei)
            return record;
    }
    return {};
}

void QZ_DeviceSettingViewController::socketReadDataCallback(const QZ_Notification &notification)
{
    QZ_BaseViewController::socketReadDataCallback(notification);
    const QVariantMap &userInfo = notification.userInfo;
    const QString cmd = userInfo.value(QStringLiteral("cmd")).toString();
    const QVariantMap para = userInfo.value(QStringLiteral("para")).toMap();
    const QVariant status = para.value(QStringLiteral("status"));
    // Only the text "0" is a success.
    const bool success = status.typeId() == QMetaType::QString && status.toString() == QLatin1String("0");
    handleReply(cmd, userInfo.value(QStringLiteral("id")).toInt(), para, success);
    handleRowRebuild(cmd, userInfo, para, success);
}

void QZ_DeviceSettingViewController::commitPending(PendingSettings &pending, bool success, const QString &message)
{
    // Stored for the watch it was sent for, whichever watch is selected now; any reply ends it.
    if (success && !pending.imei.isEmpty() && !pending.entries.isEmpty()) {
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(pending.imei, pending.entries);
        showToast(message.isEmpty() ? QZ_Localizable::text("设置成功") : message);
    }
    pending = {};
}

void QZ_DeviceSettingViewController::handleReply(const QString &cmd, int id, const QVariantMap &para, bool success)
{
    const QString imei = selectedImei();
    const bool forSelected = !imei.isEmpty() && para.value(kImei).toString() == imei;
    if (cmd == QLatin1String("R_E_WL")) {
        hideNetHud();
        // The command layer has stored the switch in the settings cache.
        if (success && forSelected && para.contains(QStringLiteral("on"))) {
            updateViewData();
            reloadTable();
            const QString message = para.value(kSuccessMsg).toString();
            showToast(message.isEmpty() ? QZ_Localizable::text("设置成功") : message);
        }
    } else if (cmd == QLatin1String("P_E_WL")) {
        if (forSelected && para.contains(QStringLiteral("on"))) {
            updateViewData();
            reloadTable();
        }
    } else if (cmd == QLatin1String("R_Q_WORK_MODE") || cmd == QLatin1String("R_Q_WORK_MODE_HV")) {
        hideNetHud();
        const QVariantMap workMode = success ? firstRecordOfSelectedWatch(para.value(QStringLiteral("sets")).toList()) : QVariantMap();
        if (!workMode.isEmpty()) {
            mWorkmodeDic_ = workMode;
            updateWorkmode();
            reloadTable();
        }
    } else if (cmd == QLatin1String("R_S_WORK_MODE")) {
        QZ_Timing::singleShot(kWorkModeSetDelayMsecs, this, [this, para] { qzSocketCmdSetWatchParamafterDelay(para); });
    } else if (cmd == QLatin1String("R_S_SMS_LOC")) {
        // The SMS-location push comes under the reply's word with its own id: the command layer
        // has cached what it says, and it is no answer to a pending change.
        if (id != QZ_SocketFeeAlertNet::kSmsLocPushId) {
            hideNetHud();
            commitPending(mNewSetDic, success, para.value(kSuccessMsg).toString());
        }
        updateViewData();
        reloadTable();
    } else if (cmd == QLatin1String("R_S_AUTO_ANSWER")) {
        hideNetHud();
        commitPending(mNewPaSetArry, success, QString());
        updateViewData();
        reloadTable();
    } else if (cmd == QLatin1String("P_AA") || cmd == QLatin1String("R_Q_TLD") || cmd == QLatin1String("TLD")
               || cmd == QLatin1String("P_MUTE_RANGE")) {
        updateViewData();
        reloadTable();
    }
}

void QZ_DeviceSettingViewController::handleRowRebuild(const QString &cmd, const QVariantMap &userInfo,
                                                      const QVariantMap &para, bool success)
{
    const QString imei = selectedImei();
    if ((cmd == QLatin1String("R_WEARER_CHANGE_ADMIN") && success)
        || (cmd == QLatin1String("P_WADC") && para.value(QStringLiteral("action")).toInt() == 2)
        || (cmd == QLatin1String("P_WISHES") && !imei.isEmpty() && userInfo.value(kImei).toString() == imei)) {
        initViewData();
        reloadTable();
    } else if (cmd == QLatin1String("R_MQ_AUTO_POWER") || cmd == QLatin1String("P_AUTO_POWER")) {
        hideNetHud();
        const QVariantMap autoPower = success ? firstRecordOfSelectedWatch(para.value(QStringLiteral("content")).toList()) : QVariantMap();
        if (!autoPower.isEmpty()) {
            mAutoPowerInfo_ = autoPower;
            updateViewData();
            reloadTable();
        }
    }
}

void QZ_DeviceSettingViewController::qzSocketCmdSetWatchParamafterDelay(const QVariantMap &para)
{
    const QVariant status = para.value(QStringLiteral("status"));
    if (status.typeId() != QMetaType::QString || status.toString() != QLatin1String("0"))
        return;
    // A change of another watch is not this one's work mode.
    const QVariantMap set = para.value(QStringLiteral("set")).toMap();
    const QString imei = selectedImei();
    if (imei.isEmpty() || set.value(kImei).toString() != imei)
        return;
    mWorkmodeDic_ = set;
    updateWorkmode();
    reloadTable();
}
