/*
 * Checks the requests that QZ_SocketBlueBuddy builds and the posts and alerts it makes from
 * replies. PeoplePlacesCapture starts before each test and stops after it, collecting sent
 * payloads, posted records and alerts. The tests call the static methods directly and then compare
 * those lists.
 */
#include "PeoplePlacesCapture.h"
#include "QZTest.h"
#include "QZ_SocketBlueBuddy.h"

class TstSocketBlueBuddy : public QObject {
    Q_OBJECT
    PeoplePlacesCapture capture;

private slots:
    void init() { capture.start(); }
    void cleanup() { capture.stop(); }

    void renameNeedsIdImeiAndName_data()
    {
        QTest::addColumn<QVariantMap>("buddy");
        QTest::addColumn<QString>("sent"); // empty: refused
        QTest::newRow("plain rename")
            << QVariantMap{{"id", 5}, {"imei", "8631"}, {"name", "Ann"}}
            << "U_FRI&8630&{\"friendImei\":\"8631\",\"id\":5,\"imei\":\"8630\",\"name\":\"Ann\"}";
        // Expected JSON has its keys in alphabetical order. The buddy's own imei moves to
        // friendImei, while imei carries the caller's 8630.
        QTest::newRow("pictures kept") << QVariantMap{{"id", 5}, {"imei", "8631"}, {"name", "Ann"}, {"picId", 2}, {"pic", "p"}}
                                       << "U_FRI&8630&{\"friendImei\":\"8631\",\"id\":5,\"imei\":\"8630\",\"name\":\"Ann\",\"pic\":\"p\",\"picId\":2}";
        QTest::newRow("empty name") << QVariantMap{{"id", 5}, {"imei", "8631"}, {"name", ""}} << "";
        // The key is present here but its value is null, so a check for the key alone would let
        // this record through.
        QTest::newRow("null id") << QVariantMap{{"id", QVariant::fromValue(nullptr)}, {"imei", "8631"}, {"name", "Ann"}} << "";
    }

    void renameNeedsIdImeiAndName()
    {
        QFETCH(QVariantMap, buddy);
        QFETCH(QString, sent);
        QCOMPARE(QZ_SocketBlueBuddy::socketUpdateBlueBuddyWithBuddyInfoWithSelfImei({}, buddy, "8630"), !sent.isEmpty());
        QCOMPARE(capture.sent, sent.isEmpty() ? QStringList{} : QStringList{sent});
    }

    void replies()
    {
        QVERIFY(QZ_SocketBlueBuddy::socketQueryBlueBuddy());
        QCOMPARE(capture.sent, QStringList{"Q_FRI&20160229083000000"});
        QZ_SocketBlueBuddy::parseUpdateBlueBuddy("R_U_FRI&0&8630&ok");
        QZ_SocketBlueBuddy::parseDeleteBlueBuddy("R_D_FRI&0");
        QZ_SocketBlueBuddy::parsePushBlueBuddy("P_FRI&{\"message\":\"new friend\",\"friends\":[]}");
        QCOMPARE(capture.posted.at(0), (QVariantMap{{"cmd", "R_U_FRI"}, {"id", 8082}, {"para", QVariantMap{{"status", "0"}, {"imei", "8630"}}}}));
        QCOMPARE(capture.posted.at(1), (QVariantMap{{"cmd", "R_D_FRI"}, {"id", 8083}, {"para", QVariantMap{{"status", "0"}}}}));
        // The push adds no third post: its message comes out as an alert only.
        QCOMPARE(capture.posted.size(), 2);
        QCOMPARE(capture.alerts(), QStringList{"new friend"});
    }
};

QZ_TEST_REGISTER(TstSocketBlueBuddy)
#include "tst_socketbluebuddy.moc"
