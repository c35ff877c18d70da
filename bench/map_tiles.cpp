// The simulator's map tiles: drawing a tile of the demo world (land, water, parks, buildings,
// streets and names) with the names of its zoom placed first, then drawn again, then drawn with its
// PNG (no PNG from the cache), against the PNG of a blank tile of the same size; at zooms 13 to 18 around the demo watches, 3 × 3 tiles a zoom. Prints
// the milliseconds a tile of each and the ratio drawn / blank (no goal: the simulator is a test tool).
#include "BenchVerdict.h"
#include "DevServerMapData.h"
#include "DevServerTileRenderer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr int kRounds = 5;
constexpr double kLat = 22.5431;
constexpr double kLon = 114.0579;

struct Tile {
    int mapType, z, x, y;
};

std::vector<Tile> tiles()
{
    std::vector<Tile> all;
    for (int z = 13; z <= 18; ++z) {
        const double side = std::exp2(z);
        const int x = int((kLon + 180.0) / 360.0 * side);
        const int y = int((1.0 - std::asinh(std::tan(kLat * M_PI / 180.0)) / M_PI) / 2.0 * side);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                all.push_back({z % 2 ? 10001 : 10002, z, x + dx, y + dy});
    }
    return all;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the fonts of the names
    const std::vector<Tile> all = tiles();
    std::vector<double> first, painted, drawn, blank;
    qint64 bytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        // A fresh renderer a round: its names are placed anew and no PNG comes from its cache.
        DevServerTileRenderer renderer(DevServerMapData::demo());
        QElapsedTimer timer;
        timer.start();
        for (const Tile &t : all)
            bytes += renderer.render(t.mapType, t.z, t.x, t.y).pixel(128, 128);
        first.push_back(double(timer.nsecsElapsed()) / 1e6 / double(all.size()));
        timer.restart();
        for (const Tile &t : all)
            bytes += renderer.render(t.mapType, t.z, t.x, t.y).pixel(128, 128);
        painted.push_back(double(timer.nsecsElapsed()) / 1e6 / double(all.size()));
        timer.restart();
        for (const Tile &t : all)
            bytes += renderer.png(t.mapType, t.z, t.x, t.y).size();
        drawn.push_back(double(timer.nsecsElapsed()) / 1e6 / double(all.size()));
        timer.restart();
        for (size_t i = 0; i < all.size(); ++i) {
            QImage image(DevServerTileRenderer::kTileSide, DevServerTileRenderer::kTileSide, QImage::Format_RGB32);
            image.fill(QColor(0xf6, 0xf4, 0xee));
            bytes += DevServerTileRenderer::encoded(image).size();
        }
        blank.push_back(double(timer.nsecsElapsed()) / 1e6 / double(all.size()));
    }
    const double tile = median(drawn);
    const double base = median(blank);
    std::printf("map tiles: %zu tiles a round, %d rounds (checksum %lld bytes)\n", all.size(), kRounds, (long long)bytes);
    std::printf("  drawing, names placed with the zoom's first tile: %.2f ms\n  drawing: %.2f ms\n"
                "  drawn tile and PNG: %.2f ms\n  blank tile PNG:     %.2f ms\n  ratio drawn / blank: %.1f\n",
                median(first), median(painted), tile, base, tile / base);
    printNoGoal("the simulator is a test tool: this shows its tiles come in milliseconds, not a product's speed",
                "a tile drawn with its PNG %.2f ms, %.1f times a blank tile's PNG", tile, tile / base);
    return 0;
}
