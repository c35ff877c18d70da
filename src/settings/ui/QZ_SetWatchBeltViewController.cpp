#include "QZ_SetWatchBeltViewController.h"

#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Notifier.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SettingSwitchRow.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_Timing.h"

#include <QVBoxLayout>
#include <utility>

QZ_SetWatchBeltViewController::QZ_SetWatchBeltViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

QZ_SetWatchBeltViewController::~QZ_SetWatchBeltViewController()
{
    hideNetHud();
}

QString QZ_SetWatchBeltViewController::selectedImei() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
}

void QZ_SetWatchBeltViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    hearWatchReplies();
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_SetWatchBeltViewController { background: white; }"));
    initViewElements();
}

void QZ_SetWatchBeltViewController::initViewElements()
{
    setTitle(QZ_Localizable::text("脱落报警"));
    createNaviBackBtn();
    createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    mWatchDropSwitch_ = QZ_SettingSwitchRow::add(column, this, QStringLiteral("qzset_icon_drop.png"),
                                                 QZ_Localizable::text("脱落报警开关"), selectedImei(),
                                                 QStringLiteral("beltSwh"));
    column->addStretch(1);
}

void QZ_SetWatchBeltViewController::hideNetHud()
{
    if (mNetHud != 0)
        QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}

void QZ_SetWatchBeltViewController::socketCall_setWatchParam()
{
    const QString imei = selectedImei();
    if (imei.isEmpty())
        return;
    const bool on = mWatchDropSwitch_->isChecked();
    mNewSetDic_ = {{QStringLiteral("key"), QStringLiteral("beltSwh")},
                   {QStringLiteral("value"), on ? QStringLiteral("1") : QStringLiteral("0")},
                   {QZ_SocketKeys::kImei, imei}};
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    if (QZ_SocketWatchDo::packageWatchDo_SetBeltSwithWithImei(on, imei)) {
        hideNetHud();
        mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
    }
}

void QZ_SetWatchBeltViewController::handleSocketDisconnect(const QZ_LinkDropped &)
{
    hideNetHud();
}

void QZ_SetWatchBeltViewController::hearWatchReplies()
{
    hearReply(QZ_SocketWatchDo::kWatchCommandWord, [this](const QZ_ReplyEvent &reply) {
        if (mNewSetDic_.isEmpty())
            return;
        // Only the confirmation of this save: its id, and its watch or no watch named.
        const QVariantMap para = reply.para();
        const QString pendingImei = mNewSetDic_.value(QZ_SocketKeys::kImei).toString();
        const QString imei = para.value(QZ_SocketKeys::kImei).toString();
        if (reply.id().toInt() != QZ_SocketWatchDo::kBeltId || (!imei.isEmpty() && imei != pendingImei))
            return;
        hideNetHud();
        const QVariantMap entry = std::exchange(mNewSetDic_, {});
        if (!reply.succeeded())
            return;
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(pendingImei, {entry});
        QZ_DeviceNotices::publish({QZ_DeviceChanged::What::Settings, pendingImei, {}});
        QZ_Notifier::instance().showToast(QZ_Localizable::text("设置成功"));
        QZ_Timing::singleShot(kLeaveDelayMsecs, this, [this] { naviBackBtnAction(); });
    }, selectedImei());
}
