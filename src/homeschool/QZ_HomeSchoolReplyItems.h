#pragma once

#include <QVariant>
#include <QVariantList>

#include <optional>

// Whether a home-school reply's "data" holds what the manager reads, checked before anything
// changes: a record where a record belongs, text or a number where text belongs. A reply that
// fails is not taken at all.
class QZ_HomeSchoolReplyItems {
public:
    // The items of a place or period reply (none: an empty list); nothing when one is unreadable.
    static std::optional<QVariantList> items(const QVariant &data);
    // The configuration reply: a list of wearer items with their place, period and log lists.
    // Anything but a list is read as nothing to take.
    static bool configItemsReadable(const QVariant &data);
};
