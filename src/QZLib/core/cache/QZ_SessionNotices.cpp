/*
 * Announces each session notice twice: first as a typed event to the application's own
 * subscribers, then by name through the default notification center. Typed subscribers therefore
 * come first, and the record's fields travel to the named post as a map or an object.
 */
#include "QZ_SessionNotices.h"

#include "QZ_NotificationCenter.h"
#include "QZ_SocketKeys.h"

namespace {
// The host's words, as hosts written against the older core match them.
const QString kLinkDroppedName = QStringLiteral("QZ_SocketDisconnect");
const QString kLinkDroppedReason = QStringLiteral("NSLocalizedDescription");
const QString kLogoutDoneName = QStringLiteral("QZ_SocketLogout");
const QString kProfileOfferName = QStringLiteral("QZ_ScanQRCodeAddDevice_Notification");
} // namespace

void QZ_SessionNotices::publish(const QZ_LinkDropped &dropped)
{
    QZ_AppEvent<QZ_LinkDropped>::publish(dropped);
    QVariantMap userInfo;
    // Without a reason the key is left out altogether, so a receiver sees a missing key and not an
    // empty text.
    if (!dropped.reason.isEmpty())
        userInfo.insert(kLinkDroppedReason, dropped.reason);
    QZ_NotificationCenter::defaultCenter()->postNotification(kLinkDroppedName, userInfo);
}

void QZ_SessionNotices::publish(const QZ_LogoutDone &done)
{
    QZ_AppEvent<QZ_LogoutDone>::publish(done);
    QZ_NotificationCenter::defaultCenter()->postNotification(kLogoutDoneName);
}

void QZ_SessionNotices::publish(const QZ_CompleteProfileOffer &offer)
{
    QZ_AppEvent<QZ_CompleteProfileOffer>::publish(offer);
    QVariantMap userInfo;
    if (!offer.message.isEmpty())
        userInfo.insert(QZ_SocketKeys::kMsg, offer.message);
    // State 0 is posted as an invalid variant, not as the number 0; state 2 is posted as the
    // number 2.
    const QVariant object = offer.flowState ? QVariant(offer.flowState) : QVariant();
    QZ_NotificationCenter::defaultCenter()->postNotification(kProfileOfferName, userInfo, object);
}
