/*
 * Edits a phone book as a plain list and finds entries again by their content. numbered gives each
 * contact the position that withEdited later reads to tell a replacement from an addition, so an
 * edited contact has to carry the "no" of the same state of the list. Both searches return the
 * first match.
 */
#include "QZ_PhoneBookList.h"

#include "QZ_ExtendedFamilyList.h"
#include "QZ_SocketKeys.h"

namespace {
const QString kContactNo = QStringLiteral("no");

// Brings an id to one text form, so that the number 7 and the text "7" match; what numberOf cannot
// read falls back to its plain text.
QString keyOf(const QVariant &value)
{
    if (const std::optional<qint64> number = QZ_ExtendedFamilyList::numberOf(value))
        return QString::number(*number);
    return value.toString();
}
} // namespace

QString QZ_PhoneBookList::textOf(const QVariantMap &record, const QString &key)
{
    const QVariant value = record.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QVariantList QZ_PhoneBookList::numbered(const QVariantList &contacts)
{
    QVariantList list;
    list.reserve(contacts.size());
    for (int i = 0; i < contacts.size(); ++i) {
        QVariantMap contact = contacts.at(i).toMap();
        contact.insert(kContactNo, i + 1);
        list << contact;
    }
    return list;
}

QVariantList QZ_PhoneBookList::withEdited(const QVariantList &contacts, const QVariantMap &edited)
{
    QVariantList list = contacts;
    const std::optional<qint64> no = QZ_ExtendedFamilyList::numberOf(edited.value(kContactNo));
    // With 5 contacts, "no" 5 replaces the entry at index 4, while 0, 6 or a missing "no" appends.
    if (no && *no >= 1 && *no <= list.size())
        list[int(*no - 1)] = edited;
    else
        list << edited;
    return list;
}

int QZ_PhoneBookList::indexOfContact(const QVariantList &contacts, const QVariantMap &contact)
{
    for (int i = 0; i < contacts.size(); ++i) {
        const QVariantMap entry = contacts.at(i).toMap();
        bool same = true;
        // A missing or non-text field compares as empty, so it matches an empty text on the other
        // side.
        for (const QString &key : {QStringLiteral("name"), QStringLiteral("mobile"), QStringLiteral("familyMobile")})
            same = same && textOf(entry, key) == textOf(contact, key);
        if (same)
            return i;
    }
    return -1;
}

int QZ_PhoneBookList::indexOfFriend(const QVariantList &friends, const QVariantMap &buddy)
{
    for (int i = 0; i < friends.size(); ++i) {
        const QVariantMap entry = friends.at(i).toMap();
        if (keyOf(entry.value(QZ_SocketKeys::kId)) == keyOf(buddy.value(QZ_SocketKeys::kId))
            && keyOf(entry.value(QZ_SocketKeys::kImei)) == keyOf(buddy.value(QZ_SocketKeys::kImei)))
            return i;
    }
    return -1;
}
