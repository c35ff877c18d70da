#pragma once

#include <QVariantList>
#include <QVariantMap>

// A watch's phone book as the guardian edits it: contacts {no, name, mobile, familyMobile, picId,
// avatar, source, and whatever else the server keeps}, sent whole and numbered 1..n; and the
// watch's friends {id, imei, name, friendMobile, picId, pic}. An entry waiting for the guardian's
// answer or the server's is found again by what it is, never by the row it had, since a push may
// reload the list meanwhile.
class QZ_PhoneBookList {
public:
    static constexpr int kMaxContacts = 600;

    // Each entry with "no" its position counted from 1; other keys as they are.
    static QVariantList numbered(const QVariantList &contacts);
    // The editor's contact in its place: "no" n of 1..count replaces entry n - 1, any other is
    // appended.
    static QVariantList withEdited(const QVariantList &contacts, const QVariantMap &edited);
    // The position of the contact with this name, number and short number; -1 when none.
    static int indexOfContact(const QVariantList &contacts, const QVariantMap &contact);
    // The position of the friend with this "id" and "imei"; -1 when none.
    static int indexOfFriend(const QVariantList &friends, const QVariantMap &buddy);
    // A record's text value; empty when it is missing or not text.
    static QString textOf(const QVariantMap &record, const QString &key);
};
