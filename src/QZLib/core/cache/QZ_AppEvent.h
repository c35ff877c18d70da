#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// The application's typed event bus: the subscribers of one kind of event, heard in the order they
// subscribed. An event is a record of its publisher's floor (the watch cache's in
// QZ_WatchCacheEvents.h, the chat's, the home-school's, the shell ports' …). Main thread only.
template <typename Event>
class QZ_AppEvent {
public:
    using Handler = std::function<void(const Event &event)>;

    // Until the owner is destroyed or unsubscribes. An owner that subscribes again keeps its place
    // with the new handler, so a second start-up is heard once.
    static void subscribe(QObject *owner, Handler handler)
    {
        for (Subscription &held : subscriptions()) {
            if (held.owner == owner) {
                held.handler = std::move(handler);
                return;
            }
        }
        subscriptions().append({owner, std::move(handler)});
    }

    static void unsubscribe(QObject *owner)
    {
        subscriptions().removeIf([owner](const Subscription &held) { return held.owner == owner; });
    }

    static void publish(const Event &event)
    {
        subscriptions().removeIf([](const Subscription &held) { return held.owner.isNull(); });
        // A copy: a handler that subscribes while it runs does not disturb the walk; one that ends
        // a later subscription (or its owner) keeps that one from hearing.
        const QList<Subscription> walk = subscriptions();
        for (const Subscription &held : walk) {
            if (held.owner && isSubscribed(held.owner))
                held.handler(event);
        }
    }

private:
    struct Subscription {
        QPointer<QObject> owner;
        Handler handler;
    };

    static QList<Subscription> &subscriptions()
    {
        static QList<Subscription> list;
        return list;
    }

    static bool isSubscribed(const QObject *owner)
    {
        for (const Subscription &held : subscriptions())
            if (held.owner == owner)
                return true;
        return false;
    }
};
