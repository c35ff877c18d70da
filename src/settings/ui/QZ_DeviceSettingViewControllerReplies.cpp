// The settings hub's answers to the server's replies and pushes.
#include "QZ_DeviceSettingViewController.h"

#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketFeeAlertNet.h"
#include "QZ_SocketSetTracker.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWatchTC.h"
#include "QZ_SocketWearerMembers.h"
#include "QZ_SocketWishes.h"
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

void QZ_DeviceSettingViewController::commitPending(PendingSettings &pending, bool success, const QString &message)
{
    // Stored for the watch it was sent for, whichever watch is selected now; any reply ends it.
    if (success && !pending.imei.isEmpty() && !pending.entries.isEmpty()) {
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(pending.imei, pending.entries);
        showToast(message.isEmpty() ? QZ_Localizable::text("设置成功") : message);
    }
    pending = {};
}

bool QZ_DeviceSettingViewController::namesSelectedWatch(const QVariantMap &para) const
{
    const QString imei = selectedImei();
    return !imei.isEmpty() && para.value(kImei).toString() == imei;
}

// The hub follows whichever watch is selected, so it hears every watch's replies and checks the
// watch a reply names against the selection of the moment.
void QZ_DeviceSettingViewController::hearWatchReplies()
{
    hearReply(QZ_SocketFamilyNum::kWhiteListWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        const QVariantMap para = reply.para();
        // The command layer has stored a confirmed switch in the settings cache and shown a
        // refusal's message; either way the switch shows the cache.
        updateViewData();
        reloadTable();
        if (reply.succeeded() && namesSelectedWatch(para) && para.contains(QStringLiteral("on"))) {
            const QString message = para.value(kSuccessMsg).toString();
            showToast(message.isEmpty() ? QZ_Localizable::text("设置成功") : message);
        }
    });
    hearReply(QZ_SocketFamilyNum::kWhiteListPushWord, [this](const QZ_ReplyEvent &reply) {
        const QVariantMap para = reply.para();
        if (namesSelectedWatch(para) && para.contains(QStringLiteral("on"))) {
            updateViewData();
            reloadTable();
        }
    });
    const auto workModeAnswer = [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        const QVariantMap para = reply.para();
        const QVariantMap workMode = reply.succeeded() ? firstRecordOfSelectedWatch(para.value(QStringLiteral("sets")).toList()) : QVariantMap();
        if (!workMode.isEmpty()) {
            mWorkmodeDic_ = workMode;
            updateWorkmode();
            reloadTable();
        }
    };
    hearReply(QZ_SocketWatchTC::kQueryWorkModeWord, workModeAnswer);
    hearReply(QZ_SocketWatchTC::kQueryWeeklyWord, workModeAnswer);
    hearReply(QZ_SocketWatchTC::kSetWorkModeWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.succeeded())
            QZ_Timing::singleShot(kWorkModeSetDelayMsecs, this, [this, para = reply.para()] { qzSocketCmdSetWatchParamafterDelay(para); });
    });
    hearReply(QZ_SocketFeeAlertNet::kSmsLocWord, [this](const QZ_ReplyEvent &reply) {
        const QVariantMap para = reply.para();
        // The SMS-location push comes under the reply's word with its own id: the command layer
        // has cached what it says, and it is no answer to a pending change.
        if (reply.id().toInt() != QZ_SocketFeeAlertNet::kSmsLocPushId) {
            hideNetHud();
            commitPending(mNewSetDic, reply.succeeded(), para.value(kSuccessMsg).toString());
        }
        updateViewData();
        reloadTable();
    });
    hearReply(QZ_SocketFeeAlertNet::kAutoAnswerWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        commitPending(mNewPaSetArry, reply.succeeded(), QString());
        updateViewData();
        reloadTable();
    });
    // The command layer has cached what these say. The silent-period push reaches screens under
    // the query's reply word, as does any watch's query answer.
    const auto refreshRows = [this](const QZ_ReplyEvent &) {
        updateViewData();
        reloadTable();
    };
    for (const QZ_ReplyWord word : {QZ_SocketFeeAlertNet::kAutoAnswerPushWord, QZ_SocketTLD::kLatestDataWord,
                                    QZ_SocketTLD::kLatestDataPushWord, QZ_SocketSilentTime::kQuerySilentTimeWord})
        hearReply(word, refreshRows);

    // Changes that decide which rows the menu shows, or their marks.
    hearReply(QZ_SocketWearerMembers::kChangeAdminWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.succeeded())
            rebuildRows();
    });
    hearReply(QZ_SocketWearerMembers::kMembersChangedPushWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.para().value(QStringLiteral("action")).toInt() == 2)
            rebuildRows();
    });
    hearReply(QZ_SocketWishes::kWishesPushWord, [this](const QZ_ReplyEvent &reply) {
        // The push names its watch beside the status, without para.
        const QString imei = selectedImei();
        if (!imei.isEmpty() && reply.userInfo.value(kImei).toString() == imei)
            rebuildRows();
    });
    const auto autoPowerAnswer = [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        const QVariantMap para = reply.para();
        const QVariantMap autoPower = reply.succeeded() ? firstRecordOfSelectedWatch(para.value(QStringLiteral("content")).toList()) : QVariantMap();
        if (!autoPower.isEmpty()) {
            mAutoPowerInfo_ = autoPower;
            updateViewData();
            reloadTable();
        }
    };
    hearReply(QZ_SocketSetTracker::kQueryAutoPowerWord, autoPowerAnswer);
    hearReply(QZ_SocketSetTracker::kAutoPowerPushWord, autoPowerAnswer);
}

// The full build leaves the rows that the refresh and the work-mode record fill: both run again,
// so a rebuild keeps every row's detail.
void QZ_DeviceSettingViewController::rebuildRows()
{
    initViewData();
    updateViewData();
    if (!mWorkmodeDic_.isEmpty())
        updateWorkmode();
    reloadTable();
}

void QZ_DeviceSettingViewController::qzSocketCmdSetWatchParamafterDelay(const QVariantMap &para)
{
    // A change of another watch is not this one's work mode.
    const QVariantMap set = para.value(QStringLiteral("set")).toMap();
    const QString imei = selectedImei();
    if (imei.isEmpty() || set.value(kImei).toString() != imei)
        return;
    mWorkmodeDic_ = set;
    updateWorkmode();
    reloadTable();
}
