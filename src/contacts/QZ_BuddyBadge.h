#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

// How a watch's friend is shown: its name (the localized "小伙伴" when it has none) and the badge
// colour picked by the friendship's id.
namespace QZ_BuddyBadge {
QString nameOf(const QVariantMap &buddy);
// (id mod 10) mod 4: green, blue, yellow, red; an id that is no whole number counts as 0.
QColor colorOf(const QVariant &id);
} // namespace QZ_BuddyBadge
