/*
 * Subscribes to watches joining the cache and passes each device record on as a one-item list.
 */
#include "QZ_DropAlarmRegistration.h"

#include "QZ_AlertEnigne.h"
#include "QZ_WatchCacheEvents.h"

void QZ_DropAlarmRegistration::install()
{
    static QObject subscriber;
    QZ_AppEvent<QZ_WatchJoined>::subscribe(&subscriber, [](const QZ_WatchJoined &joined) {
        QZ_AlertEnigne::shareQZAlert()->initWatchDropInfo({joined.device});
    });
}
