#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// A watch's wish list by imei (memory) and the ids of the wishes the user has read (preference
// "qz_wishread", imei -> list of ids). Wish ids compare as 64-bit integers.
class QZ_WishStore {
public:
    QVariantMap wishes(const QString &imei) const { return mWishes.value(imei); }
    bool hasWishes(const QString &imei) const { return mWishes.contains(imei); }
    void save(const QVariantMap &wishes, const QString &imei) { mWishes.insert(imei, wishes); }
    // Merges a pushed record: new server URL, and the pushed wishes whose ids are not listed yet.
    void addPushed(const QVariantMap &pushed, const QString &imei);
    int unreadCount(const QString &imei) const;
    void markRead(const QVariant &wishId, const QString &imei);
    bool isRead(const QVariant &wishId, const QString &imei) const;
    void markAllRead(const QString &imei);
    void clear() { mWishes.clear(); }

private:
    QHash<QString, QVariantMap> mWishes;
};
