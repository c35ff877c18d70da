/*
 * Checks that a fence prepared as a QZ_GeoArea gives the same answer as QZ_AlertEnigne's test on
 * the raw record, point by point. The helpers build outlines in the record's format and choose
 * probe points near vertices, edges and corners, where two polygon tests most easily differ.
 * Further tests cover circles, with their limits and invalid coordinates, and check that the areas
 * QZ_GlobalData hands out follow each change to the stored records.
 */
#include "QZTest.h"
#include "QZ_AlertEnigne.h"
#include "QZ_GeoArea.h"
#include "QZ_GlobalData.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Builds the nested list form that a record keeps under "cors". Each pair is wrapped in a QVariant
// first, because streaming a QVariantList into another one would append its two numbers instead of
// one point.
QVariantList cors(const QList<QPointF> &points)
{
    QVariantList list;
    for (const QPointF &p : points)
        list << QVariant(QVariantList{p.x(), p.y()});
    return list;
}

// Every other vertex drawn in, so the outline is concave at half its vertices.
QVariantList star(int vertices, double lat, double lon, double radius)
{
    // Odd vertices sit at 0.6 of the radius, so the count must be even for long and short to keep
    // alternating where the outline closes.
    QList<QPointF> points;
    for (int i = 0; i < vertices; ++i) {
        const double angle = 2 * M_PI * i / vertices;
        const double r = radius * (i % 2 ? 0.6 : 1.0);
        points << QPointF(lat + r * std::cos(angle), lon + r * std::sin(angle));
    }
    return cors(points);
}

// Teeth whose edges each run across nearly the whole height of the fence.
QVariantList comb(int teeth)
{
    // Each tooth adds a tip at height 10 and a gap at 0.1, so comb(20) has 1 + 2 * 20 + 1 = 42
    // points.
    QList<QPointF> points{{0, 0}};
    for (int k = 0; k < teeth; ++k)
        points << QPointF(k, 10) << QPointF(k + 0.5, 0.1);
    points << QPointF(teeth, 0);
    return cors(points);
}

// Where the two tests are most likely to part: random places in and around the box, every vertex,
// points along every edge, the box's corners and sides, and rays through vertices.
QList<QPointF> probes(const QList<QPointF> &points)
{
    // The origin and a point that is not a number are tried on each fence, even on one without
    // points, which has no box to place others in.
    QList<QPointF> out{{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    if (points.isEmpty())
        return out;
    const QRectF box = QZ_AlertEnigne::getMaxRect(points);
    // The added 1e-9 keeps a margin around a box that has no width or height.
    const double marginX = box.width() * 0.1 + 1e-9, marginY = box.height() * 0.1 + 1e-9;
    // A fixed seed gives the same probes on each run, so a reported difference can be reproduced.
    QRandomGenerator rng(7);
    for (int i = 0; i < 400; ++i)
        out << QPointF(box.left() - marginX + rng.generateDouble() * (box.width() + 2 * marginX),
                       box.top() - marginY + rng.generateDouble() * (box.height() + 2 * marginY));
    for (qsizetype i = 0; i < points.size(); ++i) {
        // The remainder joins the last vertex back to the first, so the closing edge is probed
        // like the others.
        const QPointF from = points.at(i), to = points.at((i + 1) % points.size());
        out << from << (from + to) / 2 << from + (to - from) / 4;
        // Taking y unchanged from the vertex makes the two values exactly equal, a case random
        // points would hardly ever hit.
        out << QPointF(box.left() + rng.generateDouble() * box.width(), from.y()); // a ray through the vertex
    }
    const double right = box.left() + box.width(), bottom = box.top() + box.height();
    out << box.topLeft() << QPointF(right, box.top()) << QPointF(box.left(), bottom) << QPointF(right, bottom)
        << QPointF(box.center().x(), box.top()) << QPointF(box.center().x(), bottom)
        << QPointF(box.left(), box.center().y()) << QPointF(right, box.center().y());
    return out;
}
} // namespace

class TstFenceJudgement : public QObject {
    Q_OBJECT
private slots:
    void preparedFenceAnswersAsTheRecord_data()
    {
        QTest::addColumn<QVariantList>("fence");
        QTest::addColumn<QString>("answers"); // what the probes must include: "both", "outside only" or "any"
        QTest::newRow("square") << cors({{0, 0}, {0, 10}, {10, 10}, {10, 0}}) << QString("both");
        QTest::newRow("triangle") << cors({{0, 0}, {3, 9}, {7, 2}}) << QString("both");
        QTest::newRow("concave notch")
            << cors({{0, 0}, {0, 10}, {10, 10}, {10, 6}, {4, 5}, {10, 4}, {10, 0}}) << QString("both");
        QTest::newRow("self-crossing bow tie") << cors({{0, 0}, {10, 10}, {10, 0}, {0, 10}}) << QString("both");
        QTest::newRow("L shape, level and upright edges")
            << cors({{0, 0}, {0, 6}, {3, 6}, {3, 3}, {6, 3}, {6, 0}}) << QString("both");
        // Equal neighbours form edges of zero length, which must neither count as a crossing nor
        // lead to a division by zero that changes the answer.
        QTest::newRow("repeated vertices") << cors({{0, 0}, {0, 0}, {0, 5}, {5, 5}, {5, 5}, {5, 0}}) << QString("both");
        QTest::newRow("star of 50, banded") << star(50, 22.54, 113.94, 0.002) << QString("both");
        QTest::newRow("star of 500, banded") << star(500, 22.54, 113.94, 0.002) << QString("both");
        QTest::newRow("comb of long edges") << comb(20) << QString("both");
        QTest::newRow("a metre across") << cors({{22.54312, 113.94123}, {22.54312, 113.94124}, {22.54313, 113.94124},
                                                 {22.54313, 113.94123}})
                                        << QString("both");
        QTest::newRow("across the equator and the meridian") << star(12, 0, 0, 1) << QString("both");
        // Both tests get the same raw list and so must agree on which entries to skip. Expecting
        // "both" also demands that the usable points still enclose an area.
        QTest::newRow("numeric texts, junk, three-element points")
            << QVariantList{QVariantList{"0", "0"}, "junk", QVariantList{}, QVariantList{0, 99, 10},
                            QVariantList{"nan", 3}, QVariantList{10, 99, 10}, QVariantList{10, 0}}
            << QString("both");
        // The probes include both ends and points on the line between them, and even these must
        // count as outside.
        QTest::newRow("two points") << cors({{0, 0}, {10, 10}}) << QString("outside only");
        QTest::newRow("no points") << QVariantList{} << QString("outside only");
        // The plane test counts both edges at a vertex its ray passes through: a ray through the bend
        // of a line of three points crosses three edges.
        QTest::newRow("three in a line") << cors({{0, 0}, {5, 5}, {10, 10}}) << QString("any");
    }
    void preparedFenceAnswersAsTheRecord()
    {
        QFETCH(QVariantList, fence);
        QFETCH(QString, answers);
        const QZ_GeoArea prepared = QZ_GeoArea::fromFenceRecord({{"cors", fence}});
        // Counted so that agreement alone is not enough: two tests that both said "outside"
        // everywhere would otherwise pass.
        int inside = 0, outside = 0;
        for (const QPointF &p : probes(QZ_GeoArea::fencePoints(fence))) {
            const bool recordSays = QZ_AlertEnigne::isPointInPolygonPositions(p, fence) == 1;
            // On a mismatch the coordinates are printed with 17 significant digits, enough to
            // restore the exact double.
            if (prepared.contains(p) != recordSays)
                QFAIL(qPrintable(QString("they part at (%1, %2): the record says %3")
                                     .arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17).arg(recordSays)));
            ++(recordSays ? inside : outside);
        }
        if (answers == "both")
            QVERIFY(inside > 0 && outside > 0);
        else if (answers == "outside only")
            QCOMPARE(inside, 0);
    }

    void circleHoldsWhatLiesWithinItsRadius_data()
    {
        const QPointF school(22.54, 113.94);
        const QPointF away(22.541, 113.9405);
        // Measured with the class's own function, so the row for the exact radius compares equal
        // values and shows that the limit itself is inside.
        const double distance = QZ_GeoArea::distanceMeters(away, school);
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<bool>("inside");
        QTest::newRow("the centre") << school << 100.0 << school << true;
        QTest::newRow("exactly the radius away") << school << distance << away << true;
        // The radius is shortened by one part in 1e9 while the position stays, which for roughly
        // 122 m is about a tenth of a micrometre.
        QTest::newRow("a hair beyond the radius") << school << distance * (1 - 1e-9) << away << false;
        // A radius of 1e9 m is larger than any distance on Earth, so only a check of the
        // coordinates can turn these positions down.
        QTest::newRow("no such latitude") << school << 1e9 << QPointF(91, 113.94) << false;
        QTest::newRow("centre at no such longitude") << QPointF(22.54, 181) << 1e9 << school << false;
        QTest::newRow("not a number") << school << 1e9 << QPointF(std::nan(""), 113.94) << false;
        // The longitudes differ by 359.999 as plain numbers but by only 0.001 degrees around the
        // globe, so a plain subtraction would put the point outside.
        QTest::newRow("across the date line")
            << QPointF(0, 179.9995) << 200.0 << QPointF(0, -179.9995) << true; // about 111 m apart
    }
    void circleHoldsWhatLiesWithinItsRadius()
    {
        QFETCH(QPointF, centre);
        QFETCH(double, radius);
        QFETCH(QPointF, position);
        QFETCH(bool, inside);
        QCOMPARE(QZ_GeoArea::circle(centre, radius).contains(position), inside);
    }

    void preparedFencesFollowTheStoredRecords()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        const QPointF inFirst(5, 5), inSecond(25, 25);
        // holds asks for the areas again on each call, so each check below sees the state after
        // the latest change and not an earlier copy.
        const auto holds = [data](const QPointF &p) {
            const QList<QZ_GeoArea> areas = data->getOneDeviceAlertAreas(7);
            return std::any_of(areas.begin(), areas.end(), [&p](const QZ_GeoArea &a) { return a.contains(p); });
        };
        const QVariantMap first{{"wearID", 7}, {"cors", cors({{0, 0}, {0, 10}, {10, 10}, {10, 0}})}};
        const QVariantMap second{{"wearID", 7}, {"cors", cors({{20, 20}, {20, 30}, {30, 30}, {30, 20}})}};
        data->updateOneDeviceAlertDataWithAlertArr(7, {first});
        QVERIFY(holds(inFirst));
        QVERIFY(!holds(inSecond));
        // No device number is passed here, so the wearID inside the record is what ties the fence
        // to device 7. The first fence must vanish, as this call replaces the stored records and
        // does not add to them.
        data->saveAllDeviceAlertData({second});
        QVERIFY(!holds(inFirst));
        QVERIFY(holds(inSecond));
        // The third way of changing the records; the prepared areas have to go with them, or a
        // deleted fence would still be judged.
        data->deleteOneDeviceAlertData(7);
        QVERIFY(data->getOneDeviceAlertAreas(7).isEmpty());
    }
};

QZ_TEST_REGISTER(TstFenceJudgement)
#include "tst_fencejudgement.moc"
