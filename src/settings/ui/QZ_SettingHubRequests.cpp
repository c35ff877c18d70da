#include "QZ_SettingHubRequests.h"

#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NetHud.h"
#include "QZ_Notifier.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketFeeAlertNet.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketSetTracker.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWatchTC.h"
#include "QZ_SocketWearerMembers.h"
#include "QZ_SocketWishes.h"
#include "QZ_Timing.h"

namespace {
const QString kSuccessMsg = QStringLiteral("successMsg");

QString selectedImei()
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
}

void showToast(const QString &text)
{
    QZ_Notifier::instance().showToast(text);
}
} // namespace

QZ_SettingHubRequests::QZ_SettingHubRequests(QZ_NetHud &hud, QObject *parent) : QObject(parent), mNetHud(hud) {}

// ---- requests ----------------------------------------------------------------------------------

bool QZ_SettingHubRequests::canSend()
{
    return !selectedImei().isEmpty() && QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true);
}

bool QZ_SettingHubRequests::canSendOrShowCache()
{
    if (canSend())
        return true;
    emit tableStale();
    return false;
}

void QZ_SettingHubRequests::socketCall_SetFnsSwh(bool on)
{
    if (!canSendOrShowCache())
        return;
    if (QZ_SocketFamilyNum::packageSetFnsSwhWithFlag(selectedImei(), on))
        mNetHud.show();
    else
        emit tableStale();
}

void QZ_SettingHubRequests::socketCall_SetSmsSwh(bool on)
{
    if (!canSendOrShowCache())
        return;
    const QString imei = selectedImei();
    mNewSetDic = {imei, {QVariantMap{{QStringLiteral("value"), on ? 1 : 0}, {QStringLiteral("key"), QStringLiteral("smsSwh")}}}};
    QZ_SocketFeeAlertNet::socketPackageSetSmsLocWithFlag(imei, on ? 1 : 0);
    mNetHud.show();
}

void QZ_SettingHubRequests::socketCall_SetPaSwhWithTime(int type, int time)
{
    if (!canSendOrShowCache())
        return;
    const QString imei = selectedImei();
    mNewPaSetArry = {imei,
                     {QVariantMap{{QStringLiteral("value"), type}, {QStringLiteral("key"), QStringLiteral("paType")}},
                      QVariantMap{{QStringLiteral("value"), time}, {QStringLiteral("key"), QStringLiteral("paTime")}}}};
    QZ_SocketFeeAlertNet::socketPackageSetPaLocWithFlagWithTime(imei, type, time);
    mNetHud.show();
}

void QZ_SettingHubRequests::socketCall_QueryWorkmode()
{
    if (canSend() && QZ_SocketWatchTC::packageQueryWorkmodeData(selectedImei()))
        mNetHud.show();
}

void QZ_SettingHubRequests::socketCall_NewQueryWorkMode()
{
    if (canSend() && QZ_SocketWatchTC::packageNewQueryWorkMode(selectedImei()))
        mNetHud.show();
}

void QZ_SettingHubRequests::socketCall_queryAutoPower()
{
    if (canSend() && QZ_SocketSetTracker::queryAutoPowerSetting(selectedImei()))
        mNetHud.show();
}

// ---- replies and pushes ------------------------------------------------------------------------

QVariantMap QZ_SettingHubRequests::firstRecordOfSelectedWatch(const QVariantList &records) const
{
    const QString imei = selectedImei();
    for (const QVariant &entry : records) {
        const QVariantMap record = entry.toMap();
        if (!imei.isEmpty() && record.value(QZ_SocketKeys::kImei).toString() == imei)
            return record;
    }
    return {};
}

void QZ_SettingHubRequests::commitPending(PendingSettings &pending, bool success, const QString &message)
{
    // Stored for the watch it was sent for, whichever watch is selected now; any reply ends it.
    if (success && !pending.imei.isEmpty() && !pending.entries.isEmpty()) {
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(pending.imei, pending.entries);
        showToast(message.isEmpty() ? QZ_Localizable::text("设置成功") : message);
    }
    pending = {};
}

bool QZ_SettingHubRequests::namesSelectedWatch(const QVariantMap &para) const
{
    const QString imei = selectedImei();
    return !imei.isEmpty() && para.value(QZ_SocketKeys::kImei).toString() == imei;
}

void QZ_SettingHubRequests::hearWatchReplies()
{
    QZ_ReplyRouter &router = QZ_ReplyRouter::shared();
    router.subscribe(this, QZ_SocketFamilyNum::kWhiteListWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        const QVariantMap para = reply.para();
        // The command layer has stored a confirmed switch in the settings cache and shown a
        // refusal's message; either way the switch shows the cache.
        emit rowsStale();
        if (reply.succeeded() && namesSelectedWatch(para) && para.contains(QStringLiteral("on"))) {
            const QString message = para.value(kSuccessMsg).toString();
            showToast(message.isEmpty() ? QZ_Localizable::text("设置成功") : message);
        }
    });
    router.subscribe(this, QZ_SocketFamilyNum::kWhiteListPushWord, [this](const QZ_ReplyEvent &reply) {
        const QVariantMap para = reply.para();
        if (namesSelectedWatch(para) && para.contains(QStringLiteral("on")))
            emit rowsStale();
    });
    const auto workModeAnswer = [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        const QVariantMap para = reply.para();
        const QVariantMap workMode = reply.succeeded() ? firstRecordOfSelectedWatch(para.value(QStringLiteral("sets")).toList()) : QVariantMap();
        if (!workMode.isEmpty())
            emit workModeArrived(workMode);
    };
    router.subscribe(this, QZ_SocketWatchTC::kQueryWorkModeWord, workModeAnswer);
    router.subscribe(this, QZ_SocketWatchTC::kQueryWeeklyWord, workModeAnswer);
    router.subscribe(this, QZ_SocketWatchTC::kSetWorkModeWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.succeeded())
            QZ_Timing::singleShot(kWorkModeSetDelayMsecs, this, [this, para = reply.para()] { qzSocketCmdSetWatchParamafterDelay(para); });
    });
    router.subscribe(this, QZ_SocketFeeAlertNet::kSmsLocWord, [this](const QZ_ReplyEvent &reply) {
        const QVariantMap para = reply.para();
        // The SMS-location push comes under the reply's word with its own id: the command layer
        // has cached what it says, and it is no answer to a pending change.
        if (reply.id().toInt() != QZ_SocketFeeAlertNet::kSmsLocPushId) {
            mNetHud.hide();
            commitPending(mNewSetDic, reply.succeeded(), para.value(kSuccessMsg).toString());
        }
        emit rowsStale();
    });
    router.subscribe(this, QZ_SocketFeeAlertNet::kAutoAnswerWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        commitPending(mNewPaSetArry, reply.succeeded(), QString());
        emit rowsStale();
    });
    // The command layer has cached what these say. The silent-period push reaches screens under
    // the query's reply word, as does any watch's query answer.
    for (const QZ_ReplyWord word : {QZ_SocketFeeAlertNet::kAutoAnswerPushWord, QZ_SocketTLD::kLatestDataWord,
                                    QZ_SocketTLD::kLatestDataPushWord, QZ_SocketSilentTime::kQuerySilentTimeWord})
        router.subscribe(this, word, [this](const QZ_ReplyEvent &) { emit rowsStale(); });

    router.subscribe(this, QZ_SocketWearerMembers::kChangeAdminWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.succeeded())
            emit menuStale();
    });
    router.subscribe(this, QZ_SocketWearerMembers::kMembersChangedPushWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.para().value(QStringLiteral("action")).toInt() == 2)
            emit menuStale();
    });
    router.subscribe(this, QZ_SocketWishes::kWishesPushWord, [this](const QZ_ReplyEvent &reply) {
        // The push names its watch beside the status, without para.
        const QString imei = selectedImei();
        if (!imei.isEmpty() && reply.userInfo.value(QZ_SocketKeys::kImei).toString() == imei)
            emit menuStale();
    });
    const auto autoPowerAnswer = [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        const QVariantMap para = reply.para();
        const QVariantMap autoPower = reply.succeeded() ? firstRecordOfSelectedWatch(para.value(QZ_SocketKeys::kContent).toList()) : QVariantMap();
        if (!autoPower.isEmpty())
            emit autoPowerArrived(autoPower);
    };
    router.subscribe(this, QZ_SocketSetTracker::kQueryAutoPowerWord, autoPowerAnswer);
    router.subscribe(this, QZ_SocketSetTracker::kAutoPowerPushWord, autoPowerAnswer);
}

void QZ_SettingHubRequests::qzSocketCmdSetWatchParamafterDelay(const QVariantMap &para)
{
    // A change of another watch is not this one's work mode.
    const QVariantMap set = para.value(QStringLiteral("set")).toMap();
    const QString imei = selectedImei();
    if (imei.isEmpty() || set.value(QZ_SocketKeys::kImei).toString() != imei)
        return;
    emit workModeArrived(set);
}
