/*
 * Checks three pure functions of the live info bar through tables of input and expected text, one
 * row to a call. formatTime() brings the server's time formats to one form, locTypeImage() picks
 * an icon from the location type and the wt value, and titleLine() joins the wearer's name with
 * the formatted time. No state is shared between the rows.
 */
#include "QZTest.h"
#include "QZ_LocationInfoText.h"

// What the live location info bar writes: the time of the fix in one separated form, whatever
// length the server sent, and the icon of how the watch was located.
class TstLocationInfoText : public QObject {
    Q_OBJECT

private slots:
    void timeIsSeparated_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12 digits get the century") << "261214093005" << "2026-12-14 09:30:05";
        QTest::newRow("14 digits") << "20261214093005" << "2026-12-14 09:30:05";
        QTest::newRow("19 already separated") << "2026-12-14 09:30:05" << "2026-12-14 09:30:05";
        // Text of a length that is not handled is passed through, so odd server data stays
        // visible.
        QTest::newRow("9 characters shown as they are") << "261214093" << "261214093";
        QTest::newRow("empty") << "" << "";
    }
    void timeIsSeparated()
    {
        QFETCH(QString, time);
        QFETCH(QString, shown);
        QCOMPARE(QZ_LocationInfoText::formatTime(time), shown);
    }

    void iconByTypeAndCorrection_data()
    {
        QTest::addColumn<QVariant>("locType");
        QTest::addColumn<QVariant>("wt");
        QTest::addColumn<QString>("icon");
        QTest::newRow("0 GPS") << QVariant(0) << QVariant() << "qzloc_gps.png";
        QTest::newRow("1 base station, as text") << QVariant("1") << QVariant() << "qzloc_lbs.png";
        QTest::newRow("2 WiFi") << QVariant(2) << QVariant(0) << "qzloc_wifi.png";
        QTest::newRow("3 corrected WiFi") << QVariant(3) << QVariant() << "qzloc_wifiCorrection.png";
        // Null, missing and unknown types share the base station icon, unlike the history track,
        // where a missing type counts as 0, GPS.
        QTest::newRow("null type") << QVariant::fromValue(nullptr) << QVariant() << "qzloc_lbs.png";
        QTest::newRow("missing type") << QVariant() << QVariant() << "qzloc_lbs.png";
        QTest::newRow("5 unknown type") << QVariant(5) << QVariant() << "qzloc_lbs.png";
        // A wt of 1 is looked at before the type and wins over it; the WiFi row above shows that a
        // wt of 0 leaves the type's icon.
        QTest::newRow("wt 1 over GPS") << QVariant(0) << QVariant(1) << "qzloc_wifiCorrection.png";
        QTest::newRow("wt 1 as text") << QVariant(2) << QVariant("1") << "qzloc_wifiCorrection.png";
    }
    void iconByTypeAndCorrection()
    {
        QFETCH(QVariant, locType);
        QFETCH(QVariant, wt);
        QFETCH(QString, icon);
        QCOMPARE(QZ_LocationInfoText::locTypeImage(locType, wt), icon);
    }

    void titleLine_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("line");
        QTest::newRow("name and time")
            << QVariantMap{{"wearName", "小明"}, {"time", "20261214093005"}} << "小明  2026-12-14 09:30:05";
        QTest::newRow("last update when no time")
            << QVariantMap{{"wearName", "小明"}, {"lastUpdatedTime", "261214093005"}} << "小明  2026-12-14 09:30:05";
        // Only text counts as a time. The numeric "time" is passed over although its digits would
        // fit, and the line takes lastUpdatedTime.
        QTest::newRow("a number is no time")
            << QVariantMap{{"wearName", "小明"}, {"time", 20261214093005LL}, {"lastUpdatedTime", "20261213000000"}}
            << "小明  2026-12-13 00:00:00";
        // Without a time the two separating spaces are left out as well.
        QTest::newRow("neither: the name alone") << QVariantMap{{"wearName", "小明"}} << "小明";
    }
    void titleLine()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, line);
        QCOMPARE(QZ_LocationInfoText::titleLine(record), line);
    }
};

QZ_TEST_REGISTER(TstLocationInfoText)
#include "tst_locationinfotext.moc"
