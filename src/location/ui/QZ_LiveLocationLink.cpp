/*
 * Asks watches for their positions over the socket and turns the replies into signals. Requests go
 * out only while the network check passes, and replies are heard only once hearWatchReplies has
 * subscribed. locatingStarted and locatingEnded bracket a wait, so a listener can show an
 * indicator until a position or a failure arrives. A timer repeats the reporting request for
 * whichever watch is current when it fires.
 */
#include "QZ_LiveLocationLink.h"

#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SocketWearer.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timer.h"

// currentImei is called again for each reporting request, so the timer follows a change of watch.
// It must hold a function, since calling an empty std::function throws.
QZ_LiveLocationLink::QZ_LiveLocationLink(std::function<QString()> currentImei, QObject *parent)
    : QObject(parent), mCurrentImei(std::move(currentImei)), mKeepAlive(new QZ_Timer(this))
{
    connect(mKeepAlive, &QZ_Timer::timeout, this, [this] { socketSetLocationAction(1); });
}

// ---- requests ----------------------------------------------------------------------------------

void QZ_LiveLocationLink::socketCall_Loc(const QVariantMap &record)
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    if (QZ_SocketWatchDo::packageWatchDo_Loc(record.value(QZ_SocketKeys::kImei).toString()))
        emit locatingStarted();
}

void QZ_LiveLocationLink::socketCall_GetAllLoc()
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // Emitted before the send, so the start comes ahead of the locatingEnded that a reply brings.
    emit locatingStarted();
    QZ_SocketPackageSender::sendRecord(
        {{QZ_SocketKeys::kId, QZ_SocketTLD::kLatestLocationsId}, {QZ_SocketKeys::kCmd, QStringLiteral("Q_TLL")}, {QZ_SocketKeys::kPara, QVariantMap{}}});
}

void QZ_LiveLocationLink::socketSetLocationAction(int locate)
{
    const QString imei = mCurrentImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    QZ_SocketPackageSender::sendRecord(
        {{QZ_SocketKeys::kId, QZ_SocketTLD::kLocateActionId},
         {QZ_SocketKeys::kCmd, QStringLiteral("SET_LOCATE_ACTION")},
         {QZ_SocketKeys::kPara, QVariantMap{{QStringLiteral("locate"), QString::number(locate)}, {QZ_SocketKeys::kImei, imei}}}});
}

void QZ_LiveLocationLink::keepReporting()
{
    socketSetLocationAction(1);
    // Restarting counts the interval from the request just made, not from an earlier call.
    mKeepAlive->stop();
    mKeepAlive->start(kKeepAliveMsecs);
}

void QZ_LiveLocationLink::stopReporting()
{
    // With the timer stopped, no later timeout can switch reporting on again after the 0 is sent.
    mKeepAlive->stop();
    socketSetLocationAction(0);
}

bool QZ_LiveLocationLink::isKeepAliveRunning() const
{
    return mKeepAlive->isActive();
}

// ---- replies -----------------------------------------------------------------------------------

void QZ_LiveLocationLink::hearWatchReplies()
{
    QZ_ReplyRouter &router = QZ_ReplyRouter::shared();
    // Pushed and requested positions are handled alike; a reply with no reports still ends the
    // wait.
    const auto positionArrived = [this](const QZ_ReplyEvent &reply) {
        emit locatingEnded();
        for (const QZ_LatestReport &report : reply.reports)
            emit positionReported(report);
    };
    router.subscribe(this, QZ_SocketTLD::kLatestDataPushWord, positionArrived);
    router.subscribe(this, QZ_SocketTLD::kLatestDataWord, positionArrived);
    router.subscribe(this, QZ_SocketTLD::kLatestLocationsWord, [this](const QZ_ReplyEvent &reply) {
        // Ends the wait on failure too; only passing on the positions depends on success.
        emit locatingEnded();
        if (reply.succeeded())
            emit allLocationsReported(reply.para());
    });
    router.subscribe(this, QZ_SocketWatchDo::kWatchCommandWord, [this](const QZ_ReplyEvent &reply) {
        const QVariantMap para = reply.para();
        // The word is not enough to tell a locate apart, so the id is checked as well.
        if (reply.id().toInt() != QZ_SocketWatchDo::kLocateId || reply.succeeded())
            return; // an accepted locate keeps the indicator turning until the position comes
        // A refusal without a message ends the wait with no alert.
        const QString message = para.value(QZ_SocketKeys::kMsg).toString();
        if (!message.isEmpty())
            QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), message, {QZ_Localizable::text("确定")});
        emit locatingEnded();
    });
    router.subscribe(this, QZ_SocketWearer::kWearerListWord, [this](const QZ_ReplyEvent &) { emit wearersChanged(); });
    router.subscribe(this, QZ_SocketWearer::kBindWord, [this](const QZ_ReplyEvent &reply) {
        if (QZ_SystemConfig::shareSystemConfig()->isSDkVersion() && reply.succeeded())
            emit watchBound();
    });
}
