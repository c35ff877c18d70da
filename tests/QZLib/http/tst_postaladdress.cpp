/*
 * Feeds QZ_PostalAddress::format a map of named address parts and compares the text it returns.
 * The data function pairs each map with its expected text, and the test function runs once for
 * each pair.
 */
#include "QZTest.h"
#include "QZ_PostalAddress.h"

// An address as every position screen writes it, from a geocoder's parts.
class TstPostalAddress : public QObject {
    Q_OBJECT
private slots:
    void writtenAsTheCountryWritesIt_data()
    {
        QTest::addColumn<QVariantMap>("parts");
        QTest::addColumn<QString>("written");
        // State and country stand in this map but in none of the expected texts, so the rows also
        // check that both are left out.
        const QVariantMap shenzhen{{"city_district", "福田区"}, {"city", "深圳市"}, {"state", "广东省"},
                                   {"country", "中国"}, {"country_code", "cn"}, {"road", "福中三路"}};
        QTest::newRow("Chinese, largest part first, run together") << shenzhen << "深圳市福田区福中三路";
        // A copy: changing it leaves shenzhen as it was for the rows below.
        QVariantMap numbered = shenzhen;
        numbered.insert("house_number", "8号");
        QTest::newRow("Chinese with a house number") << numbered << "深圳市福田区福中三路8号";
        QVariantMap noRoad = shenzhen;
        noRoad.remove("road");
        QTest::newRow("Chinese district without a road") << noRoad << "深圳市福田区";
        QTest::newRow("English, smallest part first")
            << QVariantMap{{"house_number", "10"}, {"road", "Downing Street"}, {"suburb", "Westminster"},
                           {"city", "London"}, {"country", "United Kingdom"}}
            << "10 Downing Street, Westminster, London";
        QTest::newRow("town in place of a city") << QVariantMap{{"road", "High Street"}, {"town", "Oxford"}}
                                                 << "High Street, Oxford";
        // A country by itself gives nothing to write, so format returns its second argument.
        QTest::newRow("no parts: the geocoder's own text") << QVariantMap{{"country", "中国"}} << "fallback";
    }
    void writtenAsTheCountryWritesIt()
    {
        QFETCH(QVariantMap, parts);
        QFETCH(QString, written);
        QCOMPARE(QZ_PostalAddress::format(parts, "fallback"), written);
    }
};

QZ_TEST_REGISTER(TstPostalAddress)
#include "tst_postaladdress.moc"
