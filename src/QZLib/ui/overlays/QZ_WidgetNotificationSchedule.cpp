/*
 * Adapts the widget notifier to the schedule interface: each method passes straight through, and
 * no list or badge number is kept here. The notifier is not owned, so it must outlive this
 * object's use.
 */
#include "QZ_WidgetNotificationSchedule.h"

#include "QZ_WidgetNotifier.h"

QList<QZ_LocalNotification> QZ_WidgetNotificationSchedule::scheduledLocalNotifications() const
{
    return mNotifier->scheduledLocalNotifications();
}

void QZ_WidgetNotificationSchedule::cancelAllLocalNotifications()
{
    mNotifier->cancelAllLocalNotifications();
}

void QZ_WidgetNotificationSchedule::scheduleLocalNotification(const QZ_LocalNotification &notification)
{
    mNotifier->postLocalNotification(notification);
}

int QZ_WidgetNotificationSchedule::applicationIconBadgeNumber() const
{
    return mNotifier->applicationIconBadgeNumber();
}

void QZ_WidgetNotificationSchedule::setApplicationIconBadgeNumber(int number)
{
    mNotifier->setApplicationIconBadgeNumber(number);
}
