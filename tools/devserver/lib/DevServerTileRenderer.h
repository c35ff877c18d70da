#pragma once

#include "DevServerBuildings.h"
#include "DevServerMapData.h"

#include <QByteArray>
#include <QCache>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QRectF>

// Draws the raster tiles of a map (256 pixels, Web Mercator, z/x/y as the map view asks): land,
// water, parks, rivers, buildings close up, streets wider as the zoom grows, and the names of streets, places and
// areas, in a light palette per map type (AMap 10001, Google 10002). The names of a region of tiles
// are placed together and each stays inside its region, so a name across a tile edge is the same
// on both tiles and no two names overlap. Tiles are deterministic and kept as PNG once drawn.
// Names need the font database of a GUI application; without one the tiles carry no names.
class DevServerTileRenderer {
public:
    static constexpr int kTileSide = 256;
    static constexpr int kRegionTiles = 8;

    explicit DevServerTileRenderer(const DevServerMapData &map);

    QImage render(int mapType, int z, int x, int y);
    QByteArray png(int mapType, int z, int x, int y);
    // A tile's PNG, compressed lightly: tiles travel on the loopback only.
    static QByteArray encoded(const QImage &tile);

private:
    struct Palette;
    enum class Ink { Text, Water, Park, Boundary };
    struct Label {
        QString text;
        QFont font;
        Ink ink = Ink::Text;
        QPointF anchor; // world pixels: the text's centre, or a place's point when it has a dot
        qreal angle = 0;
        bool dot = false;
        QColor dotColour;
        QRectF bounds; // world pixels
    };

    // The names of a region of kRegionTiles × kRegionTiles tiles, placed together.
    const QList<Label> &labelsOfRegion(int z, int regionX, int regionY);
    QList<Label> candidateLabels(int z, const QRectF &region) const;
    static const Palette &palette(int mapType);
    void drawAreas(QPainter &painter, const Palette &colours, int z, const QPointF &origin) const;
    void drawBuildings(QPainter &painter, const Palette &colours, int z, const QPointF &origin) const;
    void drawRivers(QPainter &painter, const Palette &colours, int z, const QPointF &origin, double metresPerPixel) const;
    void drawStreets(QPainter &painter, const Palette &colours, int z, const QPointF &origin, double metresPerPixel) const;
    static void drawLabel(QPainter &painter, const Label &label, const QPointF &origin, const Palette &colours);

    const DevServerMapData &mMap;
    const DevServerBuildings mBuildings;
    QMutex mMutex;
    QHash<QString, QList<Label>> mLabels;
    QCache<QString, QByteArray> mPngs;
};
