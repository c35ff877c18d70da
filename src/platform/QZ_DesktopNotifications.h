#pragma once

#include "QZ_Notifier.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>

#include <optional>

// Local notifications on a desktop: sent to the notification service of the session bus
// (org.freedesktop.Notifications) when one answers there, kept in a list otherwise, so that a
// notification is never silently lost. Bodies carry text from peers (watch names, messages): a
// service that draws markup in bodies gets them escaped, so they show as the plain text they are.
class QZ_DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kService = "org.freedesktop.Notifications";
    static constexpr const char *kPath = "/org/freedesktop/Notifications";

    // Uses the session bus unless another connection is given (tests use a private bus).
    explicit QZ_DesktopNotifications(QObject *parent = nullptr);
    QZ_DesktopNotifications(const QDBusConnection &bus, QObject *parent = nullptr);

    // True when the notification service is on the bus now.
    bool serviceAvailable() const;
    // Hands the notification to the service, or records it when there is none or the call fails.
    void deliver(const QZ_LocalNotification &notification);

    const QList<QZ_LocalNotification> &recorded() const { return mRecorded; }

signals:
    // The service accepted the notification under this id.
    void delivered(uint notificationId);
    void recordedLocally(const QZ_LocalNotification &notification);

private:
    QDBusConnection &bus() const;
    void record(const QZ_LocalNotification &notification, const QString &reason);
    // Asks the service once whether it draws markup in bodies; the notifications waiting for the
    // answer go when it comes.
    void askCapabilities();
    void send(const QZ_LocalNotification &notification);

    mutable std::optional<QDBusConnection> mBus;
    QList<QZ_LocalNotification> mRecorded;
    std::optional<bool> mBodyMarkup;
    QList<QZ_LocalNotification> mAwaitingCapabilities;
};
