#include "QZ_DesktopNotifications.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcDesktopNotifier, "qz.notifier", QtWarningMsg)
} // namespace

QZ_DesktopNotifications::QZ_DesktopNotifications(QObject *parent) : QObject(parent) {}

QZ_DesktopNotifications::QZ_DesktopNotifications(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), mBus(bus)
{
}

QDBusConnection &QZ_DesktopNotifications::bus() const
{
    // The session bus is joined with the first notification: connecting starts the bus's thread,
    // which the first screen has no use for.
    if (!mBus)
        mBus = QDBusConnection::sessionBus();
    return *mBus;
}

bool QZ_DesktopNotifications::serviceAvailable() const
{
    if (!bus().isConnected() || !bus().interface())
        return false;
    return bus().interface()->isServiceRegistered(QString::fromLatin1(kService)).value();
}

void QZ_DesktopNotifications::deliver(const QZ_LocalNotification &notification)
{
    if (!serviceAvailable()) {
        record(notification, QStringLiteral("no notification service"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    QVariantMap hints;
    if (!notification.soundName.isEmpty())
        hints.insert(QStringLiteral("sound-name"), notification.soundName);
    call << QCoreApplication::applicationName() << uint(0) << QString() << notification.title << notification.body
         << QStringList() << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, notification](QDBusPendingCallWatcher *w) {
        QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        if (reply.isError())
            record(notification, reply.error().message());
        else
            emit delivered(reply.value());
    });
}

void QZ_DesktopNotifications::record(const QZ_LocalNotification &notification, const QString &reason)
{
    qCDebug(lcDesktopNotifier).noquote() << "notification kept locally (" + reason + "):" << notification.title << "-"
                      << notification.body;
    mRecorded.append(notification);
    emit recordedLocally(notification);
}
