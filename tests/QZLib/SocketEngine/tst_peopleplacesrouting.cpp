/*
 * Checks the wiring of the command registry without a server. The first tests look up words and
 * request ids in a freshly filled table, which shows only that an entry exists. The last one feeds
 * two ready-made frames straight into an engine and reads the notifications they cause from the
 * capture.
 */
#include "PeoplePlacesCapture.h"
#include "QZTest.h"
#include "QZ_FrameWriter.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"

// Every reply and push word of the people, places, fence, WiFi and track commands reaches its
// parser through the shared registry, and every request id they own reaches its packer.
class TstPeoplePlacesRouting : public QObject {
    Q_OBJECT
    PeoplePlacesCapture capture;
    QZ_SocketCommandTable table;

private slots:
    void init()
    {
        capture.start();
        // The table is a member and outlives a single test row, so it is emptied before being
        // filled again.
        table.clear();
        QZ_SocketCommandRegistry::registerAll(table);
    }
    void cleanup() { capture.stop(); }

    void everyWordHasItsParser_data()
    {
        // The column name must match the variable fetched in everyWordHasItsParser(). Each word is
        // also its row's name, so a failure names the missing one.
        QTest::addColumn<QString>("word");
        for (const char *word :
             {"R_C_WEARER_AVATAR", "R_G_TRACKER_INFO", "R_WEARER_GET_ALL_BINDINGS", "R_WEARER_CHANGE_ADMIN",
              "R_WEARER_ADMIN_DELETE", "R_Q_WISHES", "P_WISHES", "P_TSTP", "R_Q_FN", "P_FN", "R_S_FN", "R_Q_FN_EX",
              "P_FN_EX", "R_S_FN_EX", "R_E_WL", "P_E_WL", "R_MG_CTTS", "R_MS_CTTS", "P_CTTS", "R_MG_ALL_CTTS", "R_Q_FRI",
              "P_FRI", "R_U_FRI", "R_D_FRI", "R_Q_LOC_MARK", "R_D_LOC_MARK", "R_U_LOC_MARK", "R_C_LOC_MARK",
              "R_C_LOCATION_INFO", "R_U_LOCATION_INFO", "R_C_LOCATION_TIMES", "R_U_LOCATION_TIMES", "R_Q_LOCATION_DATA",
              "R_D_LOCATION_INFO", "R_D_LOCATION_TIMES", "R_C_PUSH_MESSAGE_HIS", "P_HS", "R_G_ALERT_AREA",
              "R_C_ALERT_AREA", "R_U_ALERT_AREA", "R_ENABLE_ALERT_AREA", "P_ALERT", "P_ALERT_MSG", "R_G_TRACKER_WIFI",
              "R_U_WIFI_LOCATION", "R_Q_LOCATION"})
            QTest::newRow(word) << QString::fromLatin1(word);
    }

    void everyWordHasItsParser()
    {
        QFETCH(QString, word);
        QVERIFY(table.parser(word));
    }

    void everyRequestIdHasItsPacker()
    {
        for (int id : {8025, 8039, 8041, 8052, 8053, 8055, 8058, 8063})
            QVERIFY2(table.packer(id), qPrintable(QString::number(id)));
        // This id and the avatar word have lookups of their own, apart from the plain packers and
        // text parsers.
        QVERIFY(table.selfSendingPacker(8056));
        QVERIFY(table.binaryParser("R_G_WEARER_AVATAR"));
    }

    void framesReachTheParsersThroughTheEngine()
    {
        // A local engine that is never connected; the frames are handed to it as if they had just
        // been read.
        QZ_SocketEngine engine;
        engine.setCommandTable(&table);
        engine.handleSocketReadData(QZ_FrameWriter::frameForText("P_FN_EX&[{\"imei\":\"863000000000007\",\"fns\":[{\"no\":1}]}]"));
        engine.handleSocketReadData(QZ_FrameWriter::frameForText("R_G_TRACKER_WIFI&W001&1&x"));
        // No wait is needed: both notifications are posted before handleSocketReadData() returns.
        QCOMPARE(capture.posted.size(), 2);
        // The pushed P_FN_EX is posted as R_Q_FN_EX, the word of the query's reply.
        QCOMPARE(capture.posted.at(0).value("cmd").toString(), QString("R_Q_FN_EX"));
        QCOMPARE(capture.posted.at(0).value("id").toInt(), 8043);
        // The second frame has 1 and x after the watch id instead of a WiFi list, and ends as the
        // message that the watch is not online.
        QCOMPARE(capture.posted.at(1).value("para").toMap().value("msg").toString(), QString("该手表不在线"));
    }
};

QZ_TEST_REGISTER(TstPeoplePlacesRouting)
#include "tst_peopleplacesrouting.moc"
