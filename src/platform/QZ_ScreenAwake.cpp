/*
 * Turns a set of holders into at most one inhibit request on the session bus. The first holder
 * sends the request, the asynchronous reply brings a cookie, and the last release sends that
 * cookie back. While a reply is outstanding neither side sends anything more, and the reply
 * handler settles whatever the holders want by then.
 */
#include "QZ_ScreenAwake.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
} // namespace

QZ_ScreenAwake *QZ_ScreenAwake::shared()
{
    static QZ_ScreenAwake awake;
    return &awake;
}

void QZ_ScreenAwake::hold(QObject *holder)
{
    // Holds are not counted: one release undoes any number of holds by the same object.
    if (!holder || mHolders.contains(holder))
        return;
    const bool first = mHolders.isEmpty();
    mHolders.insert(holder);
    // The pointer serves as a set key and for disconnecting, which still works while destroyed()
    // is being emitted.
    connect(holder, &QObject::destroyed, this, [this, holder] { release(holder); });
    if (first)
        inhibit();
}

void QZ_ScreenAwake::release(QObject *holder)
{
    if (!mHolders.remove(holder))
        return;
    disconnect(holder, &QObject::destroyed, this, nullptr);
    if (mHolders.isEmpty())
        uninhibit();
}

void QZ_ScreenAwake::inhibit()
{
    // A holder arriving while the request is out is served by that same reply.
    if (mCookie != 0 || mAsking)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return; // no session (a server, a test run): nothing dims the screen to stop
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("a game is played");
    mAsking = true;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answer) {
        answer->deleteLater();
        mAsking = false;
        const QDBusPendingReply<quint32> reply = *answer;
        if (reply.isError())
            return;
        mCookie = reply.value();
        // Released while the question was out.
        if (mHolders.isEmpty())
            uninhibit();
    });
}

void QZ_ScreenAwake::uninhibit()
{
    if (mCookie == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
    call << mCookie;
    // Cleared without waiting for an answer, so the next first holder can ask again at once.
    mCookie = 0;
    QDBusConnection::sessionBus().asyncCall(call);
}
