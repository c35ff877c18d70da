#include "QZ_BluetoothAccompany.h"

#include "QZ_NotificationCenter.h"
#include "QZ_AppEvent.h"

namespace {
// The host's word, as hosts written against the older core match it.
const QString kHostAccompanyName = QStringLiteral("BlueToothTogether");
} // namespace

void QZ_BluetoothAccompany::publish(const QZ_AccompanyChanged &change)
{
    QZ_AppEvent<QZ_AccompanyChanged>::publish(change);
    QZ_NotificationCenter::defaultCenter()->postNotification(kHostAccompanyName);
}
