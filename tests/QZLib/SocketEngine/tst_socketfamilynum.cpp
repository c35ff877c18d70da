/*
 * Feeds family-number, white-list and contact payloads to the QZ_SocketFamilyNum parsers, calls
 * its packers, and compares the results. A payload is split by "&": a reply holds command, status,
 * echo token and body, while a push goes straight from command to JSON. Outcomes are read from two
 * places: the capture object, which records sent text, posted maps and alerts, and the shared
 * QZ_GlobalData cache. The capture is started before a test and stopped after it, so indexes such
 * as first() and last() refer to that test's own traffic.
 */
#include "PeoplePlacesCapture.h"
#include "QZTest.h"
#include "QZ_SocketFamilyNum.h"

namespace {
// Expected form of an unused slot, with its number as text under both keys: emptySlot(4) gives
// mobile "", no "4" and index "4".
QVariantMap emptySlot(int n)
{
    return {{"mobile", ""}, {"no", QString::number(n)}, {"index", QString::number(n)}};
}
} // namespace

class TstSocketFamilyNum : public QObject {
    Q_OBJECT
    PeoplePlacesCapture capture;

private slots:
    void init()
    {
        capture.start();
        // An eight-slot model: the cache keeps its empty slots.
        PeoplePlacesCapture::bindTom({{"productId", "vq18"}, {"sVer", "sv1"}});
    }
    void cleanup() { capture.stop(); }

    void oldFormSlots_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QVariantList>("fns");
        QVariantList onlySlot3;
        // Slot 3 is expected without a "no" key, while the seven empty slots carry both "no" and
        // "index". The lists are compared whole, so this difference matters.
        for (int n = 1; n <= 8; ++n)
            onlySlot3 << (n == 3 ? QVariant(QVariantMap{{"index", "3"}, {"mobile", "13800000003"}}) : QVariant(emptySlot(n)));
        // Entries that fit none of the eight slots follow them, giving ten in all. The ninth keeps
        // its own number as index; the one without a number gets no index at all.
        QVariantList withNinth = onlySlot3;
        withNinth << QVariantMap{{"index", "9"}, {"mobile", "139"}} << QVariantMap{{"mobile", "140"}};
        QTest::newRow("only slot 3 fills eight slots")
            << "R_Q_FN&0&1&[{\"imei\":\"863000000000007\",\"fns\":[{\"no\":3,\"mobile\":\"13800000003\"}]}]" << onlySlot3;
        // Here "no" is the string "3", where the row above sends the number 3; both must land in
        // slot 3.
        QTest::newRow("no 9 and an entry without no are appended")
            << "R_Q_FN&0&1&[{\"imei\":\"863000000000007\",\"fns\":[{\"no\":\"3\",\"mobile\":\"13800000003\"},"
               "{\"no\":9,\"mobile\":\"139\"},{\"mobile\":\"140\"}]}]"
            << withNinth;
        // A push has no status or token of its own, yet it must post status "0" like an accepted
        // reply.
        QTest::newRow("push is a successful reply with its JSON in field 2")
            << "P_FN&[{\"imei\":\"863000000000007\",\"fns\":[{\"no\":3,\"mobile\":\"13800000003\"}]}]" << onlySlot3;
    }

    void oldFormSlots()
    {
        QFETCH(QString, payload);
        QFETCH(QVariantList, fns);
        QZ_SocketFamilyNum::parseQueryFamilyPhone(payload);
        QCOMPARE(capture.posted.size(), 1);
        const QVariantMap para = capture.posted.first().value("para").toMap();
        QCOMPARE(para.value("status").toString(), QString("0"));
        QCOMPARE(para.value("fns").toList(), fns);
        QCOMPARE(para.value("imei").toString(), QString("863000000000007"));
        QVERIFY(!capture.posted.first().contains("id"));
        // The cache must hold the padded list that was posted, 8 or 10 entries, rather than the
        // one to three entries received.
        QCOMPARE(QZ_GlobalData::shareQZData()->queryOneDeviceFamilyNumWithImei("863000000000007").toList().size(), fns.size());
    }

    // When an entry has both keys, "index" wins: index 2 with no 5 is sent as "no":"2". Without an
    // index, "no" is used, so the second entry goes out as "4". Its empty mobile is still sent,
    // and numbers become strings. The expected text lists keys alphabetically, which is the order
    // QVariantMap keeps.
    void oldFormSave()
    {
        const QString text = QZ_SocketFamilyNum::packageSetFamilyPhone(
            {{"id", 8039},
             {"para", QVariantMap{{"imei", "863000000000007"},
                                  {"fns", QVariantList{QVariantMap{{"index", 2}, {"no", 5}, {"mobile", "138"}},
                                                       QVariantMap{{"no", "4"}, {"mobile", ""}}}}}}});
        QCOMPARE(text, QString("S_FN&20160229083000000&{\"fns\":[{\"mobile\":\"138\",\"no\":\"2\"},{\"mobile\":\"\",\"no\":\"4\"}],"
                               "\"imei\":\"863000000000007\"}"));
    }

    // Follows one number from request to cache. The slot position travels in the token, so the
    // reply alone tells which watch and slot to update.
    void insertFormEchoUpdatesTheCachedSlot()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMNewDeviceInfo({{"imei", "863000000000007"}, {"userMobile", "13900000000"}});
        // An empty list still fills the cache with eight empty slots, which gives the later reply
        // a slot to write to.
        QZ_SocketFamilyNum::parseQueryFamilyPhone("R_Q_FN&0&1&[{\"imei\":\"863000000000007\",\"fns\":[]}]");
        QVERIFY(QZ_SocketFamilyNum::socketCallSetFamilyPhoneWithImeiWithNewIndex({}, "863000000000007", 2));
        // The token is built as id, zero-based position and imei, joined by underscores.
        QVERIFY(capture.sent.first().startsWith("S_FN&8040_2_863000000000007&"));

        QZ_SocketFamilyNum::parseSetFamilyPhone("R_S_FN&0&8040_2_863000000000007&ok&saved");
        const QVariantList cached = data->queryOneDeviceFamilyNumWithImei("863000000000007").toList();
        QCOMPARE(cached.size(), 8);
        // Position 2 in the token is the third slot, shown as index "3". The reply does not
        // contain the number; the expected value equals the userMobile set above.
        QCOMPARE(cached.at(2).toMap().value("mobile").toString(), QString("13900000000"));
        QCOMPARE(cached.at(2).toMap().value("index").toString(), QString("3"));
        QCOMPARE(capture.posted.last().value("para").toMap().value("successMsg").toString(), QString("saved"));
    }

    void extendedForm_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QVariantMap>("para"); // without "fns"
        QTest::addColumn<int>("watches");
        QTest::addColumn<QStringList>("alerts");
        // The name contains the field separator. A parser that split the whole payload would cut
        // the JSON short and yield no watch, so the body has to run to the end of the payload.
        const QString list = "[{\"imei\":\"863000000000007\",\"fns\":[{\"no\":1,\"name\":\"Mum & Dad\"}]}]";
        QTest::newRow("reply") << "R_Q_FN_EX&0&1&" + list << QVariantMap{{"status", "0"}} << 1 << QStringList{};
        QTest::newRow("push is posted as the reply") << "P_FN_EX&" + list << QVariantMap{{"status", "0"}} << 1 << QStringList{};
        QTest::newRow("empty array keeps its status") << "R_Q_FN_EX&0&1&[]" << QVariantMap{{"status", "0"}} << 0 << QStringList{};
        QTest::newRow("refusal reaches the screen")
            << "R_Q_FN_EX&3&1&too many numbers" << QVariantMap{{"status", "3"}, {"msg", "too many numbers"}} << 0
            << QStringList{"too many numbers"};
    }

    void extendedForm()
    {
        QFETCH(QString, payload);
        QFETCH(QVariantMap, para);
        QFETCH(int, watches);
        QFETCH(QStringList, alerts);
        QZ_SocketFamilyNum::parseNewQueryFamilyPhone(payload);
        QCOMPARE(capture.posted.size(), 1);
        // The push row is held to the same command and id as the reply rows, so a receiver need
        // not tell them apart.
        QCOMPARE(capture.posted.first().value("cmd").toString(), QString("R_Q_FN_EX"));
        QCOMPARE(capture.posted.first().value("id").toInt(), 8043);
        QVariantMap posted = capture.posted.first().value("para").toMap();
        // take() removes "fns" as it reads it, so the next comparison covers the rest of the map
        // exactly: an unexpected extra key fails the test.
        QCOMPARE(posted.take("fns").toList().size(), watches);
        QCOMPARE(posted, para);
        QCOMPARE(capture.alerts(), alerts);
        // An empty or refused answer must not create a cache entry for the watch.
        QCOMPARE(QZ_GlobalData::shareQZData()->queryOneDeviceFamilyNumWithImei("863000000000007").isValid(), watches > 0);
    }

    void whiteListSwitch()
    {
        QVERIFY(QZ_SocketFamilyNum::packageSetFnsSwhWithFlag("863000000000007", true));
        // The imei itself serves as the token, and the flag true is written as the number 1.
        QCOMPARE(capture.sent, QStringList{"E_WL&863000000000007&{\"imei\":\"863000000000007\",\"on\":1}"});
        QZ_SocketFamilyNum::parseSetFnsSwh("R_E_WL&0&863000000000007&{}&done");
        // An accepted reply whose body lacks "on" stores no setting, rather than recording the
        // switch as off.
        QVERIFY(QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey("863000000000007", "enable_fn_wl").isEmpty());
        QZ_SocketFamilyNum::parseSetFnsSwh("R_E_WL&0&863000000000007&{\"on\":1}&done");
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey("863000000000007", "enable_fn_wl").value("value").toBool(), true);
        QCOMPARE(capture.posted.last().value("para").toMap().value("successMsg").toString(), QString("done"));
        // With no token to name the watch, the push carries the imei inside its JSON.
        QZ_SocketFamilyNum::parsePushFnsSwh("P_E_WL&{\"imei\":\"863000000000007\",\"on\":0}");
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey("863000000000007", "enable_fn_wl").value("value").toBool(), false);
        QCOMPARE(capture.posted.last().value("id").toInt(), 8094);
    }

    void contacts()
    {
        // An empty argument leaves out the body, so the text ends right after the token.
        QVERIFY(QZ_SocketFamilyNum::packageQueryContactList(""));
        QVERIFY(QZ_SocketFamilyNum::packageQueryCombineContactList(""));
        QCOMPARE(capture.sent, (QStringList{"MG_CTTS&8108", "MG_ALL_CTTS&8108"}));

        QZ_SocketFamilyNum::parseQueryCombineContactList(
            "R_MG_ALL_CTTS&0&8108&[{\"imei\":\"863000000000007\",\"ctts\":[]},{\"imei\":863000000000008,\"ctts\":[]}]");
        // The combined list is posted under 8110, although its request and reply carry 8108.
        // Status sits at the top level of the posted map here, not inside "para".
        QCOMPARE(capture.posted.first().value("id").toInt(), 8110);
        QCOMPARE(capture.posted.first().value("status").toString(), QString("0"));
        QVERIFY(QZ_GlobalData::shareQZData()->queryOneDeviceContactInfo("863000000000007").isValid());
        // The second record gives its imei as a JSON number instead of a string, and no contacts
        // are expected in the cache for it.
        QVERIFY(!QZ_GlobalData::shareQZData()->queryOneDeviceContactInfo("863000000000008").isValid());

        QZ_SocketFamilyNum::parseSetContactList("R_MS_CTTS&2&1&full");
        QCOMPARE(capture.posted.last().value("status").toString(), QString("2"));
        QCOMPARE(capture.alerts(), QStringList{"full"});
    }
};

QZ_TEST_REGISTER(TstSocketFamilyNum)
#include "tst_socketfamilynum.moc"
