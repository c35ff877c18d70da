#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_FenceMap.h"
#include "QZ_MapView.h"
#include "QZ_SystemConfig.h"

#include <algorithm>
#include <memory>

using Corners = QList<QGeoCoordinate>;
Q_DECLARE_METATYPE(Corners)

// The fence map fitting its view: to fence and watch on both map types, to the fence alone for a
// watch without a position, and never out to a fence point at 0, 0.
class TstFenceMap : public QObject {
    Q_OBJECT

    std::unique_ptr<QZ_MapView> mMap;

    static QVariantMap fenceOf(const Corners &corners)
    {
        QVariantList cors;
        for (const QGeoCoordinate &corner : corners)
            cors << QVariant(QVariantList{corner.latitude(), corner.longitude()});
        return {{"areaID", 301}, {"name", "学校"}, {"cors", cors}};
    }

private slots:
    void init() { QZTestWorld::reset(); }
    void cleanup() { mMap.reset(); }

    void fitsFenceAndWatch_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<Corners>("fence");
        QTest::addColumn<QGeoCoordinate>("watch");
        const Corners school{{22.5445, 114.0565}, {22.5445, 114.0600}, {22.5415, 114.0600}, {22.5415, 114.0565}};
        const QGeoCoordinate beside(22.5460, 114.0540);
        for (const int mapType : {QZ_SystemConfig::kMapTypeAMap, QZ_SystemConfig::kMapTypeGoogle}) {
            const QByteArray map = mapType == QZ_SystemConfig::kMapTypeAMap ? "AMap: " : "Google: ";
            QTest::newRow(map + "fence and the watch beside it") << mapType << school << beside;
            QTest::newRow(map + "no watch position: the fence alone") << mapType << school << QGeoCoordinate(0, 0);
            QTest::newRow(map + "a point at 0, 0 stays out") << mapType << (Corners(school) << QGeoCoordinate(0, 0)) << beside;
        }
    }
    void fitsFenceAndWatch()
    {
        QFETCH(int, mapType);
        QFETCH(Corners, fence);
        QFETCH(QGeoCoordinate, watch);
        mMap = std::make_unique<QZ_MapView>(mapType);
        mMap->resize(375, 603);
        QZ_FenceMap fenceMap(mMap.get(), QStringLiteral("860000000000011"));
        QVERIFY(fenceMap.fitRegion(fenceOf(fence), watch));
        QVERIFY(fenceMap.isRegioned());
        const QRectF view = QRectF(mMap->rect()).adjusted(-1, -1, 1, 1);
        QList<QGeoCoordinate> shown;
        for (const QGeoCoordinate &corner : fence)
            if (corner != QGeoCoordinate(0, 0))
                shown << corner;
        if (watch != QGeoCoordinate(0, 0))
            shown << watch;
        // The view is fitted on the next turn of the event loop.
        QTRY_VERIFY(std::all_of(shown.cbegin(), shown.cend(),
                                [&](const QGeoCoordinate &c) { return view.contains(mMap->pointForCoordinate(c)); }));
        QVERIFY(mMap->camera().zoom > 14); // a street's view, not the world's
    }

    // The watch in the middle of its fence: the fence's edges stay a margin inside the view, and
    // clear of the bar covering the view's bottom, on either map.
    void theFenceStandsClearOfTheEdgesAndTheBar_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<int>("covered");
        QTest::newRow("AMap, bar over the bottom") << int(QZ_SystemConfig::kMapTypeAMap) << 141;
        QTest::newRow("Google, nothing covered") << int(QZ_SystemConfig::kMapTypeGoogle) << 0;
    }
    void theFenceStandsClearOfTheEdgesAndTheBar()
    {
        QFETCH(int, mapType);
        QFETCH(int, covered);
        mMap = std::make_unique<QZ_MapView>(mapType);
        mMap->resize(375, 603);
        QZ_FenceMap fenceMap(mMap.get(), QStringLiteral("860000000000011"));
        fenceMap.setCoveredBottom(covered);
        const Corners school{{22.5445, 114.0565}, {22.5445, 114.0600}, {22.5415, 114.0600}, {22.5415, 114.0565}};
        QVERIFY(fenceMap.fitRegion(fenceOf(school), QGeoCoordinate(22.5430, 114.05825)));
        const QRectF free = QRectF(mMap->rect()).adjusted(QZ_FenceMap::kFitPadding - 1, QZ_FenceMap::kFitPadding - 1,
                                                          1 - QZ_FenceMap::kFitPadding, 1 - QZ_FenceMap::kFitPadding - covered);
        QTRY_VERIFY(std::all_of(school.cbegin(), school.cend(),
                                [&](const QGeoCoordinate &c) { return free.contains(mMap->pointForCoordinate(c)); }));
        // Fitted, not lost in a wide view: the fence spans most of the free part on one axis.
        const QPointF northWest = mMap->pointForCoordinate(school.at(0));
        const QPointF southEast = mMap->pointForCoordinate(school.at(2));
        QVERIFY(southEast.x() - northWest.x() > 0.9 * free.width() || southEast.y() - northWest.y() > 0.9 * free.height());
    }

    void aFenceWithoutPointsIsNotFitted()
    {
        mMap = std::make_unique<QZ_MapView>(QZ_SystemConfig::kMapTypeAMap);
        QZ_FenceMap fenceMap(mMap.get(), QStringLiteral("860000000000011"));
        QVERIFY(!fenceMap.fitRegion(fenceOf({}), QGeoCoordinate(22.5, 114.0)));
        fenceMap.showFence(fenceOf({}));
        QVERIFY(mMap->overlays().isEmpty());
    }
};

QZ_TEST_REGISTER(TstFenceMap)
#include "tst_fencemap.moc"
