#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

// The map of the demo world, read from its data file (world/demo-map.json): the gazetteer the
// geocoder answers from and the streets, areas, rivers and labels the tiles are drawn from.
// Points are (longitude, latitude) in degrees, as x and y.
class DevServerMapData {
public:
    struct Place {
        QString osmType; // "node", "way", "relation"
        qint64 osmId = 0;
        double lat = 0;
        double lon = 0;
        QString category;
        QString type;
        QString name;
        QStringList otherNames;
        QString road;
        QString district;
        bool located = true; // false: the geocoder answers it without a usable location
    };
    enum class StreetClass { Primary, Secondary, Tertiary, Residential, Footway };
    struct Street {
        QString name;
        StreetClass streetClass = StreetClass::Residential;
        QList<QPointF> points;
    };
    enum class AreaKind { Water, Park, Plaza };
    struct Area {
        AreaKind kind = AreaKind::Park;
        QString name;
        QList<QPointF> points;
        QPointF labelAt; // where its name is written: "labelAt", else the mean of its points
    };
    struct River {
        QString name;
        double widthMetres = 20;
        QList<QPointF> points;
    };
    struct Label {
        QString name;
        QString kind; // "city", "district"
        QPointF point;
        int minZoom = 0;
        int maxZoom = 22;
    };

    // The demo world's map, built into the simulator.
    static const DevServerMapData &demo();
    // Reads a map file; entries with unknown kinds or fewer points than they need are left out.
    static DevServerMapData fromJson(const QByteArray &json);

    QList<Place> places;
    QList<Street> streets;
    QList<Area> areas;
    QList<River> rivers;
    QList<Label> labels;
    QRectF builtUp; // x longitude, y latitude: where buildings stand between the streets
};
