// Map painting: repaints per second of a 375 × 667 map view (Web Mercator tiles from its memory
// cache, 50 pins, one of them selected and raised, and 50 accuracy circles over them) against a bare QPainter drawing the same tile
// images at the same places. Both render into an image of the view's size, offscreen. Prints both
// rates and the ratio map / bare (higher is better) of the medians of several alternating rounds.
#include "BenchVerdict.h"
#include "QZ_MapTileLayer.h"
#include "QZ_MapView.h"
#include "QZ_MercatorProjection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr int kWidth = 375;
constexpr int kHeight = 667;
constexpr int kPins = 50;
constexpr int kRounds = 7;
// Two measurements a round over seven rounds make about 2.8 s of timed painting.
constexpr qint64 kRoundNanos = 200'000'000;
// Must stay a whole number: tiles are keyed by int(kZoom) and placed at 256 pixels a side without
// scaling.
constexpr double kZoom = 15;
const QGeoCoordinate kCenter(22.5431, 114.0579);

// The fill depends on the tile's indices, so neighbours differ: x % 7 == 6 lowers red to 210, y %
// 5 == 4 raises blue to 240.
QImage tileImage(int x, int y)
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(qRgb(240 - (x % 7) * 5, 236, 224 + (y % 5) * 4));
    QPainter painter(&tile);
    painter.setPen(QColor(200, 190, 170));
    for (int at = 0; at < 256; at += 32) {
        painter.drawLine(at, 0, at, 256);
        painter.drawLine(0, at, 256, at);
    }
    return tile;
}

// The target is in view pixels and may start at negative coordinates where a tile overhangs the
// left or top edge.
struct PlacedTile {
    QImage image;
    QRectF target;
};

// The tiles that cover the view, as the bare baseline places them.
std::vector<PlacedTile> coveringTiles(QZ_MapView &map)
{
    std::vector<PlacedTile> tiles;
    const QPointF center = QZ_MercatorProjection::toWorld(kCenter, kZoom);
    const QPointF topLeft = center - QPointF(kWidth / 2.0, kHeight / 2.0);
    // Floor picks the tile holding the view's top left corner, even for a negative coordinate,
    // which a plain int cast would round towards zero.
    const int firstX = int(std::floor(topLeft.x() / 256));
    const int firstY = int(std::floor(topLeft.y() / 256));
    // The condition reduces to y * 256 - topLeft.y() < kHeight, so rows go on while their top edge
    // lies above the view's bottom: 3 or 4 rows for 667 pixels, and likewise 2 or 3 columns for
    // 375.
    for (int y = firstY; (y - firstY) * 256 + firstY * 256 - topLeft.y() < kHeight; ++y) {
        for (int x = firstX; (x - firstX) * 256 + firstX * 256 - topLeft.x() < kWidth; ++x) {
            const QImage image = tileImage(x, y);
            // The same image goes to the map's layer and to the baseline's list, so both sides
            // draw identical pixels.
            map.tileLayer()->insertTile({map.mapType(), int(kZoom), x, y}, image);
            tiles.push_back({image, QRectF(x * 256 - topLeft.x(), y * 256 - topLeft.y(), 256, 256)});
        }
    }
    return tiles;
}

template <typename Paint>
double paintsPerSecond(Paint &&paint)
{
    QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    long frames = 0;
    // The clock is read only between frames, so the last one may overrun; the return divides by
    // the time really elapsed, so 50 frames in 210 ms give 238 a second.
    while (timer.nsecsElapsed() < kRoundNanos) {
        paint(target);
        ++frames;
    }
    return frames * 1e9 / double(timer.nsecsElapsed());
}

// Takes a copy because it sorts; needs at least one value, and seven rounds give the element at
// index 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    // Has to precede QApplication, which picks its platform plugin while being constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QZ_MapView map(10001);
    map.resize(kWidth, kHeight);
    map.setCamera({kCenter, kZoom});
    const std::vector<PlacedTile> tiles = coveringTiles(map);

    QImage pin(58, 87, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so the area around the ellipse must be cleared.
    pin.fill(Qt::transparent);
    {
        QPainter painter(&pin);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(47, 124, 192));
        painter.drawEllipse(QRectF(2, 2, 54, 54));
    }
    // The fixed seed repeats the same layout on every run.
    QRandomGenerator random(7);
    for (int i = 0; i < kPins; ++i) {
        // Offsets stay within 0.006° of latitude and 0.004° of longitude, roughly 150 and 93
        // pixels at this zoom, so every position falls inside the view.
        const QGeoCoordinate at(kCenter.latitude() + (random.generateDouble() - 0.5) * 0.012,
                                kCenter.longitude() + (random.generateDouble() - 0.5) * 0.008);
        const int marker = map.addMarker(at, pin, {0.5, 0.88});
        if (i == kPins / 2)
            map.setMarkerRaised(marker, true);
        // Radii run from 50 to 299, and the alpha of 77 makes overlapping circles blend.
        map.addCircle(at, 50 + random.bounded(250), QColor(10, 148, 255, 77), QColor(10, 148, 255, 77), 1);
    }

    std::vector<double> mapRates;
    std::vector<double> bareRates;
    // Alternating the two sides spreads any drift in machine speed over both.
    for (int round = 0; round < kRounds; ++round) {
        mapRates.push_back(paintsPerSecond([&map](QImage &target) { map.render(&target); }));
        bareRates.push_back(paintsPerSecond([&tiles](QImage &target) {
            QPainter painter(&target);
            for (const PlacedTile &tile : tiles)
                painter.drawImage(tile.target, tile.image);
        }));
    }
    const double mapRate = median(mapRates);
    const double bareRate = median(bareRates);
    std::printf("map view (%d tiles, %d pins and circles): %.0f paints/s\n", int(tiles.size()), kPins, mapRate);
    std::printf("bare QPainter, same tiles:               %.0f paints/s\n", bareRate);
    // The map may take up to 20 times as long as the bare tiles; a miss changes only the printed
    // verdict, not the exit code.
    constexpr double kGoal = 0.05;
    const double ratio = mapRate / bareRate;
    std::printf("ratio map / bare: %.3f (higher is better)\n", ratio);
    printVerdict(ratio >= kGoal, "map / bare paints >= %.2f (%.3f)", kGoal, ratio);
    return 0;
}
