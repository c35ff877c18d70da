/*
 * Turns the JSON description of the demo world into typed lists of places, streets, areas, rivers
 * and labels. The parser takes each section in turn, and a missing or malformed section simply
 * leaves its list empty. Geometry passes through one helper that drops bad points and swaps the
 * coordinate order, and the minimum point counts are checked on what is left. The built-in map is
 * parsed once on first use and then shared by reference.
 */
#include "DevServerMapData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The file writes a point as [latitude, longitude], while QPointF here holds longitude as x:
// [22.54, 114.06] becomes (114.06, 22.54). Items that are not exactly two numbers are skipped
// without a message, so callers must check how many points remain.
QList<QPointF> pointsOf(const QJsonValue &value)
{
    QList<QPointF> points;
    for (const QJsonValue &item : value.toArray()) {
        const QJsonArray pair = item.toArray();
        if (pair.size() == 2 && pair.at(0).isDouble() && pair.at(1).isDouble())
            points.append(QPointF(pair.at(1).toDouble(), pair.at(0).toDouble()));
    }
    return points;
}

// An item that is not a text is kept as "", so the list is as long as the array; a value that is
// not an array gives an empty list.
QStringList stringsOf(const QJsonValue &value)
{
    QStringList strings;
    for (const QJsonValue &item : value.toArray())
        strings.append(item.toString());
    return strings;
}
} // namespace

const DevServerMapData &DevServerMapData::demo()
{
    // A function-local static is built on the first call, even if several threads race for it, and
    // lives until the program ends, so references to it may be kept. If the resource cannot be
    // opened the map is empty.
    static const DevServerMapData map = [] {
        QFile file(QStringLiteral(":/devserver/demo-map.json"));
        return file.open(QIODevice::ReadOnly) ? fromJson(file.readAll()) : DevServerMapData{};
    }();
    return map;
}

DevServerMapData DevServerMapData::fromJson(const QByteArray &json)
{
    // Text that is not a JSON object gives an empty root, so the loops below find nothing and the
    // lists stay empty.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    DevServerMapData map;
    for (const QJsonValue &item : root.value(QLatin1String("places")).toArray()) {
        const QJsonObject o = item.toObject();
        // Places are not filtered: missing texts become "" and missing numbers 0. "noLocation" is
        // inverted, so a place that does not mention it counts as located.
        map.places.append(Place{o.value(QLatin1String("osmType")).toString(), o.value(QLatin1String("id")).toInteger(),
                                o.value(QLatin1String("lat")).toDouble(), o.value(QLatin1String("lon")).toDouble(),
                                o.value(QLatin1String("category")).toString(), o.value(QLatin1String("type")).toString(),
                                o.value(QLatin1String("name")).toString(), stringsOf(o.value(QLatin1String("otherNames"))),
                                o.value(QLatin1String("road")).toString(), o.value(QLatin1String("district")).toString(),
                                !o.value(QLatin1String("noLocation")).toBool()});
    }
    static const QHash<QString, StreetClass> classes{{"primary", StreetClass::Primary},
                                                     {"secondary", StreetClass::Secondary},
                                                     {"tertiary", StreetClass::Tertiary},
                                                     {"residential", StreetClass::Residential},
                                                     {"footway", StreetClass::Footway}};
    for (const QJsonValue &item : root.value(QLatin1String("streets")).toArray()) {
        const QJsonObject o = item.toObject();
        const QString streetClass = o.value(QLatin1String("class")).toString();
        const QList<QPointF> points = pointsOf(o.value(QLatin1String("points")));
        // A line needs two points. Three given points of which two are malformed leave one, and
        // the street is dropped.
        if (classes.contains(streetClass) && points.size() >= 2)
            map.streets.append(Street{o.value(QLatin1String("name")).toString(), classes.value(streetClass), points});
    }
    static const QHash<QString, AreaKind> kinds{{"water", AreaKind::Water}, {"park", AreaKind::Park}, {"plaza", AreaKind::Plaza}};
    for (const QJsonValue &item : root.value(QLatin1String("areas")).toArray()) {
        const QJsonObject o = item.toObject();
        const QString kind = o.value(QLatin1String("kind")).toString();
        const QList<QPointF> points = pointsOf(o.value(QLatin1String("points")));
        if (!kinds.contains(kind) || points.size() < 3)
            continue;
        QPointF labelAt;
        // Wrapping the single point in an array lets pointsOf() apply the same check and swap. A
        // missing or malformed "labelAt" then gives an empty list, which selects the mean below.
        const QList<QPointF> given = pointsOf(QJsonArray{o.value(QLatin1String("labelAt"))});
        if (!given.isEmpty()) {
            labelAt = given.first();
        } else {
            // Each point adds its share of the mean: (0, 0), (3, 0) and (0, 3) give (1, 1). This
            // is the mean of the corners, not the centre of the surface.
            for (const QPointF &point : points)
                labelAt += point / points.size();
        }
        map.areas.append(Area{kinds.value(kind), o.value(QLatin1String("name")).toString(), points, labelAt});
    }
    for (const QJsonValue &item : root.value(QLatin1String("rivers")).toArray()) {
        const QJsonObject o = item.toObject();
        const QList<QPointF> points = pointsOf(o.value(QLatin1String("points")));
        // A width that is absent or not a number becomes 20 metres; a given one is held between 1
        // and 2000, so 0 becomes 1.
        if (points.size() >= 2)
            map.rivers.append(River{o.value(QLatin1String("name")).toString(),
                                    qBound(1.0, o.value(QLatin1String("widthMetres")).toDouble(20), 2000.0), points});
    }
    for (const QJsonValue &item : root.value(QLatin1String("labels")).toArray()) {
        const QJsonObject o = item.toObject();
        // Labels name their coordinates, so no swap is needed. Without zoom limits a label covers
        // 0 to 22, the same range of zooms the tile route accepts.
        map.labels.append(Label{o.value(QLatin1String("name")).toString(), o.value(QLatin1String("kind")).toString(),
                                QPointF(o.value(QLatin1String("lon")).toDouble(), o.value(QLatin1String("lat")).toDouble()),
                                o.value(QLatin1String("minZoom")).toInt(0), o.value(QLatin1String("maxZoom")).toInt(22)});
    }
    const QJsonObject builtUp = root.value(QLatin1String("builtUp")).toObject();
    // South goes in as the top because QRectF's top is the smaller y. normalized() keeps width and
    // height from being negative if the file has the corners the wrong way round.
    map.builtUp = QRectF(QPointF(builtUp.value(QLatin1String("west")).toDouble(), builtUp.value(QLatin1String("south")).toDouble()),
                         QPointF(builtUp.value(QLatin1String("east")).toDouble(), builtUp.value(QLatin1String("north")).toDouble()))
                      .normalized();
    return map;
}
