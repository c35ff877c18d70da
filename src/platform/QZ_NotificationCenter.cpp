/*
 * Keeps one list of handlers, each entry tagged with a serial that is not reused, and calls those
 * matching a posted name in the order they were added. Entries leave through removeObserver, or
 * through forget when their observer is destroyed.
 */
#include "QZ_NotificationCenter.h"

#include <algorithm>

QZ_NotificationCenter *QZ_NotificationCenter::defaultCenter()
{
    static QZ_NotificationCenter center;
    return &center;
}

void QZ_NotificationCenter::addObserver(QObject *observer, const QString &name, Handler handler)
{
    if (!observer || !handler)
        return;
    // One destroyed connection serves all the entries of an observer, since forget removes them
    // together.
    const bool known = std::any_of(mEntries.begin(), mEntries.end(),
                                   [observer](const Entry &e) { return e.observer == observer; });
    if (!known)
        connect(observer, &QObject::destroyed, this, [this, observer] { forget(observer); });
    mEntries.push_back({observer, name, std::move(handler), mNextSerial++});
}

void QZ_NotificationCenter::removeObserver(QObject *observer, const QString &name)
{
    std::erase_if(mEntries, [&](const Entry &e) {
        return e.observer == observer && (name.isEmpty() || e.name == name);
    });
}

void QZ_NotificationCenter::forget(QObject *observer)
{
    // QObject clears its QPointers before it emits destroyed, so the entries of a dying observer
    // are found by isNull(); comparing with the pointer alone would miss them.
    std::erase_if(mEntries, [observer](const Entry &e) { return e.observer.isNull() || e.observer == observer; });
}

void QZ_NotificationCenter::postNotification(const QString &name, const QVariantMap &userInfo, const QVariant &object)
{
    const QZ_Notification note{name, object, userInfo};
    // Handlers may add or remove observers while we deliver: deliver to a snapshot and skip
    // entries removed on the way.
    std::vector<quint64> serials;
    // Serials stay valid as names for entries when the vector moves or shrinks, unlike iterators.
    // A handler added during this post is not in the list and hears only later ones.
    for (const Entry &e : mEntries)
        if (e.name == name)
            serials.push_back(e.serial);
    for (quint64 serial : serials) {
        auto it = std::find_if(mEntries.begin(), mEntries.end(), [serial](const Entry &e) { return e.serial == serial; });
        if (it == mEntries.end() || it->observer.isNull())
            continue;
        Handler handler = it->handler; // the entry may vanish while the handler runs
        handler(note);
    }
}

int QZ_NotificationCenter::observerCount(const QString &name) const
{
    return int(std::count_if(mEntries.begin(), mEntries.end(),
                             [&](const Entry &e) { return e.name == name && !e.observer.isNull(); }));
}
