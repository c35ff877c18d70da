#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The old family numbers: eight numbered slots of one phone number each (empty for none).
class QZ_FamilySlots {
public:
    static constexpr int kSlotCount = 8;

    // Eight slot records {no, index, mobile, name, picId}; a record of the list whose "index" is
    // 1..8 takes its slot, the others (0, 9, none, not a number) are ignored.
    static QVariantList slotsFrom(const QVariantList &list);
    static QStringList mobilesOf(const QVariantList &records);
    // The strings-table text of the first refusal, slot by slot: a one-character number, a
    // number that stands in another slot. Empty slots pass.
    static QString refusal(const QStringList &numbers);
    // Eight numbers: empty slots beyond the eighth dropped, missing ones added empty.
    static QStringList eightOf(const QStringList &numbers);
    static bool allEmpty(const QStringList &numbers);
    // Whether the edited numbers differ from the loaded slots.
    static bool differ(const QVariantList &loaded, const QStringList &edited);
    // {index: slot number, mobile} for every number, as the cache and the save request take them.
    static QVariantList slotRecords(const QStringList &numbers);
};
