/*
 * Announces one device change twice: first as a typed event to subscribers inside the application,
 * then as a named notification for a host. The enum value is turned into a word only for the host,
 * so a settings change reaches it with "key" set to "beltSet".
 */
#include "QZ_DeviceNotices.h"

#include "QZ_NotificationCenter.h"
#include "QZ_SocketKeys.h"

namespace {
// The host's words, as hosts written against the older core match them.
const QString kHostNoticeName = QStringLiteral("deviceUpdate");
const QString kHostKey = QStringLiteral("key");
const QString kHostAdded = QStringLiteral("add");
const QString kHostDeleted = QStringLiteral("delete");
const QString kHostModified = QStringLiteral("modify");
const QString kHostSettings = QStringLiteral("beltSet");
const QString kHostShortcut = QStringLiteral("shortcut");
const QString kHostPortrait = QStringLiteral("headImage");

QString hostWord(QZ_DeviceChanged::What what)
{
    // There is no default case, so a compiler can warn when a new enum value has no word. The
    // return after the switch serves values outside the enum.
    switch (what) {
    case QZ_DeviceChanged::What::Added:
        return kHostAdded;
    case QZ_DeviceChanged::What::Deleted:
        return kHostDeleted;
    case QZ_DeviceChanged::What::Modified:
        return kHostModified;
    case QZ_DeviceChanged::What::Settings:
        return kHostSettings;
    case QZ_DeviceChanged::What::Shortcut:
        return kHostShortcut;
    case QZ_DeviceChanged::What::Portrait:
        return kHostPortrait;
    }
    return kHostModified;
}
} // namespace

void QZ_DeviceNotices::publish(const QZ_DeviceChanged &change)
{
    QZ_AppEvent<QZ_DeviceChanged>::publish(change);
    QVariantMap userInfo{{kHostKey, hostWord(change.what)}};
    // An empty imei is left out altogether, so the host finds no such key instead of an empty
    // text.
    if (!change.imei.isEmpty())
        userInfo.insert(QZ_SocketKeys::kImei, change.imei);
    // The wearer id goes out with portrait changes alone, even if another kind of change carries
    // one.
    if (change.what == QZ_DeviceChanged::What::Portrait && !change.wearerId.isEmpty())
        userInfo.insert(QZ_SocketKeys::kWearID, change.wearerId);
    QZ_NotificationCenter::defaultCenter()->postNotification(kHostNoticeName, userInfo);
}
