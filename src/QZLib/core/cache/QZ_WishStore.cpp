/*
 * Joins two sources by wish id: the wish lists, held in memory, and the ids already read, held in
 * a preference. Ids pass through int64Of() before comparing, so the number 5 and the text "5" mean
 * the same wish. Clearing the store empties the lists but leaves the read ids in the preference.
 */
#include "QZ_WishStore.h"

#include "QZ_PreferenceDictionary.h"
#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

#include <QSet>

namespace {
using QZ_SocketKeys::kId;
const QString kList = QStringLiteral("list");

QZ_PreferenceDictionary readPreference()
{
    return QZ_PreferenceDictionary(QStringLiteral("qz_wishread"));
}

QSet<qint64> idsOf(const QVariantList &values)
{
    QSet<qint64> ids;
    for (const QVariant &value : values)
        ids.insert(QZ_WearerKey::int64Of(value));
    return ids;
}
} // namespace

void QZ_WishStore::addPushed(const QVariantMap &pushed, const QString &imei)
{
    // The first record for an imei is stored whole, without looking for repeated ids in it.
    if (!mWishes.contains(imei)) {
        mWishes.insert(imei, pushed);
        return;
    }
    QVariantMap merged = mWishes.value(imei);
    const QVariant url = pushed.value(QStringLiteral("imageServerUrl"));
    if (url.isValid())
        merged.insert(QStringLiteral("imageServerUrl"), url);
    QVariantList list = merged.value(kList).toList();
    QSet<qint64> known;
    for (const QVariant &wish : std::as_const(list))
        known.insert(QZ_WearerKey::int64Of(wish.toMap().value(kId)));
    for (const QVariant &wish : pushed.value(kList).toList()) {
        const qint64 id = QZ_WearerKey::int64Of(wish.toMap().value(kId));
        if (known.contains(id))
            continue;
        // Noting the id at once also stops repeats within the push: 1, 2 merged with 2, 3, 3 gives
        // 1, 2, 3. Wishes without a usable id all count as id 0, so at most one of them is added.
        known.insert(id);
        list.append(wish);
    }
    merged.insert(kList, list);
    mWishes.insert(imei, merged);
}

int QZ_WishStore::unreadCount(const QString &imei) const
{
    if (!mWishes.contains(imei))
        return 0;
    const QSet<qint64> read = idsOf(readPreference().value(imei).toList());
    int unread = 0;
    for (const QVariant &wish : mWishes.value(imei).value(kList).toList())
        if (!read.contains(QZ_WearerKey::int64Of(wish.toMap().value(kId))))
            ++unread;
    return unread;
}

void QZ_WishStore::markRead(const QVariant &wishId, const QString &imei)
{
    QVariantList read = readPreference().value(imei).toList();
    // Marking a wish twice stores its id twice, which does not alter the answers because idsOf()
    // reads the list into a set.
    read.append(wishId);
    readPreference().setValue(imei, read);
}

bool QZ_WishStore::isRead(const QVariant &wishId, const QString &imei) const
{
    return idsOf(readPreference().value(imei).toList()).contains(QZ_WearerKey::int64Of(wishId));
}

void QZ_WishStore::markAllRead(const QString &imei)
{
    const QVariantList list = mWishes.value(imei).value(kList).toList();
    // With no wishes in memory nothing is written, so the ids read earlier stay as they are.
    if (list.isEmpty())
        return;
    QVariantList ids;
    for (const QVariant &wish : list)
        ids.append(wish.toMap().value(kId));
    // The written list holds just the ids of the wishes listed now; earlier read ids are not
    // carried over.
    readPreference().setValue(imei, ids);
}
