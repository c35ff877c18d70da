/*
 * Asks for map tiles by map type, zoom, column and row, decodes the PNG bytes and looks at single
 * pixels. A latitude and longitude is first turned into a tile and a pixel inside it, and that
 * pixel, or a strip around it, is held against a palette colour within a tolerance. Pixel checks
 * go through the static service call, while the byte comparison and the hand-written JSON build
 * renderers of their own. The coordinates and colours are those of the demo map, so a street,
 * place or area moved there has to be moved here too.
 */
#include "DevServerMapData.h"
#include "DevServerMapServices.h"
#include "DevServerTileRenderer.h"
#include "QZTest.h"

#include <QtMath>
#include <cmath>

// The simulator's map tiles as the map view receives them: drawn from the demo world's map file,
// the same bytes for the same tile, streets that widen with the zoom, names written, a palette
// per map type; and the map file's entries that cannot be drawn are left out.
class TstMapTiles : public QObject {
    Q_OBJECT

    static constexpr int kAMap = 10001;
    static constexpr int kGoogle = 10002;

    // Tile column and row, counted from the world's west and north edges.
    struct Spot {
        int x = 0;
        int y = 0;
        QPoint pixel; // inside the tile
    };
    // Web Mercator: at zoom z the world is 2^z tiles a side, x growing eastwards from longitude
    // -180 and y southwards. Latitude 0, longitude 0 at z0 gives 0.5 for both, so tile 0/0 and
    // pixel (128, 128). The latitude has to stay short of the poles, where the tangent runs away.
    static Spot spotOf(double lat, double lon, int z)
    {
        const double side = std::exp2(z);
        const double x = (lon + 180.0) / 360.0 * side;
        const double y = (1.0 - std::asinh(std::tan(qDegreesToRadians(lat))) / M_PI) / 2.0 * side;
        // The whole part is the tile, and the fraction times 256, cut down, is the pixel from 0 to
        // 255. Longitude 114.0579 at z16 gives 53531.607: column 53531, pixel 155.
        return {int(x), int(y), QPoint(int((x - std::floor(x)) * 256), int((y - std::floor(y)) * 256))};
    }
    // The optional pointer receives where the point lies in the returned tile, so a caller can
    // read the colour there without projecting again.
    static QImage tileAt(int mapType, double lat, double lon, int z, QPoint *pixel = nullptr)
    {
        const Spot spot = spotOf(lat, lon, z);
        if (pixel)
            *pixel = spot.pixel;
        return QImage::fromData(DevServerMapServices::tilePng(mapType, z, spot.x, spot.y), "PNG");
    }
    // Each channel is compared on its own and alpha is ignored; a tolerance of 0 asks for the
    // exact colour.
    static bool near(QRgb a, QColor b, int within = 6)
    {
        return std::abs(qRed(a) - b.red()) <= within && std::abs(qGreen(a) - b.green()) <= within
               && std::abs(qBlue(a) - b.blue()) <= within;
    }

private slots:
    // Qt Test calls this before the test of the same name and runs that once per row; the column
    // names and types must match its QFETCH lines.
    void aTileIsTheSamePngEveryTime_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<int>("z");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("AMap, the civic centre, z16") << kAMap << 16 << 22.5431 << 114.0579;
        QTest::newRow("Google, the district, z13") << kGoogle << 13 << 22.54 << 114.05;
        // One tile covers the world at z0, so the point only has to project to 0/0.
        QTest::newRow("the whole world, z0") << kAMap << 0 << 0.0 << 0.0;
        QTest::newRow("the deepest zoom at the school") << kGoogle << 22 << 22.5405 << 114.0612;
    }

    void aTileIsTheSamePngEveryTime()
    {
        QFETCH(int, mapType);
        QFETCH(int, z);
        QFETCH(double, lat);
        QFETCH(double, lon);
        const Spot spot = spotOf(lat, lon, z);
        DevServerTileRenderer fresh(DevServerMapData::demo());
        const QByteArray drawn = fresh.png(mapType, z, spot.x, spot.y);
        // Bytes that do not decode give a null image of size 0 by 0, so equal but broken answers
        // cannot pass the comparisons below.
        QCOMPARE(QImage::fromData(drawn, "PNG").size(), QSize(256, 256));
        // A second renderer has none of the first one's state, so equal bytes cannot come from
        // something the first one kept.
        QCOMPARE(DevServerTileRenderer(DevServerMapData::demo()).png(mapType, z, spot.x, spot.y), drawn);
        QCOMPARE(DevServerMapServices::tilePng(mapType, z, spot.x, spot.y), drawn);
    }

    void streetsWidenAsTheZoomGrows()
    {
        // Shennan Avenue runs east-west through this point: its fill is counted down the column.
        int previous = 0;
        // Since the previous width starts at 0, z13 must already show some of the fill, and each
        // zoom after it must show strictly more.
        for (int z = 13; z <= 18; ++z) {
            QPoint at;
            const QImage tile = tileAt(kAMap, 22.5420, 114.0590, z, &at);
            int width = 0;
            // The window is clamped to the tile and holds at most 120 rows, so a fill that outgrew
            // it would stop counting as wider.
            for (int y = qMax(0, at.y() - 60); y < qMin(256, at.y() + 60); ++y)
                width += near(tile.pixel(at.x(), y), QColor(0xff, 0xe3, 0x9a), 8) ? 1 : 0;
            QVERIFY2(width > previous, qPrintable(QStringLiteral("z%1: %2 pixels, z%3: %4").arg(z).arg(width).arg(z - 1).arg(previous)));
            previous = width;
        }
    }

    // The same point is land at z12 and street at z17. The blue of land, 0xee, is 17 away from
    // white's 0xff, beyond the tolerance of 6, so neither can pass for the other.
    void minorStreetsAppearOnlyCloseUp()
    {
        // A point on a residential street, away from the other streets.
        QPoint at;
        const QImage far = tileAt(kAMap, 22.5525, 114.0405, 12, &at);
        QVERIFY2(near(far.pixel(at), QColor(0xf6, 0xf4, 0xee)), qPrintable(QColor(far.pixel(at)).name()));
        const QImage close = tileAt(kAMap, 22.5525, 114.0405, 17, &at);
        QVERIFY(near(close.pixel(at), Qt::white));
    }

    void placesAndStreetsAreNamed()
    {
        // The civic centre's dot with its name to the right, in the palette's dark ink.
        QPoint at;
        const QImage tile = tileAt(kAMap, 22.5431, 114.0579, 16, &at);
        int ink = 0;
        // Starting 8 pixels to the right keeps clear of the dot. The point is at pixel 155 across,
        // so columns 163 to 214 are searched.
        for (int x = at.x() + 8; x < qMin(256, at.x() + 60); ++x)
            for (int y = qMax(0, at.y() - 7); y < qMin(256, at.y() + 7); ++y)
                ink += qGray(tile.pixel(x, y)) < 130 ? 1 : 0;
        QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
        // An empty stretch of land far from the map has no ink at all.
        const QImage empty = tileAt(kAMap, 40.0, -100.0, 16);
        // Every fourth pixel both ways makes 64 by 64 samples, each of them exactly the land
        // colour.
        for (int y = 0; y < 256; y += 4)
            for (int x = 0; x < 256; x += 4)
                QVERIFY(near(empty.pixel(x, y), QColor(0xf6, 0xf4, 0xee), 0));
    }

    void aNameAcrossATileEdgeIsTheSameOnBothTiles()
    {
        // Pixels along the shared edge of two neighbouring tiles continue each other: every name
        // and street is placed on the world, not on a tile.
        for (int z : {15, 16, 17}) {
            const Spot spot = spotOf(22.5431, 114.0579, z);
            const QImage left = QImage::fromData(DevServerMapServices::tilePng(kAMap, z, spot.x, spot.y), "PNG");
            const QImage right = QImage::fromData(DevServerMapServices::tilePng(kAMap, z, spot.x + 1, spot.y), "PNG");
            int differing = 0;
            // Column 255 and the next tile's column 0 are neighbours, not the same pixel, so an
            // outline or a slanting street may change between them. Hence the wide tolerance of 40
            // and up to 7 rows of 256 allowed to differ.
            for (int y = 0; y < 256; ++y)
                differing += near(left.pixel(255, y), QColor(right.pixel(0, y)), 40) ? 0 : 1;
            QVERIFY2(differing < 8, qPrintable(QStringLiteral("z%1: %2 rows differ").arg(z).arg(differing)));
        }
    }

    // Just one pixel is compared per row, so each point must lie clear of any street or name drawn
    // over its area.
    void areasAndPalettes_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<int>("z");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("AMap land") << kAMap << 15 << 60.0 << -150.0 << QColor(0xf6, 0xf4, 0xee);
        QTest::newRow("Google land") << kGoogle << 15 << 60.0 << -150.0 << QColor(0xf1, 0xf3, 0xf4);
        QTest::newRow("AMap park: Lianhuashan") << kAMap << 15 << 22.5560 << 114.0560 << QColor(0xd3, 0xed, 0xc5);
        QTest::newRow("Google park: Lianhuashan") << kGoogle << 15 << 22.5560 << 114.0560 << QColor(0xce, 0xea, 0xd6);
        QTest::newRow("AMap water: Shenzhen Bay") << kAMap << 12 << 22.47 << 113.92 << QColor(0xa8, 0xd4, 0xf2);
        QTest::newRow("Google water: the river") << kGoogle << 16 << 22.5168 << 114.0640 << QColor(0xaa, 0xd3, 0xf3);
    }

    void areasAndPalettes()
    {
        QFETCH(int, mapType);
        QFETCH(int, z);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QColor, colour);
        QPoint at;
        const QImage tile = tileAt(mapType, lat, lon, z, &at);
        QVERIFY2(near(tile.pixel(at), colour), qPrintable(QColor(tile.pixel(at)).name()));
    }

    void theDemoMapHoldsTheGazetteerAndItsDrawing()
    {
        const DevServerMapData &map = DevServerMapData::demo();
        // The order of the places counts here: the civic centre has to stay first.
        QCOMPARE(map.places.first().name, QStringLiteral("深圳市民中心"));
        QVERIFY(map.streets.size() >= 20);
        QVERIFY(std::any_of(map.areas.cbegin(), map.areas.cend(),
                            [](const auto &area) { return area.kind == DevServerMapData::AreaKind::Water; }));
        QVERIFY(!map.rivers.isEmpty());
    }

    // Each row gives the number of streets, areas and rivers that should remain after parsing.
    void entriesThatCannotBeDrawnAreLeftOut_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("streets");
        QTest::addColumn<int>("areas");
        QTest::addColumn<int>("rivers");
        QTest::newRow("a street and an area")
            << QByteArray(R"({"streets":[{"class":"primary","points":[[22.5,114],[22.6,114]]}],
                              "areas":[{"kind":"park","points":[[22.5,114],[22.6,114],[22.6,114.1]]}]})")
            << 1 << 1 << 0;
        QTest::newRow("an unknown street class") << QByteArray(R"({"streets":[{"class":"motorway","points":[[1,2],[3,4]]}]})")
                                                 << 0 << 0 << 0;
        QTest::newRow("a street of one point") << QByteArray(R"({"streets":[{"class":"tertiary","points":[[1,2]]}]})") << 0
                                               << 0 << 0;
        // Only [5,6] of the four entries is a pair of numbers, and one point is too few for a
        // line.
        QTest::newRow("points that are not pairs of numbers")
            << QByteArray(R"({"streets":[{"class":"tertiary","points":[[1,"2"],[3],{"a":1},[5,6]]}]})") << 0 << 0 << 0;
        // Two points make a street but enclose no area.
        QTest::newRow("an area of two points") << QByteArray(R"({"areas":[{"kind":"water","points":[[1,2],[3,4]]}]})") << 0
                                               << 0 << 0;
        QTest::newRow("an unknown area kind")
            << QByteArray(R"({"areas":[{"kind":"lava","points":[[1,2],[3,4],[5,6]]}]})") << 0 << 0 << 0;
        // A negative width does not cost the river its place: it is kept, and the test below
        // expects its width to be at least 1.
        QTest::newRow("a river") << QByteArray(R"({"rivers":[{"name":"x","widthMetres":-5,"points":[[1,2],[3,4]]}]})") << 0
                                 << 0 << 1;
        // Text that breaks off gives an empty map, not a failure.
        QTest::newRow("not JSON") << QByteArray("{\"streets\":[") << 0 << 0 << 0;
    }

    void entriesThatCannotBeDrawnAreLeftOut()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, streets);
        QFETCH(int, areas);
        QFETCH(int, rivers);
        const DevServerMapData map = DevServerMapData::fromJson(json);
        QCOMPARE(map.streets.size(), streets);
        QCOMPARE(map.areas.size(), areas);
        QCOMPARE(map.rivers.size(), rivers);
        for (const auto &river : map.rivers)
            QVERIFY(river.widthMetres >= 1);
        // Whatever the file held, a tile of it is drawn.
        DevServerTileRenderer renderer(map);
        // Only the size is checked, so this holds for the empty maps as well.
        QCOMPARE(renderer.render(kAMap, 8, 213, 113).size(), QSize(256, 256));
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output is included after it,
// where the full definition is known.
QZ_TEST_REGISTER(TstMapTiles)
#include "tst_maptiles.moc"
