/*
 * Flips the strap-drop setting of the current watch in two halves joined by mNewSetDic_:
 * modifyDropAlertSwitch fills it and sends the command, and the reply handler set up in the
 * constructor stores it once the watch confirms. mNetHud carries the busy indicator between the
 * two.
 */
#include "QZ_DropAlarmSwitch.h"

#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SystemConfig.h"

QZ_DropAlarmSwitch::QZ_DropAlarmSwitch()
{
    QZ_ReplyRouter::shared().subscribe(this, QZ_SocketWatchDo::kWatchCommandWord, [this](const QZ_ReplyEvent &reply) {
        // Only the standalone application waits here for the drop alarm's answer.
        if (QZ_SystemConfig::shareSystemConfig()->isSDkVersion())
            return;
        hideNetHud();
        const QString imei = mNewSetDic_.value(QZ_SocketKeys::kImei).toString();
        // Replies are told apart by id, so it must match the belt command. An empty imei means no
        // toggle is pending: success clears mNewSetDic_, so a repeated reply changes nothing.
        if (reply.succeeded() && reply.id().toInt() == QZ_SocketWatchDo::kBeltId && !imei.isEmpty()) {
            QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(imei, {mNewSetDic_});
            QZ_Notifier::instance().showToast(QZ_Localizable::text("设置成功"));
            mNewSetDic_.clear();
            QZ_DeviceNotices::publish({QZ_DeviceChanged::What::Settings, imei, {}});
        }
    });
}

QZ_DropAlarmSwitch::~QZ_DropAlarmSwitch()
{
    QZ_ReplyRouter::shared().unsubscribe(this);
}

int QZ_DropAlarmSwitch::modifyDropAlertSwitch()
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString imei = data->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
    if (imei.isEmpty())
        return 2;
    // A setting without a "value" reads as off, so its toggle sends 1.
    const bool on = !data->getOneDeviceSetWithKey(imei, QStringLiteral("beltSwh")).value(QStringLiteral("value")).toBool();
    mNewSetDic_ = {{QStringLiteral("key"), QStringLiteral("beltSwh")},
                   {QStringLiteral("value"), QString::number(on ? 1 : 0)},
                   {QZ_SocketKeys::kImei, imei}};
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false)
        || !QZ_SocketWatchDo::packageWatchDo_SetBeltSwithWithImei(on, imei))
        return 2;
    // One id is kept, so an earlier indicator must close before its id is overwritten.
    hideNetHud();
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
    return 1;
}

void QZ_DropAlarmSwitch::hideNetHud()
{
    if (mNetHud == 0)
        return;
    QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}
