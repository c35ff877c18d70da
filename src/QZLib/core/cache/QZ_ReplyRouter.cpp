/*
 * Keeps subscriptions in lists keyed by word text, each with a serial number that is never reused.
 * A reply enters through deliver(), which moves to the application's thread if needed, drops words
 * that have no list, then either queues the reply behind a Hold or runs the handlers through
 * deliverNow(). When the last Hold ends, release() empties that queue in arrival order. The shared
 * state has no lock, and only deliver() changes threads by itself, so subscribing, unsubscribing
 * and holding belong on the main thread.
 */
#include "QZ_ReplyRouter.h"
#include "QZ_SocketKeys.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <algorithm>
#include <exception>

QZ_ReplyRouter &QZ_ReplyRouter::shared()
{
    static QZ_ReplyRouter router;
    return router;
}

void QZ_ReplyRouter::subscribe(QObject *owner, QZ_ReplyWord word, Handler handler, const QString &imei)
{
    if (!owner || word.text().isEmpty() || !handler)
        return;
    // One destroyed() connection serves all of an owner's words. The owner stays in the set after
    // unsubscribe(), so subscribing again does not connect twice.
    if (!mWatchedOwners.contains(owner)) {
        mWatchedOwners.insert(owner);
        connect(owner, &QObject::destroyed, this, [this, owner] { forget(owner); });
    }
    mByWord[word.toString()].append({owner, word, imei, std::move(handler), mNextSerial++});
}

void QZ_ReplyRouter::unsubscribe(QObject *owner, const QString &word)
{
    for (auto it = mByWord.begin(); it != mByWord.end();) {
        // Qt clears the QPointers to an object before it emits destroyed(), so on the way from
        // forget() it is the isNull() test that matches the dying owner's entries.
        if (word.isEmpty() || it.key() == word)
            it->removeIf([owner](const Subscription &s) { return s.owner == owner || s.owner.isNull(); });
        // Emptied lists must go, because deliver() takes the mere presence of a word as having
        // subscribers.
        it = it->isEmpty() ? mByWord.erase(it) : std::next(it);
    }
}

void QZ_ReplyRouter::forget(QObject *owner)
{
    mWatchedOwners.remove(owner);
    unsubscribe(owner);
}

void QZ_ReplyRouter::deliver(const QVariantMap &userInfo, const QVariant &object, const QList<QZ_LatestReport> &reports)
{
    Posted reply{userInfo, object, reports};
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(this, [this, reply] { deliver(reply.userInfo, reply.object, reply.reports); }, Qt::QueuedConnection);
        return;
    }
    // Checked before the hold: a word without subscribers on arrival is not queued, even if
    // someone subscribes before the Hold ends.
    if (!mByWord.contains(userInfo.value(QZ_SocketKeys::kCmd).toString()))
        return;
    if (mHolds > 0)
        mHeld.append(std::move(reply));
    else
        deliverNow(reply);
}

void QZ_ReplyRouter::deliverNow(const Posted &posted)
{
    const QString word = posted.userInfo.value(QZ_SocketKeys::kCmd).toString();
    const QString imei = QZ_ReplyEvent::imeiOf(posted.userInfo);
    // Handlers may subscribe or unsubscribe while we deliver: walk a snapshot of serials and skip
    // the subscriptions gone on the way.
    QList<quint64> serials;
    for (const Subscription &s : mByWord.value(word))
        if (s.imei.isEmpty() || imei.isEmpty() || s.imei == imei)
            serials.append(s.serial);
    for (const quint64 serial : serials) {
        // Looked up afresh for each serial, since a handler that changes mByWord can invalidate
        // iterators.
        const auto found = mByWord.constFind(word);
        if (found == mByWord.cend())
            return;
        const auto it = std::find_if(found->cbegin(), found->cend(), [serial](const Subscription &s) { return s.serial == serial; });
        if (it == found->cend() || it->owner.isNull())
            continue;
        const Handler handler = it->handler; // the subscription may end while it runs
        const QZ_ReplyEvent reply(it->word, posted.userInfo, posted.object, posted.reports);
        try {
            handler(reply);
        } catch (const std::exception &e) {
            qWarning() << "reply" << word << "handler failed:" << e.what();
        } catch (...) {
            qWarning() << "reply" << word << "handler failed";
        }
    }
}

void QZ_ReplyRouter::release()
{
    if (--mHolds > 0)
        return;
    // Each reply leaves the queue before its handlers run, so a handler that opens and ends its
    // own Hold cannot deliver it twice.
    while (!mHeld.isEmpty())
        deliverNow(mHeld.takeFirst());
}

QList<QZ_ReplyRouter::Listing> QZ_ReplyRouter::subscriptions() const
{
    QStringList words = mByWord.keys();
    words.sort();
    QList<Listing> all;
    for (const QString &word : words)
        for (const Subscription &s : mByWord.value(word))
            if (!s.owner.isNull())
                all.append({s.owner.data(), word, s.imei});
    return all;
}

int QZ_ReplyRouter::subscriberCount(const QString &word) const
{
    const QList<Subscription> subscriptions = mByWord.value(word);
    return int(std::count_if(subscriptions.cbegin(), subscriptions.cend(), [](const Subscription &s) { return !s.owner.isNull(); }));
}

QZ_ReplyRouter::Hold::Hold()
{
    ++shared().mHolds;
}

QZ_ReplyRouter::Hold::~Hold()
{
    shared().release();
}
