/*
 * Keeps one value per imei, either a list of numbers or a contact record. Both forms share the
 * same slot, so storing one replaces the other, and a caller has to know which form the watch
 * uses.
 */
#include "QZ_FamilyNumberStore.h"

#include "QZ_WearerKey.h"

void QZ_FamilyNumberStore::addNumbers(const QVariantList &entries, const QVariant &imei, bool plainForm)
{
    const QString key = QZ_WearerKey::keyOf(imei);
    if (key.isEmpty())
        return;
    QVariantList kept;
    for (int i = 0; i < entries.size(); ++i) {
        QVariantMap entry = entries.at(i).toMap();
        // A missing number becomes empty text, while one that is present, even as null, is kept as
        // it came.
        const QVariant mobile = entry.contains(QStringLiteral("mobile")) ? entry.value(QStringLiteral("mobile"))
                                                                         : QVariant(QString());
        entry.insert(QStringLiteral("mobile"), mobile);
        QVariant index = entry.value(QStringLiteral("no"));
        if (QZ_WearerKey::isNull(index))
            index = entry.value(QStringLiteral("index"));
        if (QZ_WearerKey::isNull(index))
            index = i + 1;
        entry.insert(QStringLiteral("index"), index);
        if (plainForm || QZ_WearerKey::isNonEmptyText(mobile))
            kept.append(entry);
    }
    mRecords.insert(key, kept);
}

QVariant QZ_FamilyNumberStore::numbers(const QVariant &imei) const
{
    const QString key = QZ_WearerKey::keyOf(imei);
    if (key.isEmpty())
        return QVariantList();
    return mRecords.value(key);
}

void QZ_FamilyNumberStore::remove(const QVariant &imei)
{
    mRecords.remove(QZ_WearerKey::keyOf(imei));
}

void QZ_FamilyNumberStore::saveContacts(const QVariantMap &contacts, const QVariant &imei)
{
    const QString key = QZ_WearerKey::keyOf(imei);
    if (!key.isEmpty())
        mRecords.insert(key, contacts);
}

QVariant QZ_FamilyNumberStore::contacts(const QVariant &imei) const
{
    const QString key = QZ_WearerKey::keyOf(imei);
    // An empty imei gives an invalid value here, whereas numbers() answers it with an empty list.
    return key.isEmpty() ? QVariant() : mRecords.value(key);
}

void QZ_FamilyNumberStore::updateContacts(const QVariant &imei, const QVariant &contacts, const QVariant &friends)
{
    const QString key = QZ_WearerKey::keyOf(imei);
    if (key.isEmpty())
        return;
    const QVariant stored = mRecords.value(key);
    // A stored number list cannot be extended with contacts, so the record then starts empty and
    // takes the list's place.
    QVariantMap record = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
    if (contacts.isValid())
        record.insert(QStringLiteral("ctts"), contacts);
    if (friends.isValid())
        record.insert(QStringLiteral("friends"), friends);
    mRecords.insert(key, record);
}
