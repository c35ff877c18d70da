// The activity page's requests, the replies and pushes it follows, and the step target.
#include "QZ_ActivityTargetPanel.h"
#include "QZ_ActivityViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketActivity.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchCapabilities.h"
#include "QZ_WearerKey.h"

#include <QLineEdit>
#include <utility>

namespace {
// One key serves both to read the wearer from the device record and to name the wearer in the
// requests.
const QString kWearId = QStringLiteral("wearID");
}

// ---- requests --------------------------------------------------------------------------------

bool QZ_ActivityViewController::canRequest()
{
    // The ID is tested as null and as empty text, since either would leave the request without a
    // wearer. The network is consulted last, only when the ID passed.
    const QVariant wearId = selectedDevice().value(kWearId);
    return !QZ_WearerKey::isNull(wearId) && !wearId.toString().isEmpty()
           && QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true);
}

void QZ_ActivityViewController::showNetHud()
{
    // Zero stands for no indicator. While one is up, further requests share it, so a single
    // hideNetHud call is enough to end it.
    if (mNetHud == 0)
        mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
}

void QZ_ActivityViewController::hideNetHud()
{
    if (mNetHud != 0)
        QZ_Notifier::instance().hideBusy(mNetHud);
    // Resetting the handle makes a second call harmless and lets the next request raise a new
    // indicator.
    mNetHud = 0;
}

bool QZ_ActivityViewController::socketCall_getOneMonthActivity(const QString &from, const QString &to)
{
    // False tells the caller that no reply will come, so showOneDateAction then draws the stored
    // records itself.
    if (!canRequest())
        return false;
    QZ_SocketPackageSender::sendRecord(
        {{QZ_SocketKeys::kId, QZ_SocketActivity::kGetActivityId},
         {QZ_SocketKeys::kCmd, QStringLiteral("G_DAILY_ACTIVITY")},
         {QZ_SocketKeys::kPara, QVariantMap{{kWearId, selectedDevice().value(kWearId)}, {QStringLiteral("dateFrom"), from}, {QStringLiteral("dateTo"), to}}}});
    showNetHud();
    return true;
}

void QZ_ActivityViewController::socketCall_getTodayActivity(const QString &todayDate)
{
    // Two conditions guard the indicator: the request must be allowed and the package call must
    // report true.
    if (canRequest() && QZ_SocketActivity::socketPackageGetTodayActivityWithToday(selectedDevice().value(kWearId), todayDate))
        showNetHud();
}

void QZ_ActivityViewController::socketCall_setNewActivityTarget(qint64 target)
{
    if (!canRequest())
        return;
    // Remembered for the reply handler, which writes this number into today's record. It is set
    // after the check, so a refused request leaves nothing waiting.
    mSentTarget = target;
    QZ_SocketPackageSender::sendRecord(
        {{QZ_SocketKeys::kId, QZ_SocketActivity::kSetTargetStepId},
         {QZ_SocketKeys::kCmd, QStringLiteral("S_ACT_CFG")},
         {QZ_SocketKeys::kPara, QVariantMap{{kWearId, selectedDevice().value(kWearId)}, {QStringLiteral("targetSteps"), target}}}});
    showNetHud();
}

void QZ_ActivityViewController::socketCall_notifyWatchUploadStep()
{
    // Needs the imei only. Without one the call quietly does nothing, and no indicator is shown
    // because no handler here waits for an answer.
    const QString imei = selectedDevice().value(QStringLiteral("imei")).toString();
    if (!imei.isEmpty())
        QZ_SocketWatchDo::packageWatchDo_UploadStep(imei);
}

// ---- replies and pushes ----------------------------------------------------------------------

void QZ_ActivityViewController::hearWatchReplies()
{
    // Limits the subscription to the watch selected now. The handler looks the imei up again, so a
    // push is also dropped if another watch has been selected since.
    const QString shownImei = selectedDevice().value(QStringLiteral("imei")).toString();
    hearReply(QZ_SocketTLD::kLatestDataPushWord, [this](const QZ_ReplyEvent &reply) {
        // Only today's record follows the watch's live count; a count that names no watch passes
        // the subscription but is no count of this one.
        const QVariantMap para = reply.para();
        const QString imei = selectedDevice().value(QStringLiteral("imei")).toString();
        // raiseSteps changes the records, so it stands last: the imei and the presence of a step
        // value are checked before anything is touched. Its result decides whether a redraw is
        // needed.
        if (para.value(QStringLiteral("imei")).toString() == imei && para.contains(QStringLiteral("step"))
            && mActivityArr_.raiseSteps(today(), QZ_WearerKey::int64Of(para.value(QStringLiteral("step"))))) {
            dropWeekCaches();
            showActivity();
        }
    }, shownImei);
    // The days and the target go by the wearer: these replies name no watch.
    hearReply(QZ_SocketActivity::kActivityWord, [this](const QZ_ReplyEvent &reply) {
        // Comes before the success test so that a failed request does not leave the indicator
        // running.
        hideNetHud();
        if (!reply.succeeded())
            return;
        const QVariantList days = reply.para().value(QStringLiteral("activitys")).toList();
        // Requests for a span and for today are answered under the same word, and the reply's ID
        // tells them apart. Today's answer replaces one record, any other is merged into the
        // stored days.
        if (reply.id().toInt() == QZ_SocketActivity::kTodayActivityEcho) {
            // An empty list keeps the stored record; calling first() on it would be invalid.
            if (!days.isEmpty())
                replaceTodayActivity(days.first().toMap());
        } else {
            mActivityArr_.mergeSpan(days);
            dropWeekCaches();
        }
        showActivity();
    });
    hearReply(QZ_SocketActivity::kSetTargetStepWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        // The target that was sent, whatever the field holds by now.
        const std::optional<qint64> sent = std::exchange(mSentTarget, std::nullopt);
        if (reply.succeeded() && sent) {
            // The record is updated before the redraw, which would otherwise show the old target
            // and, where that was 0, open the panel again.
            replaceTodyTarget(*sent);
            showActivity();
            QZ_Notifier::instance().showToast(QZ_Localizable::text("设置成功"));
        }
    });
}

void QZ_ActivityViewController::replaceTodayActivity(const QVariantMap &record)
{
    // The cached weeks are kept when replaceDay reports no replacement.
    if (mActivityArr_.replaceDay(record))
        dropWeekCaches();
}

void QZ_ActivityViewController::replaceTodyTarget(qint64 target)
{
    mActivityArr_.setTarget(today(), target);
    // The week's stars depend on targets as well as steps, so a new target also makes the cached
    // weeks stale.
    dropWeekCaches();
}

// ---- the step target -------------------------------------------------------------------------

void QZ_ActivityViewController::editBtnAction()
{
    const QVariantMap device = selectedDevice();
    // The relation is checked only for watches that pass the product test; all others go straight
    // on to the panel.
    if (QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QStringLiteral("p3708"), 0, device)
        && !QZ_GlobalData::ishaveRelationManageFunction(device)) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("只有管理员可以设置哦!"));
        return;
    }
    // showActivity may call this again while the panel is up, and a second panel would cover the
    // first and its typed text.
    if (mTargetPanel)
        return;
    mTargetPanel = new QZ_ActivityTargetPanel(this);
    adoptTextField(mTargetPanel->field());
    // The panel does not close itself; both slots end in cancelSetTargetAction, which removes it.
    connect(mTargetPanel, &QZ_ActivityTargetPanel::cancelled, this, &QZ_ActivityViewController::cancelSetTargetAction);
    connect(mTargetPanel, &QZ_ActivityTargetPanel::confirmed, this, &QZ_ActivityViewController::setNewTargetAction);
    mTargetPanel->show();
    mTargetPanel->raise();
}

void QZ_ActivityViewController::cancelSetTargetAction()
{
    // The panel's own signal can be what led here, so it is deleted later, from the event loop,
    // and not in the middle of its emission.
    if (mTargetPanel)
        mTargetPanel->deleteLater();
    mTargetPanel = nullptr;
}

void QZ_ActivityViewController::setNewTargetAction()
{
    if (!mTargetPanel)
        return;
    // Copied out first, because the next line lets go of the panel.
    const QString text = mTargetPanel->field()->text();
    cancelSetTargetAction();
    const qint64 value = QZ_WearerKey::int64Of(text.trimmed());
    // The panel is already closed here, so after the alert the user has to open it again to retry.
    if (value <= 0) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("最少输入1步"),
                                          {QZ_Localizable::text("确定")}, {});
        return;
    }
    const QString todayText = today();
    // A day without a record counts as target 0. With 8000 stored, entering 8000 is turned away
    // and 9000 goes on to the server.
    const qint64 current = mActivityArr_.hasDay(todayText) ? QZ_ActivityDays::targetOf(mActivityArr_.recordOfDay(todayText)) : 0;
    if (value == current) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("请设置一个不同的目标"));
        return;
    }
    // Today's record is not changed yet; that waits for the successful reply.
    socketCall_setNewActivityTarget(value);
}
