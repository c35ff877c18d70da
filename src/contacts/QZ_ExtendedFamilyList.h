#pragma once

#include <QVariantList>
#include <optional>

// The extended family-number list as the guardian edits it: entries {no, name, mobile, picId,
// index, and whatever else the server keeps}, shown in ascending "no" and sent whole.
class QZ_ExtendedFamilyList {
public:
    static constexpr int kMaxEntries = 60;

    // A "no" as the server may send it: a number or the text of one; none for anything else.
    static std::optional<qint64> numberOf(const QVariant &no);
    // Ascending by the integer value of "no"; entries without one follow in arrival order.
    static QVariantList sortedByNo(const QVariantList &entries);
    // Every entry with "no" and "index" set to its position counted from 1.
    static QVariantList renumbered(const QVariantList &entries);
    // What a save sends: each entry without "index", "no" its position; other keys as they are.
    static QVariantList forSaving(const QVariantList &entries);
    // Whether the working list differs from the cached one in count, or by position in "no",
    // "mobile" or "name".
    static bool differ(const QVariantList &cached, const QVariantList &working);
};
