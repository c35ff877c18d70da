/*
 * Sends the selected wearer's activity requests over the socket and turns the answers into
 * signals. The requests that carry a wearer ID pass canRequest first, then raise the busy
 * indicator, which the two reply handlers take down again. hearWatchReplies must have run before
 * an answer can reach the page. The new target is held in mSentTarget from request to reply,
 * because the handler announces that value and takes none from the reply.
 */
#include "QZ_ActivityRequests.h"

#include "QZ_GlobalData.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SocketActivity.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_WearerKey.h"

#include <utility>

namespace {

// Read afresh on each call, so a request goes by the watch selected at that moment and not by one
// remembered from construction.
QVariantMap askedDevice()
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo();
}
} // namespace

QZ_ActivityRequests::QZ_ActivityRequests(QObject *parent) : QObject(parent) {}

// ---- requests --------------------------------------------------------------------------------

bool QZ_ActivityRequests::canRequest()
{
    // A null or empty wearer ID ends the check before the socket is asked, so the network test
    // runs only when there is a wearer to ask about.
    const QVariant wearId = askedDevice().value(QZ_SocketKeys::kWearID);
    return !QZ_WearerKey::isNull(wearId) && !wearId.toString().isEmpty()
           && QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true);
}

void QZ_ActivityRequests::showNetHud()
{
    if (!mNetHud.isShown())
        mNetHud.show();
}

bool QZ_ActivityRequests::socketCall_getOneMonthActivity(const QString &from, const QString &to)
{
    if (!canRequest())
        return false;
    QZ_SocketPackageSender::sendRecord(
        {{QZ_SocketKeys::kId, QZ_SocketActivity::kGetActivityId},
         {QZ_SocketKeys::kCmd, QStringLiteral("G_DAILY_ACTIVITY")},
         {QZ_SocketKeys::kPara, QVariantMap{{QZ_SocketKeys::kWearID, askedDevice().value(QZ_SocketKeys::kWearID)},
                                            {QStringLiteral("dateFrom"), from},
                                            {QStringLiteral("dateTo"), to}}}});
    showNetHud();
    return true;
}

void QZ_ActivityRequests::socketCall_getTodayActivity(const QString &todayDate)
{
    // The indicator waits for the package call to return true; otherwise it would run with no
    // reply to end it.
    if (canRequest() && QZ_SocketActivity::socketPackageGetTodayActivityWithToday(askedDevice().value(QZ_SocketKeys::kWearID), todayDate))
        showNetHud();
}

void QZ_ActivityRequests::socketCall_setNewActivityTarget(qint64 target)
{
    if (!canRequest())
        return;
    // Stored only once canRequest has passed, so a refused request leaves no pending target
    // behind.
    mSentTarget = target;
    QZ_SocketPackageSender::sendRecord(
        {{QZ_SocketKeys::kId, QZ_SocketActivity::kSetTargetStepId},
         {QZ_SocketKeys::kCmd, QStringLiteral("S_ACT_CFG")},
         {QZ_SocketKeys::kPara, QVariantMap{{QZ_SocketKeys::kWearID, askedDevice().value(QZ_SocketKeys::kWearID)}, {QStringLiteral("targetSteps"), target}}}});
    showNetHud();
}

void QZ_ActivityRequests::socketCall_notifyWatchUploadStep()
{
    // Addressed by the watch's imei, not by the wearer, so this skips canRequest and raises no
    // indicator.
    const QString imei = askedDevice().value(QZ_SocketKeys::kImei).toString();
    if (!imei.isEmpty())
        QZ_SocketWatchDo::packageWatchDo_UploadStep(imei);
}

// ---- replies and pushes ----------------------------------------------------------------------

void QZ_ActivityRequests::hearWatchReplies()
{
    QZ_ReplyRouter &router = QZ_ReplyRouter::shared();
    // Fixed at subscription, whereas the handler below compares with the watch selected when the
    // push arrives. A push for the earlier watch is therefore dropped after the selection changes.
    const QString shownImei = askedDevice().value(QZ_SocketKeys::kImei).toString();
    router.subscribe(this, QZ_SocketTLD::kLatestDataPushWord, [this](const QZ_ReplyEvent &reply) {
        // Only the selected watch's live count; a count that names no watch passes the
        // subscription but is no count of this one.
        const QVariantMap para = reply.para();
        if (para.value(QZ_SocketKeys::kImei).toString() == askedDevice().value(QZ_SocketKeys::kImei).toString() && para.contains(QStringLiteral("step")))
            emit stepsPushed(QZ_WearerKey::int64Of(para.value(QStringLiteral("step"))));
    }, shownImei);
    // The days and the target go by the wearer: these replies name no watch.
    router.subscribe(this, QZ_SocketActivity::kActivityWord, [this](const QZ_ReplyEvent &reply) {
        // Hidden before success is tested, so a failed reply ends the indicator too.
        mNetHud.hide();
        if (reply.succeeded())
            emit daysArrived(reply.para().value(QStringLiteral("activitys")).toList(),
                             reply.id().toInt() == QZ_SocketActivity::kTodayActivityEcho);
    });
    router.subscribe(this, QZ_SocketActivity::kSetTargetStepWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        // The target that was sent, whatever the field holds by now.
        const std::optional<qint64> sent = std::exchange(mSentTarget, std::nullopt);
        if (reply.succeeded() && sent)
            emit targetSet(*sent);
    });
}
