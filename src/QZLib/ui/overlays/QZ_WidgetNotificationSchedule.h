#pragma once

#include "QZ_LocalNotificationSchedule.h"

class QZ_WidgetNotifier;

// The application's schedule: the local notifications and the badge the widget notifier keeps.
class QZ_WidgetNotificationSchedule : public QZ_LocalNotificationSchedule {
public:
    explicit QZ_WidgetNotificationSchedule(QZ_WidgetNotifier *notifier) : mNotifier(notifier) {}

    QList<QZ_LocalNotification> scheduledLocalNotifications() const override;
    void cancelAllLocalNotifications() override;
    void scheduleLocalNotification(const QZ_LocalNotification &notification) override;
    int applicationIconBadgeNumber() const override;
    void setApplicationIconBadgeNumber(int number) override;

private:
    QZ_WidgetNotifier *mNotifier;
};
