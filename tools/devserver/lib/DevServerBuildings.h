#pragma once

#include "DevServerMapData.h"

#include <QList>
#include <QPolygonF>
#include <QRectF>

// The buildings of a map's built-up area, made up between its streets: one or none per cell of a
// fixed grid, its size and place drawn from the cell's number, so every tile and every run shows
// the same ones. None stands on a street, a river, a park or water.
class DevServerBuildings {
public:
    static constexpr int kGridZoom = 17;   // footprints are kept in pixels of this zoom
    static constexpr double kCell = 48;    // pixels of kGridZoom, about 50 m

    explicit DevServerBuildings(const DevServerMapData &map);
    // The footprints within a box of kGridZoom pixels.
    QList<QRectF> within(const QRectF &box) const;

private:
    struct Corridor {
        QPolygonF line;
        double halfWidth = 0;
    };
    bool isFree(const QRectF &footprint) const;

    QRectF mBuiltUp;
    QList<Corridor> mCorridors;
    QList<QPolygonF> mAreas;
};
