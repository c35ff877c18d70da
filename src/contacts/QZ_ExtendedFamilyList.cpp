/*
 * Orders, renumbers and compares lists of family-number entries without changing the list it is
 * given. numberOf is the shared reader of "no", so the text and numeric forms of one position sort
 * and compare alike. Both numbering functions go by the order of the list and not by the old "no",
 * so a list has to be sorted before it is numbered.
 */
#include "QZ_ExtendedFamilyList.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace {
const QString kNo = QStringLiteral("no");
const QString kIndex = QStringLiteral("index");

QString entryTextOf(const QVariantMap &entry, const QString &key)
{
    const QVariant value = entry.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
} // namespace

std::optional<qint64> QZ_ExtendedFamilyList::numberOf(const QVariant &no)
{
    bool ok = false;
    qint64 value = 0;
    switch (no.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        value = no.toLongLong(&ok);
        break;
    case QMetaType::Double:
        // Whole numbers within range only: 1.5 or 1e300 names no position.
        if (const double d = no.toDouble(); std::isfinite(d) && std::abs(d) < 1e15 && d == std::floor(d)) {
            // The range was tested first because converting a double that does not fit qint64 is
            // undefined behaviour.
            value = qint64(d);
            ok = true;
        }
        break;
    case QMetaType::QString:
        // " 12 " gives 12, while "", "1.5" and "abc" leave ok false and so give no number.
        value = no.toString().trimmed().toLongLong(&ok);
        break;
    default:
        break;
    }
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QVariantList QZ_ExtendedFamilyList::sortedByNo(const QVariantList &entries)
{
    QVariantList sorted = entries;
    // The stable sort keeps entries with equal or missing numbers in arrival order: 3, none, "1"
    // becomes "1", 3, none.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QVariant &a, const QVariant &b) {
        const std::optional<qint64> left = numberOf(a.toMap().value(kNo));
        const std::optional<qint64> right = numberOf(b.toMap().value(kNo));
        if (left && right)
            return *left < *right;
        // Two entries without a number must count as equal here; returning true for both orders
        // would break the strict weak ordering that std::stable_sort requires.
        return left.has_value() && !right.has_value();
    });
    return sorted;
}

QVariantList QZ_ExtendedFamilyList::renumbered(const QVariantList &entries)
{
    QVariantList list;
    for (int i = 0; i < entries.size(); ++i) {
        QVariantMap entry = entries.at(i).toMap();
        entry.insert(kNo, i + 1);
        entry.insert(kIndex, i + 1);
        list.append(entry);
    }
    return list;
}

QVariantList QZ_ExtendedFamilyList::forSaving(const QVariantList &entries)
{
    QVariantList list;
    for (int i = 0; i < entries.size(); ++i) {
        QVariantMap entry = entries.at(i).toMap();
        entry.remove(kIndex);
        entry.insert(kNo, i + 1);
        list.append(entry);
    }
    return list;
}

bool QZ_ExtendedFamilyList::differ(const QVariantList &cached, const QVariantList &working)
{
    if (cached.size() != working.size())
        return true;
    for (int i = 0; i < cached.size(); ++i) {
        const QVariantMap a = cached.at(i).toMap();
        const QVariantMap b = working.at(i).toMap();
        // The number 2 and the text "2" are equal, and so are two missing numbers; a "mobile" or
        // "name" that is not text counts as empty.
        if (numberOf(a.value(kNo)) != numberOf(b.value(kNo))
            || entryTextOf(a, QStringLiteral("mobile")) != entryTextOf(b, QStringLiteral("mobile"))
            || entryTextOf(a, QStringLiteral("name")) != entryTextOf(b, QStringLiteral("name")))
            return true;
    }
    return false;
}
