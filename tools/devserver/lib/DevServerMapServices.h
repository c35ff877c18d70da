#pragma once

#include "DevServerMapData.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

class QHttpServer;
class QUrlQuery;

// The map services the application reaches over HTTP, for tests and the demo:
// - raster tiles "/maps/tiles/<mapType>/<z>/<x>/<y>.png": a 256-pixel PNG per tile of the demo
//   world's map (streets, parks, water and names), in a palette per map type;
// - a Nominatim geocoder "/geocoder/search", "/geocoder/reverse" and "/geocoder/lookup" (format
//   "jsonv2") over the map's small gazetteer of places around the demo watches in Futian, Shenzhen;
//   a search for a bracketed kind ("[school]", "[residential]") lists the places of that kind, and
//   "bounded=1" keeps any search inside its "viewbox".
// Every request is recorded (path and query) for tests to read.
class DevServerMapServices {
public:
    using Place = DevServerMapData::Place;

    static constexpr char kTilePrefix[] = "/maps/tiles/";
    static constexpr char kGeocoderPrefix[] = "/geocoder/";

    DevServerMapServices();
    void registerRoutes(QHttpServer &server);

    static QByteArray tilePng(int mapType, int z, int x, int y);
    static QJsonObject placeJson(const Place &place);
    static QString displayName(const Place &place);

    QJsonArray search(const QUrlQuery &query) const;
    QJsonObject reverse(const QUrlQuery &query) const;
    QJsonArray lookup(const QUrlQuery &query) const;

    const QList<Place> &gazetteer() const { return mPlaces; }
    QStringList requests() const { return mRequests; }
    void clearRequests() { mRequests.clear(); }

private:
    QList<Place> mPlaces;
    QStringList mRequests;
};
