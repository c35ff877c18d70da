#pragma once

#include "QZ_ReplyEvent.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>

// Hands each parsed reply or push to those who subscribed to its word, and to no one else: a
// screen names the words it hears (and the watch it shows), the dispatcher delivers. A word nobody
// subscribed to is dropped here silently. Main thread only: a delivery from another thread is
// queued to the main loop.
class QZ_ReplyRouter : public QObject {
public:
    using Handler = std::function<void(const QZ_ReplyEvent &reply)>;

    static QZ_ReplyRouter &shared();

    // Until the owner dies or unsubscribes, every reply or push of the word reaches the handler;
    // with an imei, only that watch's replies and the replies that name no watch.
    void subscribe(QObject *owner, const QString &word, Handler handler, const QString &imei = {});
    // The owner's subscriptions to the word, or all of them when the word is empty.
    void unsubscribe(QObject *owner, const QString &word = {});

    // Delivers now, or, while a Hold lives, once the last Hold ends. A handler that throws is
    // logged and the others still get the reply.
    void deliver(const QVariantMap &userInfo, const QVariant &object = {});

    // Keeps deliveries waiting, in order, while it lives: the dispatcher holds a frame's replies
    // until its command has finished updating the cache.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
    };

    int subscriberCount(const QString &word) const;

private:
    struct Subscription {
        QPointer<QObject> owner;
        QString imei;
        Handler handler;
        quint64 serial;
    };

    void deliverNow(const QZ_ReplyEvent &reply);
    void forget(QObject *owner);
    void release();

    QHash<QString, QList<Subscription>> mByWord;
    QSet<QObject *> mWatchedOwners;
    QList<QZ_ReplyEvent> mHeld;
    int mHolds = 0;
    quint64 mNextSerial = 1;
};
