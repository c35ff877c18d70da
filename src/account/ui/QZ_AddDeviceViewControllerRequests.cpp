// The device-server side of the watch screen: the code shown on the watch, the relations bound,
// bind, save, head image and unbind, and the replies to them.
#include "QZ_AddDeviceViewController.h"

#include "QZ_CodeButtonCountdown.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketValidationCode.h"
#include "QZ_SocketWearer.h"
#include "QZ_SocketWearerAvatar.h"
#include "QZ_SocketWearerMembers.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchCapabilities.h"

#include <QBuffer>
#include <QDebug>
#include <QLineEdit>
#include <QPushButton>

namespace {
QVariantMap request(int id, const QString &cmd, const QVariant &para)
{
    QVariantMap record{{QStringLiteral("cmd"), cmd}, {QStringLiteral("para"), para}};
    if (id)
        record.insert(QStringLiteral("id"), id);
    return record;
}
} // namespace

bool QZ_AddDeviceViewController::headImageChanged() const
{
    return mHeadImage != mOriginalImg;
}

void QZ_AddDeviceViewController::showNetHud()
{
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
}

void QZ_AddDeviceViewController::hideNetHud()
{
    if (mNetHud)
        QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}

void QZ_AddDeviceViewController::getBindCodeByImei()
{
    if (mImeiField->text().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入手表的15位IMEI号码"));
        return;
    }
    readyToSendWatchCode();
}

void QZ_AddDeviceViewController::readyToSendWatchCode()
{
    showTaggedAlert(QZ_Localizable::text("温馨提示"),
                    QZ_Localizable::text("发送验证码之前,请先确保您的手表退回到主界面,才能正常收到验证码!"),
                    QZ_Localizable::text("确定"), {}, kWatchCodeTag);
}

void QZ_AddDeviceViewController::socketCall_SendWatchCode()
{
    QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
    if (!engine->getNetcallAvailable(true))
        return;
    QZ_Notifier::instance().showToast(QZ_Localizable::text("正在发送指令..."));
    QZ_SocketPackageSender::sendRecord(request(QZ_SocketValidationCode::kWatchCodeId, QStringLiteral("G_TRACKER_VALIDATION_CODE"),
                                               QVariantMap{{QStringLiteral("imei"), mImeiField->text()}}));
}

void QZ_AddDeviceViewController::socketCall_GetBindedRelationship(const QString &imei)
{
    mTrackerBindedRS_.clear();
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    if (QZ_SocketWearerMembers::packageGetTrackerRelationBinding(imei) && !mNetHud)
        showNetHud();
}

void QZ_AddDeviceViewController::manualAddAction()
{
    const std::optional<QVariantMap> input = getInputDic();
    if (!input)
        return;
    if (mVerifyCodeField->text().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入验证码"));
        return;
    }
    socketCall_ManualBind({{QStringLiteral("wearer"), *input}, {QStringLiteral("validationCode"), mVerifyCodeField->text()}});
}

void QZ_AddDeviceViewController::socketCall_ManualBind(const QVariantMap &para)
{
    hideNetHud();
    QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
    if (!engine->getNetcallAvailable(true))
        return;
    QVariantMap pending = mDeviceInfo_;
    pending.insert(para.value(QStringLiteral("wearer")).toMap());
    QZ_GlobalData::shareQZData()->setMNewDeviceInfo(pending);
    QZ_SocketPackageSender::sendRecord(request(QZ_SocketWearer::kBindByFormId, QStringLiteral("C_WEARER"), para));
    showNetHud();
}

void QZ_AddDeviceViewController::naviRightSaveAction()
{
    setFocus();
    const std::optional<QVariantMap> input = getInputDic();
    if (!input)
        return;
    QVariantMap para = *input;
    para.insert(QStringLiteral("wearID"), mDeviceInfo_.value(QStringLiteral("wearID")));
    socketCall_ModifyDeviceInfo(para);
    if (headImageChanged())
        socketCall_UploadDeviceHeadImg(mDeviceInfo_.value(QStringLiteral("wearID")));
}

void QZ_AddDeviceViewController::socketCall_ModifyDeviceInfo(const QVariantMap &para)
{
    hideNetHud();
    QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
    if (!engine->getNetcallAvailable(true))
        return;
    QZ_GlobalData::shareQZData()->setMNewDeviceInfo(para);
    QZ_SocketPackageSender::sendRecord(request(QZ_SocketWearer::kUpdateWearerId, QStringLiteral("U_WEARER"), para));
    showNetHud();
}

void QZ_AddDeviceViewController::deleteAction()
{
    showTaggedAlert(QString(), QZ_Localizable::text("确认删除手表吗?"), QZ_Localizable::text("取消"),
                    {QZ_Localizable::text("确定")}, kDeleteTag);
}

void QZ_AddDeviceViewController::socketCall_DeleteDevice()
{
    hideNetHud();
    if (!mDeviceInfo_.contains(QStringLiteral("wearID")))
        return;
    QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
    if (!engine->getNetcallAvailable(true))
        return;
    QZ_SocketPackageSender::sendRecord(request(QZ_SocketWearer::kDeleteWearerId, QStringLiteral("D_WEARER"),
                                               QVariantMap{{QStringLiteral("wearID"), mDeviceInfo_.value(QStringLiteral("wearID"))}}));
    QZ_GlobalData::shareQZData()->setMNewDeviceInfo(mDeviceInfo_);
    showNetHud();
}

void QZ_AddDeviceViewController::socketCall_UploadDeviceHeadImg(const QVariant &wearId)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    mHeadImage.save(&buffer, "PNG");
    const QVariantMap record{{QStringLiteral("id"), QZ_SocketWearerAvatar::kAvatarUploadId},
                             {QStringLiteral("cmd"), QStringLiteral("C_WEARER_AVATAR")},
                             {QStringLiteral("para"), QVariantMap{{QStringLiteral("wearID"), wearId},
                                                                  {QStringLiteral("fileType"), QStringLiteral("png")}}},
                             {QStringLiteral("multiData"), QVariantList{png.size()}}};
    QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
    if (!engine->getNetcallAvailable(false))
        return;
    // Stored as the wearer's head only once the server has it (its reply's applier does that).
    QZ_SocketWearerAvatar::holdUploadedHeadImage(wearId, mHeadImage);
    mUploadingHead = mHeadImage;
    QZ_SocketPackageSender::uploadImage(png, record);
}

void QZ_AddDeviceViewController::hearWatchReplies()
{
    hearReply(QZ_SocketValidationCode::kWatchCodeWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.succeeded())
            watchCodeSent(reply.para());
    });
    hearReply(QZ_SocketWearer::kBindWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        const QVariantMap para = reply.para();
        if (reply.succeeded())
            bound(para);
        else if (reply.id().toInt() == QZ_SocketWearer::kBindByFormId && para.contains(QStringLiteral("msg")))
            QZ_Notifier::showPlainAlert(para.value(QStringLiteral("msg")).toString());
    });
    hearReply(QZ_SocketWearer::kUpdateWearerWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        if (reply.succeeded())
            saved();
    });
    hearReply(QZ_SocketWearer::kDeleteWearerWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        if (reply.succeeded())
            unbound();
    });
    hearReply(QZ_SocketWearerMembers::kRelationWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        if (reply.succeeded())
            relationsRead(reply.para());
    });
    hearReply(QZ_SocketWearer::kWearerListWord, [this](const QZ_ReplyEvent &) { refreshFromCache(true); });
    // A push may carry several watches' reports: the screen reads its own watch from the cache.
    hearReply(QZ_SocketTLD::kLatestDataPushWord, [this](const QZ_ReplyEvent &) { refreshFromCache(false); });
}

void QZ_AddDeviceViewController::watchCodeSent(const QVariantMap &para)
{
    QZ_Notifier::instance().showToast(QZ_Localizable::text("向手表发送验证码成功,请输入该验证码!"));
    mVerifyCodeTimer->start();
    const QString sim = para.value(QStringLiteral("sim1")).toString();
    if (!sim.isEmpty() && mWatchNumField->text().isEmpty())
        mWatchNumField->setText(sim);
}

void QZ_AddDeviceViewController::bound(const QVariantMap &para)
{
    mDeviceInfo_ = para.value(QStringLiteral("wearer")).toMap();
    if (headImageChanged())
        socketCall_UploadDeviceHeadImg(mDeviceInfo_.value(QStringLiteral("wearID")));
    QZ_Notifier::instance().showToast(QZ_Localizable::text("添加成功"));
    setFocus();
    // Closes the whole flow, with a QR scanner under this screen.
    if (QZ_NavigationController *navigation = navigationController())
        navigation->dismissViewController();
}

void QZ_AddDeviceViewController::saved()
{
    const std::optional<QVariantMap> input = getInputDic();
    if (input)
        mDeviceInfo_.insert(*input);
    mShowType_ = View;
    initViewElements();
    QZ_Notifier::instance().showToast(QZ_Localizable::text("保存成功"));
}

void QZ_AddDeviceViewController::unbound()
{
    QZ_NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    if (QZ_SystemConfig::shareSystemConfig()->isSDkVersion() && !QZ_GlobalData::shareQZData()->getTotalDeviceArray().isEmpty()) {
        const QList<QZ_BaseViewController *> screens = navigation->viewControllers();
        navigation->setViewControllers({screens.first()});
    } else {
        navigation->dismissViewController();
    }
}

void QZ_AddDeviceViewController::relationsRead(const QVariantMap &para)
{
    const QVariantMap info = para.value(QStringLiteral("relationship")).toMap();
    mTrackerBindedRS_.clear();
    if (!isValideRelationInfo(info)
        || QZ_SystemConfig::shareSystemConfig()->checkWatchRelationHeadType(info) == QZ_WatchCapabilities::kRelationHeadOld)
        return;
    mTrackerBindedRS_ = info;
    for (const char *key : {"productId", "relationship", "sVer"})
        mDeviceInfo_.insert(QString::fromLatin1(key), info.value(QString::fromLatin1(key)));
    if (mShowType_ != View)
        updateValidateRelationShip(info);
}

void QZ_AddDeviceViewController::refreshFromCache(bool withProfile)
{
    // A watch being added has no record yet, and an edit keeps what the guardian has typed and
    // any photo just taken: both only follow battery and signal.
    if (mShowType_ == Add)
        return;
    if (mShowType_ == Edit) {
        showPowerAndSignal();
        return;
    }
    const QVariantMap cached =
        QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(mDeviceInfo_.value(QStringLiteral("imei")).toString());
    if (!cached.isEmpty())
        mDeviceInfo_ = cached;
    initHeadPartViewContent();
    if (withProfile) {
        initPersonInfoPartContent();
        initWatchInfoPartContent();
        initGuardianInfoContent();
    }
}
