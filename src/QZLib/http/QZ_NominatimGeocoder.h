#pragma once

#include "QZ_Geocoder.h"

class QZ_NominatimQuery;

// The map services' search over the deployment's Nominatim service: input tips and autocomplete
// are searches (autocomplete keeps to addresses), geocoding takes a search's first place,
// reverse geocoding asks at the detail of the radius, a place lookup goes by OSM id, and places
// nearby are a bounded search of the kind's special phrase, kept to those within the radius. An input tip
// for an area (category "boundary") carries no location, as a keyword or district tip would not.
class QZ_NominatimGeocoder : public QZ_Geocoder {
    Q_OBJECT
public:
    using QZ_Geocoder::QZ_Geocoder;

    void inputTips(const QString &keywords, QObject *context, Suggestions answer) override;
    void autocomplete(const QString &text, QObject *context, Suggestions answer) override;
    void geocode(const QString &address, QObject *context, Place answer) override;
    void reverseGeocode(const QGeoCoordinate &point, int radiusMetres, QObject *context, Place answer) override;
    void lookUpPlace(const QString &placeId, QObject *context, Place answer) override;
    void searchNearby(const QGeoCoordinate &point, int radiusMetres, const QString &kind, QObject *context,
                      Suggestions answer) override;

private:
    void run(QZ_NominatimQuery *query, QObject *context, std::function<void(QZ_NominatimQuery *)> done);
    void answerFirst(QZ_NominatimQuery *query, QObject *context, Place answer);
};
