/*
 * Builds the requests to a Nominatim service and reads its JSON replies into places. The static
 * factories check and format their arguments and return a new job that the caller has to start.
 * Input they reject becomes an empty endpoint, hence an empty URL, so the job ends with Refused
 * through the usual finished() signal. All kinds of query share one prepareResult(), which accepts
 * a list of places or a single one.
 */
#include "QZ_NominatimQuery.h"

#include "QZ_DeploymentConfig.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <QUrlQuery>

namespace {
Q_LOGGING_CATEGORY(lcGeocoder, "qz.geocoder", QtWarningMsg)

QUrl endpointUrl(const QString &endpoint, const QList<std::pair<QString, QString>> &items)
{
    const QString base = QZ_DeploymentConfig::shared().geocoderBaseUrl();
    // An empty endpoint is how nearby() and lookup() mark arguments that must not be sent.
    if (base.isEmpty() || endpoint.isEmpty())
        return {};
    QUrl url(base.endsWith(QLatin1Char('/')) ? base + endpoint : base + QLatin1Char('/') + endpoint);
    QUrlQuery query;
    // Encoded beforehand because QUrlQuery leaves a plain "+" as it is, which servers commonly
    // read as a space; this way it goes out as "%2B".
    for (const auto &[key, value] : items)
        query.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    query.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
    url.setQuery(query);
    return url;
}

std::optional<QZ_NominatimQuery::Place> placeOf(const QJsonObject &object)
{
    bool latOk = false;
    bool lonOk = false;
    // The coordinates are expected as JSON strings. A missing value, or one sent as a JSON number,
    // reads as an empty string, fails the conversion and drops the place.
    const double lat = object.value(QStringLiteral("lat")).toString().toDouble(&latOk);
    const double lon = object.value(QStringLiteral("lon")).toString().toDouble(&lonOk);
    const QGeoCoordinate coordinate(lat, lon);
    if (!latOk || !lonOk || !coordinate.isValid())
        return std::nullopt;
    QZ_NominatimQuery::Place place;
    place.coordinate = coordinate;
    place.name = object.value(QStringLiteral("name")).toString();
    place.displayName = object.value(QStringLiteral("display_name")).toString();
    place.category = object.value(QStringLiteral("category")).toString();
    place.osmType = object.value(QStringLiteral("osm_type")).toString();
    // A missing id becomes 0, for which placeIdOf() gives no place id.
    place.osmId = object.value(QStringLiteral("osm_id")).toVariant().toLongLong();
    place.address = object.value(QStringLiteral("address")).toObject().toVariantMap();
    return place;
}
} // namespace

QZ_NominatimQuery::QZ_NominatimQuery(const QString &endpoint, const QList<std::pair<QString, QString>> &query,
                                     QObject *parent)
    : QZ_HttpJob(
          [&] {
              // The values fill Request's first two fields, role and url, by position, so this
              // depends on their order in the struct. The other fields keep their defaults, which
              // makes the query a GET without a body.
              Request request{QStringLiteral("geocoder"), endpointUrl(endpoint, query)};
              request.maxReplyBytes = kMaxReplyBytes;
              return request;
          }(),
          parent)
{
}

QZ_NominatimQuery *QZ_NominatimQuery::search(const QString &text, bool addressesOnly, QObject *parent)
{
    QList<std::pair<QString, QString>> query{{QStringLiteral("q"), text},
                                             {QStringLiteral("limit"), QString::number(kMaxPlaces)}};
    if (addressesOnly)
        query.append({QStringLiteral("layer"), QStringLiteral("address")});
    return new QZ_NominatimQuery(QStringLiteral("search"), query, parent);
}

QZ_NominatimQuery *QZ_NominatimQuery::reverse(const QGeoCoordinate &point, int radiusMetres, QObject *parent)
{
    // Seven decimals are about a centimetre of latitude. The 'f' format also keeps a small value
    // such as 0.00001 from being written with an exponent.
    return new QZ_NominatimQuery(QStringLiteral("reverse"),
                                 {{QStringLiteral("lat"), QString::number(point.latitude(), 'f', 7)},
                                  {QStringLiteral("lon"), QString::number(point.longitude(), 'f', 7)},
                                  {QStringLiteral("zoom"), QString::number(zoomForRadius(radiusMetres))}},
                                 parent);
}

QZ_NominatimQuery *QZ_NominatimQuery::nearby(const QGeoCoordinate &point, int radiusMetres, const QString &kind,
                                             QObject *parent)
{
    // The kind goes into the query text between square brackets, so only these two words are let
    // through.
    const bool valid = point.isValid() && radiusMetres > 0
                       && (kind == QLatin1String("school") || kind == QLatin1String("residential"));
    // Degrees of the radius: a degree of latitude is about 111.32 km, of longitude that times cos(lat).
    const double dLat = radiusMetres / 111320.0;
    // Meridians draw together towards the poles: 1000 m at latitude 60 is 0.00898 degrees of
    // latitude but 0.01797 of longitude. The floor of 0.01 takes effect beyond about 89.4 degrees,
    // where the cosine nears zero, and limits dLon to 100 times dLat.
    const double dLon = dLat / std::max(0.01, std::cos(qDegreesToRadians(point.latitude())));
    const auto degrees = [](double value) { return QString::number(value, 'f', 7); };
    // The corners go longitude first: west, north, east, south.
    const QString viewbox = QStringList{degrees(point.longitude() - dLon), degrees(point.latitude() + dLat),
                                        degrees(point.longitude() + dLon), degrees(point.latitude() - dLat)}
                                .join(QLatin1Char(','));
    return new QZ_NominatimQuery(valid ? QStringLiteral("search") : QString(),
                                 {{QStringLiteral("q"), QLatin1Char('[') + kind + QLatin1Char(']')},
                                  {QStringLiteral("viewbox"), viewbox},
                                  {QStringLiteral("bounded"), QStringLiteral("1")},
                                  {QStringLiteral("limit"), QString::number(kMaxPlaces)}},
                                 parent);
}

QZ_NominatimQuery *QZ_NominatimQuery::lookup(const QString &placeId, QObject *parent)
{
    // The form placeIdOf() produces. Eighteen digits always fit a 64-bit integer, and a
    // comma-separated list of ids does not match.
    static const QRegularExpression form(QStringLiteral("^[NWR][0-9]{1,18}$"));
    const bool valid = form.match(placeId).hasMatch();
    return new QZ_NominatimQuery(valid ? QStringLiteral("lookup") : QString(),
                                 {{QStringLiteral("osm_ids"), placeId}}, parent);
}

// The smaller the radius, the finer the detail asked for. Each bound belongs to the finer step:
// 500 gives 17 and 501 gives 16. Zero or less gives 18, and anything above 3000 gives 10.
int QZ_NominatimQuery::zoomForRadius(int radiusMetres)
{
    if (radiusMetres <= 100)
        return 18;
    if (radiusMetres <= 500)
        return 17;
    if (radiusMetres <= 1000)
        return 16;
    if (radiusMetres <= 3000)
        return 14;
    return 10;
}

QString QZ_NominatimQuery::placeIdOf(const Place &place)
{
    // Type "way" with id 42 gives "W42", which lookup() accepts.
    if (place.osmType.isEmpty() || place.osmId <= 0)
        return {};
    return place.osmType.left(1).toUpper() + QString::number(place.osmId);
}

QZ_HttpJob::Status QZ_NominatimQuery::prepareResult(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    QJsonArray items;
    if (document.isArray()) {
        items = document.array();
    } else if (document.isObject()) {
        // "reverse" answers one place, or {"error": …} when there is none there.
        if (!document.object().contains(QStringLiteral("error")))
            items.append(document.object());
    } else {
        return {StatusCode::MalformedReply, QStringLiteral("the geocoder's reply is not JSON")};
    }
    for (const QJsonValue &item : std::as_const(items)) {
        // Tested before an item is added, so the warning appears only when another item follows a
        // full list. Only places kept count towards the limit.
        if (mPlaces.size() == kMaxPlaces) {
            qCWarning(lcGeocoder) << "geocoder reply holds more places than asked for - the first" << kMaxPlaces << "kept";
            break;
        }
        // An item that is not an object, or has no valid coordinate, is skipped without failing
        // the rest of the reply.
        if (const std::optional<Place> place = placeOf(item.toObject()))
            mPlaces.append(*place);
    }
    return {StatusCode::Success, {}};
}
