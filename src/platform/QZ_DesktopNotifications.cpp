/*
 * Sends local notifications to the desktop's notification service over D-Bus, and records them
 * locally when the service is absent or the call fails. The first delivery asks the service for
 * its capabilities, and notifications wait in a queue until the reply settles whether bodies need
 * escaping. Later ones go straight out. Replies arrive asynchronously and end in either the
 * delivered or the recordedLocally signal.
 */
#include "QZ_DesktopNotifications.h"

#include "QZ_NotifierLog.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>

#include <utility>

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
    // The connection is tested first because interface() is null on a bus that is not connected.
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
    // Tests whether the answer is known, not what it is: a stored false also sends at once.
    if (mBodyMarkup) {
        send(notification);
        return;
    }
    mAwaitingCapabilities.append(notification);
    // Only the notification that makes the queue non-empty asks; those arriving before the reply
    // just join it, so one question serves them all.
    if (mAwaitingCapabilities.size() == 1)
        askCapabilities();
}

void QZ_DesktopNotifications::askCapabilities()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                             QString::fromLatin1(kService), QStringLiteral("GetCapabilities"));
    // The watcher is a child of this object, so a reply still pending when the object is destroyed
    // calls nothing.
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        QDBusPendingReply<QStringList> reply = *w;
        w->deleteLater();
        // A service that does not say what it draws is taken to draw markup: escaped text is
        // still readable there, live markup from a peer never is acceptable.
        mBodyMarkup = reply.isError() || reply.value().contains(QStringLiteral("body-markup"));
        // The queue is emptied before sending, and its notifications go out in the order they
        // came.
        const QList<QZ_LocalNotification> waiting = std::exchange(mAwaitingCapabilities, {});
        for (const QZ_LocalNotification &notification : waiting)
            send(notification);
    });
}

void QZ_DesktopNotifications::send(const QZ_LocalNotification &notification)
{
    // Where markup is drawn, a body of "<b>hi</b>" is sent as "&lt;b&gt;hi&lt;/b&gt;" and so
    // appears literally. Elsewhere escaping would show the entities themselves. Dereferencing
    // needs the capabilities answer, so call this only once it is known.
    const QString body = *mBodyMarkup ? notification.body.toHtmlEscaped() : notification.body;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    QVariantMap hints;
    if (!notification.soundName.isEmpty())
        hints.insert(QStringLiteral("sound-name"), notification.soundName);
    // D-Bus matches arguments by type and order, so the uint cast must stay. Zero replaces no
    // earlier notification, and -1 leaves the display time to the service.
    call << QCoreApplication::applicationName() << uint(0) << QString() << notification.title << body
         << QStringList() << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    // The notification is captured by copy because the caller's reference may be gone when the
    // reply arrives.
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
    qCDebug(lcNotifier).noquote() << "notification kept locally (" + reason + "):" << notification.title << "-"
                      << notification.body;
    mRecorded.append(notification);
    emit recordedLocally(notification);
}
