/*
 * Clears the icon badge, renumbers the pending notifications, stops the alarm and pauses or
 * resumes the accompany scan on life-cycle events. The Bluetooth steps run when an engine is
 * installed; the badge steps don't depend on it.
 */
#include "QZ_AppActivation.h"

#include "QZ_AlertEnigne.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_LocalNotificationSchedule.h"

void QZ_AppActivation::qzlibEnterBackground()
{
    // A desktop process keeps running in the background; nothing needs to be asked for.
    if (QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed())
        accompany->hangUpDistanceScan();
}

void QZ_AppActivation::qzlibDidBecomeActive()
{
    QZ_LocalNotificationSchedule::instance().setApplicationIconBadgeNumber(0);
    renumberLocalNotifications();
    QZ_AlertEnigne::shareQZAlert()->stopAlarm();
    if (QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed())
        accompany->activateDistanceScan();
}

void QZ_AppActivation::applicationDidReceiveLocalNotification(const QZ_LocalNotification *notification)
{
    // Without a notification the badge and the schedule stay as they are.
    if (!notification)
        return;
    QZ_LocalNotificationSchedule::instance().setApplicationIconBadgeNumber(0);
    renumberLocalNotifications();
}

void QZ_AppActivation::renumberLocalNotifications()
{
    QZ_LocalNotificationSchedule &schedule = QZ_LocalNotificationSchedule::instance();
    // This local copy outlives the cancel below, so it must be taken first; three pending
    // notifications go back in with badges 1, 2 and 3.
    QList<QZ_LocalNotification> scheduled = schedule.scheduledLocalNotifications();
    for (int i = 0; i < scheduled.size(); ++i)
        scheduled[i].badgeNumber = i + 1;
    schedule.cancelAllLocalNotifications();
    for (const QZ_LocalNotification &notification : std::as_const(scheduled))
        schedule.scheduleLocalNotification(notification);
}
