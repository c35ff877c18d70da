/*
 * Turns the loosely typed "loc" map of a watch record into numbers. degrees reads one value and
 * the other methods build on it: isValidLocation decides whether a position counts, and of fills
 * its result only after that check.
 */
#include "QZ_WatchLocation.h"

#include "QZ_JsonNumber.h"

#include <QMetaType>
#include <cmath>

std::optional<double> QZ_WatchLocation::degrees(const QVariant &value)
{
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QString:
        number = value.toDouble(&ok);
        break;
    default:
        return std::nullopt;
    }
    // Texts such as "inf" and "nan" convert with ok set, so finiteness needs its own test.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

QGeoCoordinate QZ_WatchLocation::coordinateOfLoc(const QVariantMap &loc)
{
    return QGeoCoordinate(degrees(loc.value(QStringLiteral("lat"))).value_or(0),
                          degrees(loc.value(QStringLiteral("lon"))).value_or(0));
}

bool QZ_WatchLocation::isValidLocation(const QVariant &loc)
{
    if (loc.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = loc.toMap();
    const std::optional<double> lat = degrees(map.value(QStringLiteral("lat")));
    const std::optional<double> lon = degrees(map.value(QStringLiteral("lon")));
    if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180)
        return false;
    // A zero pair counts as no position, but latitude 0 with longitude 10 is valid.
    return !(*lat == 0 && *lon == 0);
}

QZ_WatchLocation QZ_WatchLocation::of(const QVariantMap &watch)
{
    QZ_WatchLocation location;
    const QVariant loc = watch.value(QStringLiteral("loc"));
    if (!isValidLocation(loc))
        return location;
    const QVariantMap map = loc.toMap();
    // Both dereferences rely on isValidLocation having read the same two keys.
    location.coordinate = QGeoCoordinate(*degrees(map.value(QStringLiteral("lat"))), *degrees(map.value(QStringLiteral("lon"))));
    // A negative radius becomes 0.
    location.radius = std::max(0.0, degrees(map.value(QStringLiteral("radius"))).value_or(0));
    // A number no int holds (1e300) is no location type.
    location.locType = QZ_JsonNumber::toInt(degrees(map.value(QStringLiteral("locType"))).value_or(0)).value_or(0);
    return location;
}
