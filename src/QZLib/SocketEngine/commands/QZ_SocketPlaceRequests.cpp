/*
 * Turns a fence alarm switch event into an alert area request; the static subscriber outlives
 * install(), as the subscription needs it to.
 */
#include "QZ_SocketPlaceRequests.h"

#include "QZ_SocketAlertArea.h"
#include "QZ_WatchCacheEvents.h"

void QZ_SocketPlaceRequests::install()
{
    static QObject subscriber;
    QZ_AppEvent<QZ_FenceAlarmSwitched>::subscribe(&subscriber, [](const QZ_FenceAlarmSwitched &switched) {
        QZ_SocketAlertArea::packageEnableAlertAreaWithAreaIdWithWearId(switched.enabled, switched.areaId, switched.wearerKey);
    });
}
