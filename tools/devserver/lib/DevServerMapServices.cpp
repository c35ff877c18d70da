/*
 * Serves map tiles and a Nominatim-like geocoder over HTTP from the demo map. The routes record
 * each matching request, check its parameters and pass it on to the tile renderer or to search,
 * reverse or lookup. Those three scan the place list in its stored order and share placeJson() for
 * their results, so a place looks the same whichever way it was found. Query values are read
 * through decoded(), which settles how plus signs and percent escapes are understood.
 */
#include "DevServerMapServices.h"

#include "DevServerTileRenderer.h"

#include <QGeoCoordinate>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QRectF>
#include <QUrlQuery>

#include <optional>

namespace {
constexpr int kMaxResults = 50;

// Metres within which "reverse" finds a place at a detail level, as Nominatim's zoom reads.
double reachOfZoom(int zoom)
{
    // The first threshold reached decides: zoom 17 gives 500 metres and zoom 15 gives 3000. A
    // missing or unreadable zoom arrives as 0 and gets the widest reach.
    if (zoom >= 18)
        return 200;
    if (zoom >= 17)
        return 500;
    if (zoom >= 16)
        return 1000;
    if (zoom >= 14)
        return 3000;
    return 20000;
}

// These categories are what a search with layer=address leaves out.
bool isPointOfInterest(const DevServerMapServices::Place &place)
{
    static const QStringList categories{"amenity", "leisure", "tourism", "shop", "office", "railway"};
    return categories.contains(place.category);
}

// A query value as a web server reads it: "+" is a space, "%2B" a plus.
QString decoded(const QUrlQuery &query, const QString &key)
{
    QString raw = query.queryItemValue(key, QUrl::FullyEncoded);
    // Pluses are replaced while the value is still percent-encoded, so "a+b%2Bc" becomes "a b+c".
    // Decoding first would turn the escaped plus into a space as well.
    raw.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(raw.toUtf8());
}

// The places a bracketed special phrase names, as Nominatim reads "[school]".
bool isOfKind(const DevServerMapServices::Place &place, const QString &kind)
{
    // The caller has already trimmed and lowercased the phrase. An unknown phrase matches no
    // place, so its search answers an empty array.
    if (kind == QLatin1String("school"))
        return place.category == QLatin1String("amenity") && place.type == QLatin1String("school");
    if (kind == QLatin1String("residential"))
        return place.category == QLatin1String("landuse") && place.type == QLatin1String("residential");
    return false;
}

// "bounded=1" with a "viewbox" of two corners (longitude, latitude, longitude, latitude): the
// rectangle a result must lie in; none when not bounded or the box does not read.
std::optional<QRectF> boundOf(const QUrlQuery &query)
{
    if (decoded(query, QStringLiteral("bounded")) != QLatin1String("1"))
        return std::nullopt;
    const QStringList corners = decoded(query, QStringLiteral("viewbox")).split(QLatin1Char(','));
    QList<double> values;
    for (const QString &corner : corners) {
        bool ok = false;
        values << corner.toDouble(&ok);
        // One unreadable corner drops the whole bound, so the search then runs unbounded instead
        // of finding nothing. An absent viewbox ends here too, as its single empty item is not a
        // number.
        if (!ok)
            return std::nullopt;
    }
    if (values.size() != 4)
        return std::nullopt;
    // Any two opposite corners will do: "114.1,22.6,114.0,22.5" becomes longitude 114.0 to 114.1
    // and latitude 22.5 to 22.6.
    return QRectF(QPointF(values.at(0), values.at(1)), QPointF(values.at(2), values.at(3))).normalized();
}
} // namespace

DevServerMapServices::DevServerMapServices() : mPlaces(DevServerMapData::demo().places) {}

// Joins the parts from the narrowest to the widest. A road or district equal to the name is left
// out, so a district named 福田区 reads "福田区, 深圳市, 广东省, 中国" and does not repeat itself. search() also
// matches against this text, so a change here changes what is found.
QString DevServerMapServices::displayName(const Place &place)
{
    QStringList parts{place.name};
    if (!place.road.isEmpty() && place.road != place.name)
        parts << place.road;
    if (place.district != place.name)
        parts << place.district;
    parts << QStringLiteral("深圳市") << QStringLiteral("广东省") << QStringLiteral("中国");
    return parts.join(QStringLiteral(", "));
}

QJsonObject DevServerMapServices::placeJson(const Place &place)
{
    QJsonObject address{{"city_district", place.district}, {"city", QStringLiteral("深圳市")},
                        {"state", QStringLiteral("广东省")}, {"country", QStringLiteral("中国")}, {"country_code", "cn"}};
    // The road key is absent, not empty, when the place has no road.
    if (!place.road.isEmpty())
        address.insert(QStringLiteral("road"), place.road);
    // A place known without its location answers empty coordinates, as a broken record would.
    const QString lat = place.located ? QString::number(place.lat, 'f', 7) : QString();
    const QString lon = place.located ? QString::number(place.lon, 'f', 7) : QString();
    // Coordinates and bounding box go out as texts with seven decimals, while the ids stay
    // numbers. The place id is derived from the OSM id, 123 giving 1237, so it is the same in each
    // answer. The box reaches 0.001 degrees to each side of the stored point, even for a place
    // whose own coordinates are sent empty.
    return {{"place_id", place.osmId * 10 + 7},
            {"licence", "Data © OpenStreetMap contributors, ODbL 1.0. https://osm.org/copyright"},
            {"osm_type", place.osmType},
            {"osm_id", place.osmId},
            {"lat", lat},
            {"lon", lon},
            {"category", place.category},
            {"type", place.type},
            {"place_rank", place.category == QLatin1String("boundary") ? 16 : 30},
            {"importance", 0.3},
            {"addresstype", place.type},
            {"name", place.name},
            {"display_name", displayName(place)},
            {"address", address},
            {"boundingbox", QJsonArray{QString::number(place.lat - 0.001, 'f', 7), QString::number(place.lat + 0.001, 'f', 7),
                                       QString::number(place.lon - 0.001, 'f', 7), QString::number(place.lon + 0.001, 'f', 7)}}};
}

// Filters by layer and bound first, then matches by kind or by text, and stops at the limit.
// Results keep the order of the place list; there is no ranking.
QJsonArray DevServerMapServices::search(const QUrlQuery &query) const
{
    const QString text = decoded(query, QStringLiteral("q")).trimmed();
    const bool addressesOnly = decoded(query, QStringLiteral("layer")) == QLatin1String("address");
    bool limitOk = false;
    // A limit that does not read also comes out of qBound() as 1, so limitOk is needed to tell it
    // apart and use 10 instead. "0" gives 1 and "200" gives 50.
    const int limit = qBound(1, decoded(query, QStringLiteral("limit")).toInt(&limitOk), kMaxResults);
    const std::optional<QRectF> bound = boundOf(query);
    // The length check leaves "[]" as ordinary text, so a phrase has at least one character
    // between its brackets.
    const bool byKind = text.size() > 2 && text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
    QJsonArray results;
    // An empty text is contained in any name, so without this return it would match each place.
    if (text.isEmpty())
        return results;
    for (const Place &place : mPlaces) {
        if (addressesOnly && isPointOfInterest(place))
            continue;
        // The rectangle holds longitude as x, so the point has to be built in that order.
        if (bound && !bound->contains(QPointF(place.lon, place.lat)))
            continue;
        // The display name is among the names, so a text such as "深圳市" matches any place that
        // passes the filters above.
        QStringList names = place.otherNames;
        names << place.name << displayName(place);
        // A geocoded address text ("广东省深圳市福田区" + name) names the place too.
        const bool matches = byKind ? isOfKind(place, text.mid(1, text.size() - 2).trimmed().toLower())
                                    : std::any_of(names.cbegin(), names.cend(), [&text](const QString &name) {
                                          // This looks for the text within a name; the test after
                                          // it goes the other way, for a longer address that ends
                                          // with the name. Both belong to the plain-text branch
                                          // only, as the conditional operator binds more loosely
                                          // than "||".
                                          return name.contains(text, Qt::CaseInsensitive);
                                      }) || text.endsWith(place.name);
        if (matches)
            results.append(placeJson(place));
        // The limit is at least 1, so the loop cannot stop before something has been found.
        if (results.size() >= (limitOk ? limit : 10))
            break;
    }
    return results;
}

QJsonObject DevServerMapServices::reverse(const QUrlQuery &query) const
{
    bool latOk = false;
    bool lonOk = false;
    const QGeoCoordinate point(decoded(query, QStringLiteral("lat")).toDouble(&latOk),
                               decoded(query, QStringLiteral("lon")).toDouble(&lonOk));
    // isValid() refuses latitudes beyond 90 degrees and longitudes beyond 180. The error is an
    // ordinary JSON object, so the HTTP status remains 200, just as when nothing is near enough.
    if (!latOk || !lonOk || !point.isValid())
        return {{"error", "Unable to geocode"}};
    const double reach = reachOfZoom(decoded(query, QStringLiteral("zoom")).toInt());
    const Place *nearest = nullptr;
    // Starting at the reach lets one comparison test both range and nearness. At zoom 18, with
    // places 250, 150 and 90 metres away, the first is out of reach, the second lowers the best to
    // 150 and the third wins. On equal distances the later place wins.
    double best = reach;
    for (const Place &place : mPlaces) {
        // Boundaries are left out so that a district's single point cannot beat the place actually
        // asked about; unlocated places have no usable coordinates to measure from.
        if (place.category == QLatin1String("boundary") || !place.located)
            continue;
        const double distance = point.distanceTo(QGeoCoordinate(place.lat, place.lon));
        if (distance <= best) {
            best = distance;
            nearest = &place;
        }
    }
    if (!nearest)
        return {{"error", "Unable to geocode"}};
    return placeJson(*nearest);
}

QJsonArray DevServerMapServices::lookup(const QUrlQuery &query) const
{
    QJsonArray results;
    const QStringList ids = decoded(query, QStringLiteral("osm_ids")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        for (const Place &place : mPlaces) {
            // An id is the first letter of the OSM type in upper case and the number: node 123 is
            // "N123", and "n123" does not match. Answers follow the order of the request, repeated
            // ids repeat their place and unknown ones are passed over.
            if (id.trimmed() == place.osmType.left(1).toUpper() + QString::number(place.osmId))
                results.append(placeJson(place));
        }
    }
    return results;
}

QByteArray DevServerMapServices::tilePng(int mapType, int z, int x, int y)
{
    // One renderer serves all calls and is built with the first tile. The demo map it is given
    // lives until the program ends.
    static DevServerTileRenderer renderer(DevServerMapData::demo());
    return renderer.png(mapType, z, x, y);
}

void DevServerMapServices::registerRoutes(QHttpServer &server)
{
    const QString tiles = QLatin1String(kTilePrefix);
    // The handlers of both routes capture this object, so it must outlive the server's use of
    // them. The last segment is taken as text because it may carry ".png".
    server.route(tiles + QStringLiteral("<arg>/<arg>/<arg>/<arg>"),
                 [this](int mapType, int z, int x, const QString &yFile) {
                     // Requests are recorded before they are checked, so refused ones appear in
                     // the list as well.
                     mRequests.append(QStringLiteral("%1%2/%3/%4/%5").arg(QLatin1String(kTilePrefix)).arg(mapType).arg(z).arg(x).arg(yFile));
                     bool ok = false;
                     const int y = QString(yFile).remove(QStringLiteral(".png")).toInt(&ok);
                     // A zoom level has 2^z tiles on each side: at zoom 3 x and y run from 0 to 7.
                     // A zoom outside 0 to 22 gives side 0 and is answered 404, and the shift is
                     // never done with a negative or too large count.
                     const int side = z >= 0 && z <= 22 ? 1 << z : 0;
                     if (!ok || side == 0 || x < 0 || y < 0 || x >= side || y >= side)
                         return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
                     return QHttpServerResponse(QByteArrayLiteral("image/png"), tilePng(mapType, z, x, y));
                 });
    const QString geocoder = QLatin1String(kGeocoderPrefix);
    server.route(geocoder + QStringLiteral("<arg>"), [this](const QString &endpoint, const QHttpServerRequest &request) {
        const QUrlQuery query(request.url());
        mRequests.append(QLatin1String(kGeocoderPrefix) + endpoint + QLatin1Char('?') + request.url().query());
        // The format is checked before the endpoint, so an unknown endpoint asked without jsonv2
        // answers 400 and not 404.
        if (decoded(query, QStringLiteral("format")) != QLatin1String("jsonv2"))
            return QHttpServerResponse(QHttpServerResponse::StatusCode::BadRequest);
        if (endpoint == QLatin1String("search"))
            return QHttpServerResponse(search(query));
        if (endpoint == QLatin1String("reverse"))
            return QHttpServerResponse(reverse(query));
        if (endpoint == QLatin1String("lookup"))
            return QHttpServerResponse(lookup(query));
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    });
}
