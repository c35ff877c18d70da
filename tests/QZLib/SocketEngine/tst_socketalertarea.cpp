/*
 * Checks the alert-area commands without a server: outgoing text is collected in the capture's
 * sent list, and hand-written replies and pushes are passed straight to the parsers. Messages are
 * fields joined by '&', with the command word first and, where there is one, a JSON payload last.
 * Results are read back from the posted notifications, device updates and alerts, and from the
 * area cache in QZ_GlobalData, which is looked up by wearer id. The capture is started and a watch
 * bound before each test, so the rows of a data-driven test do not share posted results.
 */
#include "PeoplePlacesCapture.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_Reachability.h"
#include "QZ_SocketAlertArea.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketPlaceRequests.h"

namespace {
// Holds three points, not four; requests() expects exactly three coordinates back.
const QString kSquare = QStringLiteral("[[22.5,113.9],[22.5,114.0],[22.6,114.0]]");

// Builds the JSON payload of a fence. The id is inserted without quotes and so reads as a number,
// and the name contains '&', the field separator, so a parser that split the payload there would
// break it. All geometries are identical: fenceObject("12", 2) gives area 12 with the same polygon
// twice.
QString fenceObject(const QString &id, int geometries = 1)
{
    QStringList list;
    for (int i = 0; i < geometries; ++i)
        list << "{\"coordinates\":" + kSquare + ",\"shape\":\"PG\"}";
    return "{\"id\":" + id + ",\"name\":\"school & park\",\"enabled\":true,\"geometries\":[" + list.join(',') + "]}";
}
} // namespace

class TstSocketAlertArea : public QObject {
    Q_OBJECT
    PeoplePlacesCapture capture;

private slots:
    void init()
    {
        capture.start();
        // Area 30 is listed in the bound device record, which lets the second row of
        // pushedFence_data() find its watch without an earlier query.
        PeoplePlacesCapture::bindTom({{"areas", QVariantList{QVariantMap{{"id", 30}}}}});
    }
    void cleanup() { capture.stop(); }

    void requests()
    {
        QCOMPARE(QZ_SocketAlertArea::packageQueryAlertArea({{"para", QVariantMap{{"areaID", 12}}}}),
                 QString("G_ALERT_AREA&20160229083000000&12"));
        const QString created = QZ_SocketAlertArea::packageCreateAlertArea(
            {{"id", 8052}, {"para", QVariantMap{{"wearID", 7}, {"cors", QZ_SocketCommandSupport::decodeJson(kSquare)}}}});
        QVERIFY(created.startsWith("C_ALERT_AREA&20160229083000000&"));
        // section('&', 2) returns everything from the third field to the end, so any '&' inside
        // the JSON would stay in the definition.
        const QVariantMap definition = QZ_SocketCommandSupport::decodeJson(created.section('&', 2)).toMap();
        // The request gave neither name nor type: the name is left out altogether, while the type
        // is filled in as "0". The wearID of the request goes out as wearerId.
        QVERIFY(!definition.contains("name"));
        QCOMPARE(definition.value("type").toString(), QString("0"));
        QCOMPARE(definition.value("wearerId").toInt(), 7);
        const QVariantList geometries = definition.value("geometries").toList();
        QCOMPARE(geometries.size(), 1);
        QCOMPARE(geometries.first().toMap().value("shape").toString(), QString("PG"));
        QCOMPARE(geometries.first().toMap().value("coordinates").toList().size(), 3);

        // An invalid area id makes the call return false, and nothing may be sent.
        QVERIFY(!QZ_SocketAlertArea::packageEnableAlertAreaWithAreaIdWithWearId(true, QVariant(), 7));
        QVERIFY(capture.sent.isEmpty());
        // The area id is normalised before sending: "0012" goes out as "12", still as a string.
        QVERIFY(QZ_SocketAlertArea::packageEnableAlertAreaWithAreaIdWithWearId(true, "0012", 7));
        QCOMPARE(capture.sent.last(), QString("ENABLE_ALERT_AREA&20160229083000000&{\"enable\":true,\"id\":\"12\",\"wearerId\":\"7\"}"));
    }

    // The reply names the area but not the wearer, so the query has to store the link from area 12
    // to wearer 7 for the parser to file the fence. Each geometry becomes a cache entry of its
    // own: two identical polygons give two equal entries, both with areaID 12.
    void queryRemembersTheWearerOfTheArea()
    {
        QZ_SocketAlertArea::socketCall_getAreaAlertWithWearID(12, 7);
        QCOMPARE(capture.sent, QStringList{"G_ALERT_AREA&20160229083000000&12"});
        QZ_SocketAlertArea::parseQueryAlertArea("R_G_ALERT_AREA&0&20160229083000000&" + fenceObject("12", 2));
        const QVariantList cached = QZ_GlobalData::shareQZData()->getOneDeviceAlertData(7);
        QCOMPARE(cached.size(), 2);
        QCOMPARE(cached.at(0), cached.at(1));
        QCOMPARE(cached.first().toMap().value("name").toString(), QString("school & park"));
        QCOMPARE(cached.first().toMap().value("areaID").toInt(), 12);
        QCOMPARE(capture.posted.first().value("id").toInt(), 8055);
        QCOMPARE(capture.posted.first().value("para").toMap().value("alertAreas").toList().size(), 2);
    }

    void queryWithTheNetworkDownSendsNothingButRemembersTheWearer()
    {
        QZ_Reachability::shared()->setForcedReachable(false);
        QZ_SocketAlertArea::socketCall_getAreaAlertWithWearID(12, 7);
        QVERIFY(capture.sent.isEmpty());
        const auto toasts = QZTestWorld::notifier().shownOfKind("toast");
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().text, QStringLiteral("网络连接不可用,请检查设置"));
        QZ_Reachability::shared()->setForcedReachable(true);
        QZ_SocketAlertArea::parseQueryAlertArea("R_G_ALERT_AREA&0&20160229083000000&" + fenceObject("12", 1));
        // The bound record lists area 30, not 12, so the entry can land under wearer 7 only
        // because the unsent query still stored the link.
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceAlertData(7).size(), 1);
    }

    void pushedFence_data()
    {
        QTest::addColumn<QString>("areaId");
        QTest::addColumn<bool>("askedBefore");
        QTest::addColumn<QString>("imei"); // empty: left out of the cache
        QTest::newRow("area asked for wearer 7") << "12" << true << "863000000000007";
        QTest::newRow("area never asked, listed in the device record") << "30" << false << "863000000000007";
        QTest::newRow("area nobody knows") << "99" << false << "";
    }

    // A pushed fence finds its wearer through a link stored earlier or through the areas in the
    // device record. An area that matches neither is still posted and still announces a settings
    // change, but with an empty IMEI and without a cache entry.
    void pushedFence()
    {
        QFETCH(QString, areaId);
        QFETCH(bool, askedBefore);
        QFETCH(QString, imei);
        if (askedBefore)
            QZ_GlobalData::shareQZData()->saveWithWearIDWithAreaID(7, areaId.toInt());
        QZ_SocketAlertArea::parseNewEffenceInfo("P_ALERT&x&" + fenceObject(areaId));
        QCOMPARE(capture.posted.size(), 1);
        QCOMPARE(capture.posted.first().value("cmd").toString(), QString("P_ALERT"));
        QCOMPARE(capture.posted.first().value("id").toInt(), 8055);
        QCOMPARE(capture.deviceUpdates, (QList<QZ_DeviceChanged>{{QZ_DeviceChanged::What::Settings, imei, {}}}));
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceAlertData(7).size(), imei.isEmpty() ? 0 : 1);
        // Guards against an unmatched fence being filed under an empty key.
        QVERIFY(QZ_GlobalData::shareQZData()->getOneDeviceAlertData(QString()).isEmpty());
    }

    // The field after the word is the status: "0" is success, and the "1" reply carries a message
    // that is both posted and shown. A create reply may come without a payload; when it has one,
    // its id is posted as areaID, here 44.
    void changeReplies()
    {
        QZ_SocketAlertArea::parseCreateAlertArea("R_C_ALERT_AREA&0&1");
        QZ_SocketAlertArea::parseUpdateAlertArea("R_U_ALERT_AREA&1&1&not yours");
        QZ_SocketAlertArea::parseCreateAlertArea("R_C_ALERT_AREA&0&1&{\"id\":44}");
        QCOMPARE(capture.posted.at(0), (QVariantMap{{"cmd", "R_C_ALERT_AREA"}, {"id", 8052}, {"para", QVariantMap{{"status", "0"}}}}));
        QCOMPARE(capture.posted.at(1),
                 (QVariantMap{{"cmd", "R_U_ALERT_AREA"}, {"id", 8053}, {"para", QVariantMap{{"status", "1"}, {"msg", "not yours"}}}}));
        QCOMPARE(capture.posted.at(2).value("para").toMap().value("areaID").toInt(), 44);
        QCOMPARE(capture.alerts(), QStringList{"not yours"});
        // This parser returns its result instead of posting it, so the number of notifications
        // stays at 3.
        const QVariantMap enabled = QZ_SocketAlertArea::paraseEnableAlertArea("R_ENABLE_ALERT_AREA&0&1&ok");
        QCOMPARE(enabled.value("id").toInt(), 8105);
        QCOMPARE(capture.posted.size(), 3);
    }

    void theFenceSwitchOfAWatchIsSent()
    {
        QZ_SocketPlaceRequests::install();
        QZ_GlobalData::shareQZData()->updateOneDeviceInfoWithImei(
            {{"wearID", 8}, {"imei", "863000000000008"}, {"wearName", "Ann"}, {"areas", QVariantList{QVariantMap{{"id", 55}}}}},
            "863000000000008");
        QZ_GlobalData::shareQZData()->updateOneDeviceAlertDataWithAlertArr(8, {QVariantMap{{"areaID", 55}, {"cors", QVariantList{}}}});
        // Drops anything the set-up calls may have sent, so the comparison sees only what the
        // switch itself triggers.
        capture.sent.clear();
        // The call names only the IMEI; the wearer id 8 and area id 55 in the command come from
        // the records stored above.
        QZ_GlobalData::shareQZData()->setCurDeviceAlertSwithWithImeiWithStatu("863000000000008", true);
        QCOMPARE(capture.sent, QStringList{"ENABLE_ALERT_AREA&20160229083000000&{\"enable\":true,\"id\":\"55\",\"wearerId\":\"8\"}"});
    }

    void fenceAlarm_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QStringList>("alerts");
        // A readable time is reformatted, 20160102030405 to 2016-01-02 03:04:05, and the wearer's
        // name is put in quotes before the content. For an unbound watch the name is omitted, and
        // an unreadable time such as "soon" is shown as it came.
        QTest::newRow("alarm of Tom")
            << "{\"imei\":\"863000000000007\",\"occurrenceTime\":\"20160102030405\",\"content\":\"left school\"}"
            << QStringList{"2016-01-02 03:04:05\r\n\"Tom\"left school"};
        QTest::newRow("watch not bound, time unreadable")
            << "{\"imei\":\"1\",\"occurrenceTime\":\"soon\",\"content\":\"left\"}" << QStringList{"soon\r\nleft"};
        QTest::newRow("an array") << "[1]" << QStringList{};
        QTest::newRow("an empty object") << "{}" << QStringList{};
    }

    // An alarm is only shown to the user and never posted. A payload that is an array or an empty
    // object shows nothing at all.
    void fenceAlarm()
    {
        QFETCH(QString, object);
        QFETCH(QStringList, alerts);
        QZ_SocketAlertArea::parseOutEffenceAlert("P_ALERT_MSG&x&" + object);
        QCOMPARE(capture.alerts(), alerts);
        QVERIFY(capture.posted.isEmpty());
    }
};

QZ_TEST_REGISTER(TstSocketAlertArea)
#include "tst_socketalertarea.moc"
