#pragma once

#include "QZ_ReplyEvent.h"
#include "QZ_ReplyWord.h"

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
    // with an imei, only that watch's replies and the replies that name no watch. The word is its
    // command class's constant, whose rule the delivered reply answers succeeded() by.
    void subscribe(QObject *owner, QZ_ReplyWord word, Handler handler, const QString &imei = {});
    // The owner's subscriptions to the word, or all of them when the word is empty.
    void unsubscribe(QObject *owner, const QString &word = {});

    // Delivers now, or, while a Hold lives, once the last Hold ends. A handler that throws is
    // logged and the others still get the reply. reports: a latest-data word's typed reports,
    // handed on beside the record.
    void deliver(const QVariantMap &userInfo, const QVariant &object = {}, const QList<QZ_LatestReport> &reports = {});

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

    // A live subscription: who hears which word, for which watch (empty: any).
    struct Listing {
        QObject *owner;
        QString word;
        QString imei;
    };
    // Every live subscription, by word and then in the order made.
    QList<Listing> subscriptions() const;

private:
    struct Subscription {
        QPointer<QObject> owner;
        QZ_ReplyWord word;
        QString imei;
        Handler handler;
        quint64 serial;
    };
    struct Posted {
        QVariantMap userInfo;
        QVariant object;
        QList<QZ_LatestReport> reports;
    };

    void deliverNow(const Posted &reply);
    void forget(QObject *owner);
    void release();

    QHash<QString, QList<Subscription>> mByWord;
    QSet<QObject *> mWatchedOwners;
    QList<Posted> mHeld;
    int mHolds = 0;
    quint64 mNextSerial = 1;
};
