/*
 * Sends the watch screen's requests over the shared socket and turns the answers into signals.
 * Requests and replies meet only through the reply words subscribed in hearReplies, so a reply to
 * a request sent elsewhere under the same word is heard here too. Binding, saving and unbinding
 * all pass through sendWearerChange, which keeps the affected record in QZ_GlobalData before
 * sending. They share one busy indicator with the reading of relations, held in mNetHud.
 */
#include "QZ_WatchProfileRequests.h"

#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketValidationCode.h"
#include "QZ_SocketWearer.h"
#include "QZ_SocketWearerAvatar.h"
#include "QZ_SocketWearerMembers.h"

#include <QBuffer>

namespace {
// An id of 0 leaves the id key out of the record altogether.
QVariantMap request(int id, const QString &cmd, const QVariant &para)
{
    QVariantMap record{{QZ_SocketKeys::kCmd, cmd}, {QZ_SocketKeys::kPara, para}};
    if (id)
        record.insert(QZ_SocketKeys::kId, id);
    return record;
}

bool socketAvailable(bool withAlert = true)
{
    return QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(withAlert);
}
} // namespace

QZ_WatchProfileRequests::QZ_WatchProfileRequests(QObject *parent) : QObject(parent)
{
    hearReplies();
}

// The indicator belongs to the shared notifier, so it would outlast this object if it were not
// taken down here.
QZ_WatchProfileRequests::~QZ_WatchProfileRequests()
{
    hideNetHud();
}

// Overwrites the handle without closing an older indicator, so callers first hide it or check that
// mNetHud is 0.
void QZ_WatchProfileRequests::showNetHud()
{
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
}

void QZ_WatchProfileRequests::hideNetHud()
{
    if (mNetHud)
        QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}

// Uses a toast instead of the busy indicator, so its reply has nothing to take down.
void QZ_WatchProfileRequests::sendWatchCode(const QString &imei)
{
    if (!socketAvailable())
        return;
    QZ_Notifier::instance().showToast(QZ_Localizable::text("正在发送指令..."));
    QZ_SocketPackageSender::sendRecord(request(QZ_SocketValidationCode::kWatchCodeId, QStringLiteral("G_TRACKER_VALIDATION_CODE"),
                                               QVariantMap{{QZ_SocketKeys::kImei, imei}}));
}

void QZ_WatchProfileRequests::readBoundRelations(const QString &imei)
{
    if (!socketAvailable())
        return;
    // An indicator that is already up is kept, since a second one would lose the first one's
    // handle.
    if (QZ_SocketWearerMembers::packageGetTrackerRelationBinding(imei) && !mNetHud)
        showNetHud();
}

void QZ_WatchProfileRequests::sendWearerChange(const QVariantMap &record, const QVariantMap &changed)
{
    // Hidden before the socket check, so a request that cannot go out leaves no indicator from an
    // earlier one.
    hideNetHud();
    if (!socketAvailable())
        return;
    // The reply's applier reads the watch it concerns from here.
    QZ_GlobalData::shareQZData()->setMNewDeviceInfo(changed);
    QZ_SocketPackageSender::sendRecord(record);
    showNetHud();
}

// `para` is what the server receives; `pending` stays on this side for the reply.
void QZ_WatchProfileRequests::bind(const QVariantMap &para, const QVariantMap &pending)
{
    sendWearerChange(request(QZ_SocketWearer::kBindByFormId, QStringLiteral("C_WEARER"), para), pending);
}

void QZ_WatchProfileRequests::save(const QVariantMap &profile)
{
    sendWearerChange(request(QZ_SocketWearer::kUpdateWearerId, QStringLiteral("U_WEARER"), profile), profile);
}

void QZ_WatchProfileRequests::unbind(const QVariantMap &record)
{
    // Without a wearer id there is nothing to name to the server: no request goes out and no
    // signal follows.
    if (!record.contains(QZ_SocketKeys::kWearID)) {
        hideNetHud();
        return;
    }
    sendWearerChange(request(QZ_SocketWearer::kDeleteWearerId, QStringLiteral("D_WEARER"),
                             QVariantMap{{QZ_SocketKeys::kWearID, record.value(QZ_SocketKeys::kWearID)}}),
                     record);
}

bool QZ_WatchProfileRequests::uploadHead(const QVariant &wearId, const QImage &head)
{
    if (!socketAvailable(false))
        return false;
    // The picture is encoded in memory first because the record must state its byte count in
    // multiData.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    head.save(&buffer, "PNG");
    const QVariantMap record{{QZ_SocketKeys::kId, QZ_SocketWearerAvatar::kAvatarUploadId},
                             {QZ_SocketKeys::kCmd, QStringLiteral("C_WEARER_AVATAR")},
                             {QZ_SocketKeys::kPara, QVariantMap{{QZ_SocketKeys::kWearID, wearId},
                                                                  {QStringLiteral("fileType"), QStringLiteral("png")}}},
                             {QStringLiteral("multiData"), QVariantList{png.size()}}};
    // Held before the upload starts, so the image is already in place when the reply is applied.
    QZ_SocketWearerAvatar::holdUploadedHeadImage(wearId, head);
    QZ_SocketPackageSender::uploadImage(png, record);
    return true;
}

void QZ_WatchProfileRequests::abandonHeadUpload(const QVariant &wearId)
{
    QZ_SocketWearerAvatar::releaseHeldHeadImage(wearId);
}

void QZ_WatchProfileRequests::hearReplies()
{
    QZ_ReplyRouter &router = QZ_ReplyRouter::shared();
    router.subscribe(this, QZ_SocketValidationCode::kWatchCodeWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.succeeded())
            emit watchCodeSent(reply.para());
    });
    // The word also covers binds by scanned code. Any success is passed on as bound(), but a
    // refusal is shown only for the form's own id, as the scanner screen shows its own.
    router.subscribe(this, QZ_SocketWearer::kBindWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        const QVariantMap para = reply.para();
        if (reply.succeeded())
            emit bound(para);
        else if (reply.id().toInt() == QZ_SocketWearer::kBindByFormId && para.contains(QZ_SocketKeys::kMsg))
            QZ_Notifier::showPlainAlert(para.value(QZ_SocketKeys::kMsg).toString());
    });
    // A refused save only takes the indicator down; no signal tells the caller of it.
    router.subscribe(this, QZ_SocketWearer::kUpdateWearerWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        if (reply.succeeded())
            emit saved();
    });
    router.subscribe(this, QZ_SocketWearer::kDeleteWearerWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        if (reply.succeeded())
            emit unbound();
    });
    // A reply without a relationship entry still emits relationsRead, with an empty map.
    router.subscribe(this, QZ_SocketWearerMembers::kRelationWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        if (reply.succeeded())
            emit relationsRead(reply.para().value(QStringLiteral("relationship")).toMap());
    });
    // These two only announce a change, so they neither touch the indicator nor look at the
    // outcome.
    router.subscribe(this, QZ_SocketWearer::kWearerListWord, [this](const QZ_ReplyEvent &) { emit watchesChanged(); });
    router.subscribe(this, QZ_SocketTLD::kLatestDataPushWord, [this](const QZ_ReplyEvent &) { emit latestDataPushed(); });
}
