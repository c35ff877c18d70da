/*
 * Parses each "loc" text as JSON, wraps it in a watch's map and checks what QZ_WatchLocation::of
 * reads from it: the location type, and the coordinate, which has to come through whatever the
 * type holds.
 */
#include "QZTest.h"
#include "QZ_WatchLocation.h"

#include <QJsonDocument>

// A watch's "loc" as a peer may send it: its location type is a whole number or nothing.
class TstWatchLocation : public QObject {
    Q_OBJECT
private slots:
    void locationTypeOfAnyNumber_data()
    {
        QTest::addColumn<QByteArray>("loc");
        QTest::addColumn<int>("locType");
        QTest::newRow("gps") << QByteArray(R"({"lat":22.5,"lon":114.0,"locType":1})") << 1;
        QTest::newRow("a numeric text") << QByteArray(R"({"lat":22.5,"lon":114.0,"locType":"3"})") << 3;
        // 1e300 is a valid JSON number but far outside int, and C++ leaves the conversion of such
        // a double to int undefined. The expected type is 0, the same as for a missing one.
        QTest::newRow("1e300 is no type") << QByteArray(R"({"lat":22.5,"lon":114.0,"locType":1e300})") << 0;
        QTest::newRow("-1e300 is no type") << QByteArray(R"({"lat":22.5,"lon":114.0,"locType":-1e300})") << 0;
        QTest::newRow("missing") << QByteArray(R"({"lat":22.5,"lon":114.0})") << 0;
    }
    void locationTypeOfAnyNumber()
    {
        QFETCH(QByteArray, loc);
        QFETCH(int, locType);
        const QVariantMap watch{{"loc", QJsonDocument::fromJson(loc).toVariant()}};
        const QZ_WatchLocation location = QZ_WatchLocation::of(watch);
        QCOMPARE(location.locType, locType);
        QCOMPARE(location.coordinate, QGeoCoordinate(22.5, 114.0));
    }
};

QZ_TEST_REGISTER(TstWatchLocation)
#include "tst_watchlocation.moc"
