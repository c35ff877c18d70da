#include "QZ_SocketPlaceRequests.h"

#include "QZ_SocketAlertArea.h"
#include "QZ_SocketLocMark.h"
#include "QZ_SocketWearer.h"

QZ_SocketPlaceRequests &QZ_SocketPlaceRequests::install()
{
    static QZ_SocketPlaceRequests requests;
    return requests;
}

void QZ_SocketPlaceRequests::queryLocationMarks(const QVariant &wearId)
{
    QZ_SocketLocMark::packageQueryOneWearAllLoc(wearId);
}

void QZ_SocketPlaceRequests::queryFenceArea(const QVariant &areaId, const QVariant &wearId)
{
    QZ_SocketAlertArea::socketCall_getAreaAlertWithWearID(areaId, wearId);
}

void QZ_SocketPlaceRequests::queryWishes(const QString &imei)
{
    QZ_SocketWearer::packageGetTrackerWishesList(imei);
}

void QZ_SocketPlaceRequests::sendFenceSwitch(bool enabled, const QVariant &areaId, const QString &wearerKey)
{
    QZ_SocketAlertArea::packageEnableAlertAreaWithAreaIdWithWearId(enabled, areaId, wearerKey);
}
