/*
 * Converts between slot records and the plain list of phone numbers that is edited, and checks
 * that list. slotsFrom and mobilesOf lead from records to numbers, slotRecords leads back, and the
 * checks in between work on the numbers alone. In such a list the position carries the slot: place
 * i is slot i + 1, so empty slots have to stay in as empty strings.
 */
#include "QZ_FamilySlots.h"

#include "QZ_ExtendedFamilyList.h"
#include "QZ_Localizable.h"

#include <algorithm>

QVariantList QZ_FamilySlots::slotsFrom(const QVariantList &list)
{
    QVariantList eight;
    for (int n = 1; n <= kSlotCount; ++n)
        eight.append(QVariantMap{{QStringLiteral("no"), n}, {QStringLiteral("index"), n}, {QStringLiteral("mobile"), QString()},
                                 {QStringLiteral("name"), QString()}, {QStringLiteral("picId"), 0}});
    for (const QVariant &item : list) {
        const QVariantMap record = item.toMap();
        const std::optional<qint64> slot = QZ_ExtendedFamilyList::numberOf(record.value(QStringLiteral("index")));
        // The record replaces the whole placeholder, so keys it lacks are absent from the slot
        // too; when two records name one slot, the later one wins.
        if (slot && *slot >= 1 && *slot <= kSlotCount)
            eight[int(*slot) - 1] = record;
    }
    return eight;
}

QStringList QZ_FamilySlots::mobilesOf(const QVariantList &records)
{
    QStringList mobiles;
    for (const QVariant &slot : records) {
        const QVariant mobile = slot.toMap().value(QStringLiteral("mobile"));
        mobiles << (mobile.typeId() == QMetaType::QString ? mobile.toString() : QString());
    }
    return mobiles;
}

QString QZ_FamilySlots::refusal(const QStringList &numbers)
{
    for (int i = 0; i < numbers.size(); ++i) {
        const QString &number = numbers.at(i);
        if (number.size() == 1)
            return QZ_Localizable::text("请输入正确的手机号码");
        // The count includes the number itself, so 1 means unique. Empty slots are left out since
        // several may be empty at once.
        if (!number.isEmpty() && numbers.count(number) > 1)
            return QZ_Localizable::text("手机号码不能重复");
    }
    return {};
}

QStringList QZ_FamilySlots::eightOf(const QStringList &numbers)
{
    QStringList eight;
    for (int i = 0; i < numbers.size(); ++i) {
        // A filled number beyond the eighth place stays: ten numbers with only the ninth empty
        // give nine.
        if (i < kSlotCount || !numbers.at(i).isEmpty())
            eight << numbers.at(i);
    }
    while (eight.size() < kSlotCount)
        eight << QString();
    return eight;
}

bool QZ_FamilySlots::allEmpty(const QStringList &numbers)
{
    return std::all_of(numbers.cbegin(), numbers.cend(), [](const QString &number) { return number.isEmpty(); });
}

bool QZ_FamilySlots::differ(const QVariantList &loaded, const QStringList &edited)
{
    // Padding first keeps a short list from counting as a change: three numbers equal eight loaded
    // slots whose last five are empty.
    const QStringList numbers = eightOf(edited);
    return numbers != mobilesOf(loaded);
}

QVariantList QZ_FamilySlots::slotRecords(const QStringList &numbers)
{
    QVariantList records;
    for (int i = 0; i < numbers.size(); ++i)
        records.append(QVariantMap{{QStringLiteral("index"), i + 1}, {QStringLiteral("mobile"), numbers.at(i)}});
    return records;
}
