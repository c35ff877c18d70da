#pragma once

#include <QGeoCoordinate>
#include <QVariant>
#include <optional>

// The "loc" of a watch record as the map reads it: latitude and longitude (numbers or numeric
// texts), the accuracy radius in metres and the location type, a missing, null or unreadable
// radius or type counting as 0.
struct QZ_WatchLocation {
    QGeoCoordinate coordinate{0, 0};
    double radius = 0;
    int locType = 0;

    static QZ_WatchLocation of(const QVariantMap &watch);
    // Exists, has a readable latitude and longitude on the earth, and they are not both 0.
    static bool isValidLocation(const QVariant &loc);
    static std::optional<double> degrees(const QVariant &value);
    // The latitude and longitude of a "loc" as they are, an unreadable one as 0.
    static QGeoCoordinate coordinateOfLoc(const QVariantMap &loc);
};
