#pragma once

#include "QZ_Notifier.h"

#include <QList>

// The local notifications waiting for their fire date, and the application's badge number.
// The default keeps both in memory; the application installs the one its notifier keeps.
class QZ_LocalNotificationSchedule {
public:
    virtual ~QZ_LocalNotificationSchedule() = default;

    // In the order they were scheduled.
    virtual QList<QZ_LocalNotification> scheduledLocalNotifications() const { return mScheduled; }
    virtual void cancelAllLocalNotifications() { mScheduled.clear(); }
    virtual void scheduleLocalNotification(const QZ_LocalNotification &notification) { mScheduled.append(notification); }
    virtual int applicationIconBadgeNumber() const { return mBadge; }
    virtual void setApplicationIconBadgeNumber(int number) { mBadge = number; }

    static QZ_LocalNotificationSchedule &instance();
    // Installs a schedule (not owned); nullptr returns to the in-memory default.
    static void setInstance(QZ_LocalNotificationSchedule *schedule);

private:
    QList<QZ_LocalNotification> mScheduled;
    int mBadge = 0;
};
