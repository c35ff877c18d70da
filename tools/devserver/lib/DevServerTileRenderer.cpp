/*
 * Turns map data into 256-pixel tile images by projecting longitudes and latitudes onto a flat
 * world plane and painting layers from land up to names. A PNG request looks in a byte-limited
 * cache first, and on a miss renders, encodes and stores the tile. Rendering paints areas, rivers,
 * buildings and streets, then takes the names of the enclosing block of tiles, which are
 * collected, thinned out and remembered on first use. Geometry is placed in world pixels of the
 * zoom and shifted by the tile's origin just before drawing. One mutex guards both caches, and the
 * map and its buildings are only read while drawing.
 */
#include "DevServerTileRenderer.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace {
using StreetClass = DevServerMapData::StreetClass;
using AreaKind = DevServerMapData::AreaKind;

// The equator's length divided by the 256 pixels of the single tile at zoom 0. Each zoom step
// halves it, and away from the equator it shrinks with the cosine of the latitude.
constexpr double kEarthMetresPerPixelAtZ0 = 156543.03392;
constexpr double kStreetLabelSpacing = 640; // pixels along a street between two of its names
constexpr int kLabelCell = 128;              // pixels: the grid that finds overlapping names
constexpr qint64 kPngCacheBytes = 64 * 1024 * 1024;

// Zoom 0 gives 256 pixels and zoom 3 gives 2048; the world is square on this plane.
double worldSide(int z) { return DevServerTileRenderer::kTileSide * std::exp2(z); }

// A point (longitude, latitude) on the world plane of zoom z, in pixels.
QPointF toWorld(const QPointF &lonLat, int z)
{
    // Longitude and latitude 0 at zoom 1 land on (256, 256), the middle of a 512-pixel world.
    const double side = worldSide(z);
    // The clamp is the latitude where Web Mercator becomes square, so y stays between 0 and the
    // side. Without it, y would run off towards infinity near the poles.
    const double lat = qDegreesToRadians(qBound(-85.05112878, lonLat.y(), 85.05112878));
    return {(lonLat.x() + 180.0) / 360.0 * side, (1.0 - std::asinh(std::tan(lat)) / M_PI) / 2.0 * side};
}

// Subtracting the origin turns world pixels into pixels of the tile, so points outside the tile
// come out negative or above 256 and the painter clips them. An empty list gives an empty path.
QPainterPath pathOf(const QList<QPointF> &points, int z, const QPointF &origin, bool closed)
{
    QPainterPath path;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF at = toWorld(points.at(i), z) - origin;
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

// Whether a shape drawn with a pen of this width reaches the tile at all.
bool touchesTile(const QPainterPath &path, qreal penWidth)
{
    // The extra two pixels leave room for antialiasing. They also give a straight horizontal or
    // vertical line a box with some area, since QRectF reports no intersection for a box of zero
    // width or height.
    const qreal margin = penWidth / 2 + 2;
    return path.controlPointRect().adjusted(-margin, -margin, margin, margin).intersects(
        QRectF(0, 0, DevServerTileRenderer::kTileSide, DevServerTileRenderer::kTileSide));
}

// The pixel width comes from metres but never falls below minPixels; minZoom gates the drawing and
// labelZoom the name.
struct StreetStyle {
    int minZoom;
    int labelZoom;
    double metres;
    double minPixels;
};

StreetStyle styleOf(StreetClass streetClass)
{
    switch (streetClass) {
    case StreetClass::Primary:
        return {8, 13, 40, 2.5};
    case StreetClass::Secondary:
        return {11, 14, 26, 1.8};
    case StreetClass::Tertiary:
        return {12, 15, 18, 1.4};
    case StreetClass::Residential:
        return {14, 16, 11, 1.2};
    case StreetClass::Footway:
        break;
    }
    // Footways end here, together with any class the switch does not name. Their labelZoom of 99
    // lies beyond normal zooms, and the label pass does not list footways either.
    return {15, 99, 4, 1.0};
}

double streetPixels(StreetClass streetClass, double metresPerPixel)
{
    const StreetStyle style = styleOf(streetClass);
    // A primary street at zoom 16 on the equator has about 2.39 metres per pixel, so 40 metres
    // become about 16.7 pixels. At zoom 10 the same street would be a quarter of a pixel and is
    // raised to 2.5.
    return qBound(style.minPixels, style.metres / metresPerPixel, 64.0);
}

QFont labelFont(int pixels, bool bold)
{
    QFont font;
    // The families are tried in order, with Chinese-capable faces first. The face that is found
    // decides the text widths, and so also which names fit.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Droid Sans Fallback"), QStringLiteral("sans-serif")});
    // Sizes are in pixels, not points, so they do not change with the screen's resolution setting.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The axis-aligned box of a w × h text centred on the anchor and turned by angle degrees.
QRectF turnedBounds(const QPointF &centre, qreal w, qreal h, qreal angle)
{
    // A text of 100 × 20 turned by 90 degrees gets a box of 20 × 100. At slanting angles the box
    // is larger than the text, so overlap tests based on it err towards leaving a name out.
    const qreal radians = qDegreesToRadians(angle);
    const qreal halfW = (std::abs(std::cos(radians)) * w + std::abs(std::sin(radians)) * h) / 2;
    const qreal halfH = (std::abs(std::sin(radians)) * w + std::abs(std::cos(radians)) * h) / 2;
    return {centre.x() - halfW, centre.y() - halfH, halfW * 2, halfH * 2};
}

// A plain QCoreApplication, or no application at all, gives false. Fonts and their metrics must
// not be touched then, so render() asks this before it collects any label.
bool canWriteText() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }
} // namespace

// The palettes are filled by position, so a colour added or moved here must be added or moved in
// both lists in palette().
struct DevServerTileRenderer::Palette {
    QColor land, water, park, plaza, building, buildingEdge;
    QColor majorFill, majorCasing, roadFill, roadCasing, footway;
    QColor ink, waterInk, parkInk, halo;
};

// The map is held by reference and must outlive the renderer. The PNG cache's limit is in bytes
// because png() gives each entry its size as cost.
DevServerTileRenderer::DevServerTileRenderer(const DevServerMapData &map) : mMap(map), mBuildings(map), mPngs(kPngCacheBytes) {}

const DevServerTileRenderer::Palette &DevServerTileRenderer::palette(int mapType)
{
    static const Palette amap{QColor(0xf6, 0xf4, 0xee), QColor(0xa8, 0xd4, 0xf2), QColor(0xd3, 0xed, 0xc5),
                              QColor(0xec, 0xe8, 0xdf), QColor(0xea, 0xe5, 0xdb), QColor(0xdc, 0xd5, 0xc8), QColor(0xff, 0xe3, 0x9a), QColor(0xe8, 0xb8, 0x62),
                              QColor(0xff, 0xff, 0xff), QColor(0xd9, 0xd2, 0xc3), QColor(0xe4, 0xdc, 0xcc),
                              QColor(0x55, 0x55, 0x55), QColor(0x3f, 0x78, 0xb0), QColor(0x3b, 0x7d, 0x3b),
                              QColor(0xff, 0xff, 0xff)};
    static const Palette google{QColor(0xf1, 0xf3, 0xf4), QColor(0xaa, 0xd3, 0xf3), QColor(0xce, 0xea, 0xd6),
                                QColor(0xe8, 0xea, 0xed), QColor(0xe6, 0xe7, 0xe9), QColor(0xd8, 0xda, 0xdd), QColor(0xfd, 0xe2, 0x93), QColor(0xf0, 0xc4, 0x4c),
                                QColor(0xff, 0xff, 0xff), QColor(0xda, 0xdc, 0xe0), QColor(0xd5, 0xd8, 0xdc),
                                QColor(0x5f, 0x63, 0x68), QColor(0x3b, 0x6e, 0xa5), QColor(0x13, 0x73, 0x33),
                                QColor(0xff, 0xff, 0xff)};
    // Any map type other than 10002 gets the first palette.
    return mapType == 10002 ? google : amap;
}

QByteArray DevServerTileRenderer::png(int mapType, int z, int x, int y)
{
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(mapType).arg(z).arg(x).arg(y);
    {
        // The lock covers the lookup and the copy, because the cache owns the array and a
        // concurrent insert may delete it. It has to be released before render(), which takes the
        // same non-recursive mutex for its names.
        QMutexLocker lock(&mMutex);
        if (const QByteArray *cached = mPngs.object(key))
            return *cached;
    }
    // Drawing runs unlocked, so two threads may draw the same missing tile. The later insert then
    // replaces the earlier one with equal bytes.
    const QByteArray bytes = encoded(render(mapType, z, x, y));
    QMutexLocker lock(&mMutex);
    // The cache takes ownership and may drop the entry at once if it exceeds the whole limit,
    // which is why the local copy is returned instead of the cached one.
    mPngs.insert(key, new QByteArray(bytes), qMax<qsizetype>(1, bytes.size()));
    return bytes;
}

QByteArray DevServerTileRenderer::encoded(const QImage &tile)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the quality number only trades compression effort against size.
    tile.save(&buffer, "PNG", 80);
    return bytes;
}

QImage DevServerTileRenderer::render(int mapType, int z, int x, int y)
{
    const Palette &colours = palette(mapType);
    QImage image(kTileSide, kTileSide, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the land colour must cover it before anything else
    // is drawn.
    image.fill(colours.land);
    const QPointF origin(double(x) * kTileSide, double(y) * kTileSide);
    const double side = worldSide(z);
    // The inverse of toWorld() for the tile's middle row. For y 0 at zoom 1 the middle is at 128
    // of 512, which gives sinh(π/2) and a latitude of about 66.5 degrees.
    const double centreLat = qRadiansToDegrees(std::atan(std::sinh(M_PI * (1 - 2 * (origin.y() + kTileSide / 2.0) / side))));
    const double metresPerPixel = kEarthMetresPerPixelAtZ0 * std::cos(qDegreesToRadians(centreLat)) / std::exp2(z);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The order of these calls is the stacking order: streets cover buildings, buildings cover
    // rivers, and names come last over everything.
    drawAreas(painter, colours, z, origin);
    drawRivers(painter, colours, z, origin, metresPerPixel);
    drawBuildings(painter, colours, z, origin);
    drawStreets(painter, colours, z, origin, metresPerPixel);
    if (canWriteText()) {
        const QRectF tile(origin, QSizeF(kTileSide, kTileSide));
        // The list is copied under the lock because the returned reference points into a hash that
        // another thread's insert may rearrange. Drawing can then go on without the mutex.
        const QList<Label> labels = [&] {
            QMutexLocker lock(&mMutex);
            // Tile x 13 belongs to region 1, which spans tiles 8 to 15.
            return labelsOfRegion(z, x / kRegionTiles, y / kRegionTiles);
        }();
        // A name crossing a tile edge passes this test for both tiles, and each image clips its
        // own part.
        for (const Label &label : labels)
            if (label.bounds.intersects(tile))
                drawLabel(painter, label, origin, colours);
    }
    return image;
}

void DevServerTileRenderer::drawAreas(QPainter &painter, const Palette &colours, int z, const QPointF &origin) const
{
    painter.setPen(Qt::NoPen);
    // Water first, parks and squares over it (a park's pond is water again, drawn last).
    for (const auto &area : mMap.areas) {
        if (area.kind == AreaKind::Water)
            continue;
        // Any kind that is neither water nor park takes the plaza colour.
        painter.setBrush(area.kind == AreaKind::Park ? colours.park : colours.plaza);
        const QPainterPath path = pathOf(area.points, z, origin, true);
        if (touchesTile(path, 0))
            painter.drawPath(path);
    }
    // Water needs a pass of its own to end up above parks and plazas whatever the order of the
    // areas in the map.
    painter.setBrush(colours.water);
    for (const auto &area : mMap.areas)
        if (area.kind == AreaKind::Water)
            if (const QPainterPath path = pathOf(area.points, z, origin, true); touchesTile(path, 0))
                painter.drawPath(path);
}

void DevServerTileRenderer::drawBuildings(QPainter &painter, const Palette &colours, int z, const QPointF &origin) const
{
    if (z < 16)
        return;
    // Footprints are stored in world pixels of the grid's zoom. The tile is scaled down into that
    // space for the query and the results are scaled back up; one zoom above the grid's, the scale
    // is 2.
    const double scale = std::exp2(z - DevServerBuildings::kGridZoom);
    const QRectF tile(origin / scale, QSizeF(kTileSide, kTileSide) / scale);
    painter.setPen(z >= 17 ? QPen(colours.buildingEdge, 1) : QPen(Qt::NoPen));
    painter.setBrush(colours.building);
    for (const QRectF &footprint : mBuildings.within(tile))
        painter.drawRect(QRectF(footprint.topLeft() * scale - origin, footprint.size() * scale));
}

void DevServerTileRenderer::drawRivers(QPainter &painter, const Palette &colours, int z, const QPointF &origin,
                                       double metresPerPixel) const
{
    // The brush left by drawAreas() would otherwise fill the surface between an open river line
    // and its two ends.
    painter.setBrush(Qt::NoBrush);
    for (const auto &river : mMap.rivers) {
        const double pixels = qBound(1.0, river.widthMetres / metresPerPixel, 400.0);
        painter.setPen(QPen(colours.water, pixels, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (const QPainterPath path = pathOf(river.points, z, origin, false); touchesTile(path, pixels))
            painter.drawPath(path);
    }
}

void DevServerTileRenderer::drawStreets(QPainter &painter, const Palette &colours, int z, const QPointF &origin,
                                        double metresPerPixel) const
{
    painter.setBrush(Qt::NoBrush);
    // Minor streets under major ones; every casing under every fill, so crossings join cleanly.
    static const StreetClass order[] = {StreetClass::Footway, StreetClass::Residential, StreetClass::Tertiary,
                                        StreetClass::Secondary, StreetClass::Primary};
    const auto visible = [z](const DevServerMapData::Street &street) { return z >= styleOf(street.streetClass).minZoom; };
    // Finishing all casings before the first fill keeps a side street's edge from being drawn
    // across the street it joins.
    for (const bool casing : {true, false}) {
        for (const StreetClass streetClass : order) {
            const double width = streetPixels(streetClass, metresPerPixel);
            const bool major = streetClass == StreetClass::Primary;
            // Below 2.5 pixels a street gets no casing and shows as a single line. Primary streets
            // have 2.5 as their minimum, so they keep theirs at every zoom.
            if (casing && width < 2.5)
                continue;
            QColor colour = major ? (casing ? colours.majorCasing : colours.majorFill)
                                  : (casing ? colours.roadCasing : colours.roadFill);
            if (streetClass == StreetClass::Footway)
                colour = casing ? colours.footway : colours.roadFill;
            // Thin streets are drawn in their casing's colour, as a line the land shows off.
            if (!casing && width < 2.5 && !major)
                colour = colours.roadCasing.darker(105);
            // The casing is two pixels wider than the fill and so shows one pixel on each side.
            QPen pen(colour, casing ? width + 2 : width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            if (streetClass == StreetClass::Footway && !casing && z < 17)
                pen.setStyle(Qt::DashLine);
            painter.setPen(pen);
            for (const auto &street : mMap.streets)
                if (street.streetClass == streetClass && visible(street))
                    if (const QPainterPath path = pathOf(street.points, z, origin, false); touchesTile(path, pen.widthF()))
                        painter.drawPath(path);
        }
    }
}

void DevServerTileRenderer::drawLabel(QPainter &painter, const Label &label, const QPointF &origin, const Palette &colours)
{
    const QColor &halo = colours.halo;
    // The boundary ink is fixed here and is the same in both palettes.
    const QColor ink = label.ink == Ink::Water  ? colours.waterInk
                       : label.ink == Ink::Park ? colours.parkInk
                       : label.ink == Ink::Boundary ? QColor(0x8a, 0x6a, 0x9a)
                                                    : colours.ink;
    // The painter serves all labels in turn, so without save and restore each label's shift and
    // rotation would add to the next one's.
    painter.save();
    painter.translate(label.anchor - origin);
    painter.rotate(label.angle);
    const QFontMetricsF metrics(label.font);
    const qreal width = metrics.horizontalAdvance(label.text);
    // Centres the text on the anchor. With ascent 14 and descent 4 the baseline is at 5, and the
    // text spans -9 to 9.
    QPointF baseline(-width / 2, (metrics.ascent() - metrics.descent()) / 2);
    if (label.dot) {
        painter.setPen(QPen(halo, 1.5));
        painter.setBrush(label.dotColour);
        painter.drawEllipse(QPointF(0, 0), 4, 4);
        // Text after a dot starts 8 pixels right of the anchor. The box made in candidateLabels()
        // counts on this offset, so the two must change together.
        baseline.setX(8);
    }
    QPainterPath path;
    path.addText(baseline, label.font, label.text);
    // The halo goes first, since half of its stroke falls inside the letters and the ink then
    // covers that half.
    painter.strokePath(path, QPen(halo, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, ink);
    painter.restore();
}

// The caller must hold mMutex and may use the reference only while holding it. A region's names
// are worked out once and kept, so they do not follow later changes of the map.
const QList<DevServerTileRenderer::Label> &DevServerTileRenderer::labelsOfRegion(int z, int regionX, int regionY)
{
    const QString key = QStringLiteral("%1/%2/%3").arg(z).arg(regionX).arg(regionY);
    const auto found = mLabels.constFind(key);
    if (found != mLabels.constEnd())
        return *found;
    // Placed by priority; a name that would cover one already placed is left out.
    QList<Label> placed;
    QHash<QPair<qint64, qint64>, QList<int>> cells;
    // Lists each grid cell a box touches: one spanning x 100 to 300 touches columns 0 to 2. Two
    // overlapping boxes share at least one cell, so comparing names within the same cells is
    // enough.
    const auto cellsOf = [](const QRectF &box) {
        QList<QPair<qint64, qint64>> keys;
        for (qint64 cx = qint64(std::floor(box.left() / kLabelCell)); cx <= qint64(std::floor(box.right() / kLabelCell)); ++cx)
            for (qint64 cy = qint64(std::floor(box.top() / kLabelCell)); cy <= qint64(std::floor(box.bottom() / kLabelCell)); ++cy)
                keys.append({cx, cy});
        return keys;
    };
    const double side = double(kTileSide) * kRegionTiles;
    for (const Label &candidate : candidateLabels(z, QRectF(regionX * side, regionY * side, side, side))) {
        // Only the candidate is padded, which leaves at least three pixels between any two names
        // along one axis.
        const QRectF box = candidate.bounds.adjusted(-3, -3, 3, 3);
        const auto keys = cellsOf(box);
        const bool covers = std::any_of(keys.cbegin(), keys.cend(), [&](const auto &key) {
            const QList<int> others = cells.value(key);
            return std::any_of(others.cbegin(), others.cend(), [&](int other) { return placed.at(other).bounds.intersects(box); });
        });
        if (covers)
            continue;
        // The index recorded is the one the candidate receives from the append below, so the cells
        // must be filled first.
        for (const auto &key : keys)
            cells[key].append(int(placed.size()));
        placed.append(candidate);
    }
    return *mLabels.insert(key, placed);
}

// Every name the zoom shows whole inside the region, most important first.
QList<DevServerTileRenderer::Label> DevServerTileRenderer::candidateLabels(int z, const QRectF &region) const
{
    QList<Label> labels;
    // The cheap test of the centre spares measuring the many names that lie elsewhere. The full
    // box must then fit too, because neighbouring regions are placed independently and could not
    // avoid a name crossing their border.
    const auto centred = [&labels, &region](const QString &text, const QFont &font, Ink ink, const QPointF &centre, qreal angle) {
        if (!region.contains(centre))
            return;
        const QFontMetricsF metrics(font);
        const QRectF bounds = turnedBounds(centre, metrics.horizontalAdvance(text), metrics.height(), angle);
        if (region.contains(bounds))
            labels.append(Label{text, font, ink, centre, angle, false, {}, bounds});
    };
    // The order of the blocks from here on is the priority used when names collide: map labels,
    // places, water areas, streets from primary to residential, then rivers.
    for (const auto &label : mMap.labels)
        if (z >= label.minZoom && z <= label.maxZoom && !label.name.isEmpty())
            centred(label.name, labelFont(label.kind == QLatin1String("city") ? 17 : 15, true), Ink::Text,
                    toWorld(label.point, z), 0);
    for (const auto &place : mMap.places) {
        if (!place.located)
            continue;
        const QPointF at = toWorld(QPointF(place.lon, place.lat), z);
        // Each category stays in its own branch, so a boundary outside zooms 11 to 14 gets no name
        // at all rather than a dotted one.
        if (place.category == QLatin1String("boundary")) {
            if (z >= 11 && z <= 14)
                centred(place.name, labelFont(z >= 13 ? 15 : 14, true), Ink::Boundary, at, 0);
        } else if (place.category == QLatin1String("leisure")) {
            if (z >= 14)
                centred(place.name, labelFont(z >= 16 ? 13 : 12, false), Ink::Park, at, 0);
        } else if (place.category != QLatin1String("highway") && z >= 15) {
            const QFont font = labelFont(z >= 17 ? 13 : 12, false);
            const QFontMetricsF metrics(font);
            const QColor dot = place.category == QLatin1String("railway") ? QColor(0x3b, 0x6e, 0xc4)
                               : place.type == QLatin1String("school") ? QColor(0xe0, 0x8a, 0x2e)
                                                                        : QColor(0xc0, 0x5a, 0x7a);
            // Reaches from 5 pixels left of the point, around the dot, to 8 pixels plus the text's
            // width on the right, matching drawLabel().
            const QRectF box(at.x() - 5, at.y() - metrics.height() / 2, 13 + metrics.horizontalAdvance(place.name),
                             metrics.height());
            if (region.contains(box))
                labels.append(Label{place.name, font, Ink::Text, at, 0, true, dot, box});
        }
    }
    for (const auto &area : mMap.areas)
        if (!area.name.isEmpty() && area.kind == AreaKind::Water && z >= 11)
            centred(area.name, labelFont(z >= 14 ? 14 : 13, false), Ink::Water, toWorld(area.labelAt, z), 0);
    static const StreetClass order[] = {StreetClass::Primary, StreetClass::Secondary, StreetClass::Tertiary,
                                        StreetClass::Residential};
    const auto alongLine = [&](const QString &name, const QList<QPointF> &points, const QFont &font, Ink ink) {
        const QFontMetricsF metrics(font);
        const qreal textWidth = metrics.horizontalAdvance(name);
        qreal travelled = 0;
        // The first name is due 160 pixels along the line, so shorter streets can get one too;
        // further names follow every 640.
        qreal next = kStreetLabelSpacing / 4;
        for (qsizetype i = 1; i < points.size(); ++i) {
            const QPointF a = toWorld(points.at(i - 1), z);
            const QPointF b = toWorld(points.at(i), z);
            const qreal length = QLineF(a, b).length();
            qreal angle = qRadiansToDegrees(std::atan2(b.y() - a.y(), b.x() - a.x()));
            // Folds the direction into the range above -90 up to 90 so that no name is upside
            // down: 135 becomes -45.
            if (angle > 90)
                angle -= 180;
            else if (angle <= -90)
                angle += 180;
            // A name sits on one straight piece of its street, whole.
            while (next <= travelled + length) {
                const qreal along = next - travelled;
                if (along >= textWidth / 2 + 4 && length - along >= textWidth / 2 + 4)
                    centred(name, font, ink, a + (b - a) * (along / length), angle);
                next += kStreetLabelSpacing;
            }
            travelled += length;
        }
    };
    for (const StreetClass streetClass : order)
        for (const auto &street : mMap.streets)
            if (street.streetClass == streetClass && !street.name.isEmpty() && z >= styleOf(streetClass).labelZoom)
                alongLine(street.name, street.points, labelFont(z >= 17 ? 13 : z >= 16 ? 12 : 11, false), Ink::Text);
    for (const auto &river : mMap.rivers)
        if (!river.name.isEmpty() && z >= 14)
            alongLine(river.name, river.points, labelFont(12, false), Ink::Water);
    return labels;
}
