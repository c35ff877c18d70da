#pragma once

#include "QZ_AlertQueue.h"
#include "QZ_Notifier.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QZ_BusyIndicatorView;
class QZ_DesktopNotifications;
class QZ_Timer;

// The notifier of the running application: alerts as title-alert cards, toasts, busy indicators
// on the key window, and local notifications through the desktop's notification service. Nothing
// here blocks; button answers and scheduled notifications arrive later on the main loop. The
// application's badge number is kept here.
class QZ_WidgetNotifier : public QObject, public QZ_Notifier {
    Q_OBJECT
public:
    // Uses the given desktop notifications (not owned), or its own on the session bus.
    explicit QZ_WidgetNotifier(QZ_DesktopNotifications *desktop = nullptr, QObject *parent = nullptr);
    ~QZ_WidgetNotifier() override;

    void showAlert(const QString &title, const QString &message, const QStringList &buttons,
                   ButtonHandler onButton = {}) override;
    void showOrderedAlert(const QString &title, const QString &message, const QStringList &buttons,
                          ButtonHandler onButton, const AlertOrder &order) override;
    void showToast(const QString &text) override;
    int showBusy(const QString &text, qint64 timeoutMsecs) override;
    void hideBusy(int busyId) override;
    // Delivered at once, or at its fire date (read against QZ_Clock) when that lies ahead.
    void postLocalNotification(const QZ_LocalNotification &notification) override;
    void playSound(const QString &name) override;
    void vibrate() override;

    int scheduledLocalNotificationCount() const override { return int(mScheduled.size()); }
    QList<QZ_LocalNotification> scheduledLocalNotifications() const;
    void cancelAllLocalNotifications();
    int applicationIconBadgeNumber() const { return mBadgeNumber; }
    void setApplicationIconBadgeNumber(int number) { mBadgeNumber = qMax(0, number); }

    QZ_DesktopNotifications *desktopNotifications() const { return mDesktop; }
    const QZ_AlertQueue &alerts() const { return mAlerts; }

private:
    // Hands a due notification to the desktop; one that carries a badge number sets the badge.
    void deliver(const QZ_LocalNotification &notification);
    // Puts the queue's current alert on the key window as a card.
    void presentCurrentAlert();
    // The card of the given serial was answered or went away: the next waiting alert comes up.
    void alertClosed(quint64 serial);

    struct Scheduled {
        QZ_LocalNotification notification;
        QZ_Timer *timer;
    };

    QZ_DesktopNotifications *mDesktop;
    QHash<int, QPointer<QZ_BusyIndicatorView>> mBusy;
    QList<Scheduled> mScheduled;
    QZ_AlertQueue mAlerts;
    quint64 mAlertSerial = 0; // of the card on screen
    int mNextBusyId = 1;
    int mBadgeNumber = 0;
};
