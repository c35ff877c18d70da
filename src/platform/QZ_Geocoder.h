#pragma once

#include "QZ_PortSlot.h"

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// A suggestion for a typed text: an input tip (name, district and, unless it names an area, a
// location) or an autocomplete prediction (full text and place id).
struct QZ_PlaceSuggestion {
    QString name;
    QString district;
    std::optional<QGeoCoordinate> location;
    QString fullText;
    QString placeId;
};

struct QZ_PlaceDetails {
    QGeoCoordinate coordinate;
    QString formattedAddress;
};

// The map services' search beyond the map views: input tips, geocoding, reverse geocoding within a
// radius, autocomplete, place lookup and the places of a kind around a point. The implementer over HTTP is installed at start-up; tests
// install a recording one. Every answer arrives later on the main thread, and not at all when the
// context object died first. An answer's `ok` is false when the service could not be asked or did
// not answer; `error` then says why, naming nothing that was typed.
class QZ_Geocoder : public QObject, public QZ_PortSlot<QZ_Geocoder> {
    Q_OBJECT
public:
    using Suggestions = std::function<void(bool ok, const QList<QZ_PlaceSuggestion> &suggestions, const QString &error)>;
    using Place = std::function<void(bool ok, const std::optional<QZ_PlaceDetails> &place, const QString &error)>;

    virtual void inputTips(const QString &keywords, QObject *context, Suggestions answer) = 0;
    // Address predictions (geocoding results, no businesses).
    virtual void autocomplete(const QString &text, QObject *context, Suggestions answer) = 0;
    // The first place an address names, without a formatted address of its own.
    virtual void geocode(const QString &address, QObject *context, Place answer) = 0;
    virtual void reverseGeocode(const QGeoCoordinate &point, int radiusMetres, QObject *context, Place answer) = 0;
    virtual void lookUpPlace(const QString &placeId, QObject *context, Place answer) = 0;
    // Places of a kind (kNearbySchool, kNearbyResidential) within the radius of the point, in the
    // service's order; each suggestion names the place and carries its location when it has one.
    virtual void searchNearby(const QGeoCoordinate &point, int radiusMetres, const QString &kind, QObject *context,
                              Suggestions answer) = 0;

    static constexpr const char *kNearbySchool = "school";
    static constexpr const char *kNearbyResidential = "residential";

protected:
    using QObject::QObject;
};
