#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Each watch's family numbers by imei (main thread): a list of numbered entries, or, for a watch
// with a contact list, a contact record {"ctts", "friends"}.
class QZ_FamilyNumberStore {
public:
    // Each entry gets a "mobile" (empty when absent) and an "index" (its "no", else its "index",
    // else its place from 1); empty numbers are kept only in the plain form, which lists every slot.
    void addNumbers(const QVariantList &entries, const QVariant &imei, bool plainForm);
    // An empty list for an empty imei.
    QVariant numbers(const QVariant &imei) const;
    void remove(const QVariant &imei);
    void saveContacts(const QVariantMap &contacts, const QVariant &imei);
    QVariant contacts(const QVariant &imei) const;
    // Either list may be absent (an invalid QVariant) and then stays as it was.
    void updateContacts(const QVariant &imei, const QVariant &contacts, const QVariant &friends);
    void clear() { mRecords.clear(); }

private:
    QHash<QString, QVariant> mRecords;
};
