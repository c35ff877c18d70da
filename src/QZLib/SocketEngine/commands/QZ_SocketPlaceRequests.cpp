#include "QZ_SocketPlaceRequests.h"

#include "QZ_SocketAlertArea.h"

QZ_SocketPlaceRequests &QZ_SocketPlaceRequests::install()
{
    static QZ_SocketPlaceRequests requests;
    return requests;
}

void QZ_SocketPlaceRequests::sendFenceSwitch(bool enabled, const QVariant &areaId, const QString &wearerKey)
{
    QZ_SocketAlertArea::packageEnableAlertAreaWithAreaIdWithWearId(enabled, areaId, wearerKey);
}
