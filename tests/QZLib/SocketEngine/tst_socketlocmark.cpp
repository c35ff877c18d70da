/*
 * Checks how place-mark requests are numbered and shaped, and what their replies do to the screen
 * and the cache. A request carries an echo token made of a stamp and an id; the reply brings it
 * back, and the parser uses it to choose the posted id and to recall what was asked. Tests that
 * depend on this therefore send a query first and copy the token out of capture.sent. The
 * saved-place tests then make sure that just the right answers change the cached places of wearer
 * "7".
 */
#include "PeoplePlacesCapture.h"
#include "QZTest.h"
#include "QZ_GlobalData.h"
#include "QZ_Preferences.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketLocMark.h"

namespace {
// Constant front part of the tokens expected here; the id is appended, as in
// 20160229083000000_8031.
const QString kToken = QStringLiteral("20160229083000000_");

// The id part of the echo token of the last request sent.
int sentTokenId(const QStringList &sent)
{
    // For "C_LOC_MARK&20160229083000000_8031&{...}", field 1 is the token and its part after the
    // underscore gives 8031. A token without an id yields 0. The list must not be empty, since
    // last() requires an element.
    return sent.last().section('&', 1, 1).section('_', 1, 1).toInt();
}
} // namespace

class TstSocketLocMark : public QObject {
    Q_OBJECT
    PeoplePlacesCapture capture;

private slots:
    void init()
    {
        capture.start();
        // Remembered queries live outside the test object. With a constant stamp, two tests asking
        // the same kind of query get equal tokens, so old entries must go first.
        QZ_SocketLocMark::forgetPendingQueries();
    }
    void cleanup() { capture.stop(); }

    // The request text is a key that echoTokenIds() matches literally, not something that is sent.
    // A new row needs its own branch there, because unmatched text falls through to the location
    // data query.
    void echoTokenIds_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("tokenId");
        QTest::newRow("saved places") << "query {locationTypes [0]}" << 8030;
        // Without a type, the query counts as one for saved places, hence the same 8030 as the row
        // above.
        QTest::newRow("query naming no type") << "query {}" << 8030;
        QTest::newRow("go-home address") << "query {locationType 3}" << 8038;
        QTest::newRow("home and school") << "query {locationTypes [1, 2]}" << 8035;
        QTest::newRow("from the watch cache") << "all of wearer" << 8035;
        // The id depends on both type and state: type 1 with state 1 gives 8032, type 2 with state
        // 2 gives 8033, and the other two combinations tried here fall back to 8028.
        QTest::newRow("change of a saved place, state 2") << "update type 0 state 2" << 8028;
        QTest::newRow("change of a home, state 1") << "update type 1 state 1" << 8032;
        QTest::newRow("change of a school, state 2") << "update type 2 state 2" << 8033;
        QTest::newRow("change of a school, other state") << "update type 2 state 0" << 8028;
        QTest::newRow("go-home create") << "go-home create" << 8036;
        QTest::newRow("location data") << "location data" << 8090;
    }

    void echoTokenIds()
    {
        QFETCH(QString, request);
        QFETCH(int, tokenId);
        const QVariantMap wearer{{"wearerId", "7"}};
        // The initializer lists differ in type from call to call, so the arguments are written out
        // here instead of being stored in the data rows.
        if (request == "query {locationTypes [0]}")
            QVERIFY(QZ_SocketLocMark::packageQueryLocMark({{"wearerId", "7"}, {"locationTypes", QVariantList{0}}}));
        else if (request == "query {}")
            QVERIFY(QZ_SocketLocMark::packageQueryLocMark(wearer));
        else if (request == "query {locationType 3}")
            QVERIFY(QZ_SocketLocMark::packageQueryLocMark({{"imei", "863000000000007"}, {"locationType", 3}}));
        else if (request == "query {locationTypes [1, 2]}")
            QVERIFY(QZ_SocketLocMark::packageQueryLocMark({{"wearerId", "7"}, {"locationTypes", QVariantList{1, 2}}}));
        else if (request == "all of wearer")
            QVERIFY(QZ_SocketLocMark::packageQueryOneWearAllLoc(7));
        else if (request.startsWith("update"))
            QVERIFY(QZ_SocketLocMark::packageUpdateLocMarkHsUpdateState({QVariantMap{{"locationType", request.section(' ', 2, 2).toInt()}}},
                                                                        request.section(' ', 4, 4).toInt()));
        else if (request == "go-home create")
            QVERIFY(QZ_SocketLocMark::packageCreateGoHome({{"name", "home"}, {"locationType", 3}}));
        else
            QVERIFY(QZ_SocketLocMark::queryLacationData());
        // A single message must go out per request; this also guarantees that the first() and
        // last() calls below have an element.
        QCOMPARE(capture.sent.size(), 1);
        QVERIFY(capture.sent.first().section('&', 1, 1).startsWith(kToken));
        QCOMPARE(sentTokenId(capture.sent), tokenId);
    }

    // One place is sent as a bare object and two as an array. Creating a go-home address wraps
    // even a single record in an array, while updating it does not. The location data query ends
    // after its token.
    void bodyShapes()
    {
        QVERIFY(QZ_SocketLocMark::packageCreateLocMark({QVariantMap{{"name", "a"}}}));
        QVERIFY(QZ_SocketLocMark::packageCreateLocMark({QVariantMap{{"name", "a"}}, QVariantMap{{"name", "b"}}}));
        QVERIFY(QZ_SocketLocMark::packageCreateGoHome({{"name", "home"}}));
        QVERIFY(QZ_SocketLocMark::packageUpdateGoHome({{"name", "home"}}));
        QVERIFY(QZ_SocketLocMark::queryLacationData());
        // Empty input is refused with false and sends nothing, which the count of five sent
        // messages below confirms.
        QVERIFY(!QZ_SocketLocMark::packageDeleteLocMark({}));
        QVERIFY(!QZ_SocketLocMark::createLocationInfo({}));
        QCOMPARE(capture.sent.size(), 5);
        QCOMPARE(capture.sent.at(0), "C_LOC_MARK&" + kToken + "8031&{\"name\":\"a\"}");
        QCOMPARE(capture.sent.at(1), "C_LOC_MARK&" + kToken + "8031&[{\"name\":\"a\"},{\"name\":\"b\"}]");
        QCOMPARE(capture.sent.at(2), "C_LOC_MARK&" + kToken + "8036&[{\"name\":\"home\"}]");
        QCOMPARE(capture.sent.at(3), "U_LOC_MARK&" + kToken + "8037&{\"name\":\"home\"}");
        QCOMPARE(capture.sent.at(4), "Q_LOCATION_DATA&" + kToken + "8090");
    }

    void replyIds_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("id");
        // Without an id in the token, each command falls back to its own default: 8027 for create,
        // 8028 for change and 8035 for query.
        QTest::newRow("create with a bare stamp") << "R_C_LOC_MARK&0&20160229083000000" << 8027;
        QTest::newRow("create with a token") << "R_C_LOC_MARK&0&20160229083000000_8036" << 8036;
        QTest::newRow("change without echo") << "R_U_LOC_MARK&0" << 8028;
        QTest::newRow("change with a token") << "R_U_LOC_MARK&0&1_8033" << 8033;
        // Deletion is the exception: the 5 in its token is ignored and 8029 is posted.
        QTest::newRow("delete") << "R_D_LOC_MARK&0&1_5&{\"ids\":[4]}" << 8029;
        QTest::newRow("query with a bare stamp") << "R_Q_LOC_MARK&0&1&[]" << 8035;
        QTest::newRow("query with a token") << "R_Q_LOC_MARK&0&1_8038&[]" << 8038;
    }

    void replyIds()
    {
        QFETCH(QString, payload);
        QFETCH(int, id);
        QZ_SocketCommandTable table;
        QZ_SocketLocMark::registerCommands(table);
        // Looks the parser up by the command name at the front of the payload, so the registration
        // is tested along with the parsing.
        table.parser(payload.section('&', 0, 0))(payload);
        QCOMPARE(capture.posted.size(), 1);
        QCOMPARE(capture.posted.first().value("id").toInt(), id);
        QCOMPARE(capture.posted.first().value("para").toMap().value("status").toString(), QString("0"));
    }

    void savedPlacesReplaceTheCache()
    {
        QVERIFY(QZ_SocketLocMark::packageQueryLocMark({{"wearerId", "7"}, {"locationTypes", QVariantList{0}}}));
        // Copies the real token, because the parser can only link the reply to the query above if
        // both tokens are equal.
        const QString echo = capture.sent.last().section('&', 1, 1);
        QZ_SocketLocMark::parseQueryLocMark("R_Q_LOC_MARK&0&" + echo
                                            + "&[{\"id\":11,\"name\":\"Park & pond\",\"locationType\":0,\"wearerId\":7}]");
        const QVariantList cached = QZ_GlobalData::shareQZData()->getOneDeviceArrivaMark("7");
        QCOMPARE(cached.size(), 1);
        QCOMPARE(cached.first().toMap().value("name").toString(), QString("Park & pond"));
        // Records are renamed on the way into the cache: wearerId 7 becomes wearID "7" as text,
        // locationType becomes markType and id becomes locationMarkID.
        QCOMPARE(cached.first().toMap().value("wearID").toString(), QString("7"));
        QCOMPARE(cached.first().toMap().value("markType").toInt(), 0);
        QCOMPARE(cached.first().toMap().value("locationMarkID").toInt(), 11);
        QCOMPARE(capture.posted.last().value("id").toInt(), 8030);

        // An empty answer leaves the cache as it was.
        QZ_SocketLocMark::parseQueryLocMark("R_Q_LOC_MARK&0&" + echo + "&[]");
        // This token was already answered once. That sets the case apart from the next test, where
        // the first answer to the query is the empty one and does clear the places.
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceArrivaMark("7").size(), 1);
        QCOMPARE(capture.posted.last().value("para").toMap().value("locationMarks").toList(), QVariantList{});
    }

    // Places deleted elsewhere: only an accepted empty answer to this wearer's saved-place query
    // empties them and their enabled set, which the arrival judge reads.
    void anEmptyAnswerEmptiesOnlyTheAskedWearersPlaces_data()
    {
        QTest::addColumn<QVariantMap>("query");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("saved places of the wearer") << QVariantMap{{"wearerId", "7"}, {"locationTypes", QVariantList{0}}} << "0" << true;
        QTest::newRow("saved places of another wearer") << QVariantMap{{"wearerId", "8"}, {"locationTypes", QVariantList{0}}} << "0" << false;
        QTest::newRow("refused") << QVariantMap{{"wearerId", "7"}, {"locationTypes", QVariantList{0}}} << "1" << false;
        // A go-home query concerns another type of place, so its empty answer says nothing about
        // the saved ones.
        QTest::newRow("go-home address") << QVariantMap{{"imei", "863000000000007"}, {"locationType", 3}} << "0" << false;
    }
    void anEmptyAnswerEmptiesOnlyTheAskedWearersPlaces()
    {
        QFETCH(QVariantMap, query);
        QFETCH(QString, status);
        QFETCH(bool, emptied);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // The place is marked enabled so that storing it also fills the enabled set kept in the
        // preferences.
        const QVariantList saved{QVariantMap{{"id", 11}, {"locationType", 0}, {"enabled", true}, {"wearID", "7"}}};
        data->addDeviceArrivalMarkDataWithWearId(saved, "7");
        // The preference key joins a prefix, the wearer id and the login uid, so the set belongs
        // to one wearer under one account.
        const QString enabledKey = "arrivalMarkState7" + data->mLoginUidStr;
        // Proves the set was filled to begin with; otherwise the check for emptiness at the end
        // could pass without anything having been cleared.
        QCOMPARE(QZ_Preferences::standard().value(enabledKey).toList().size(), 1);
        QVERIFY(QZ_SocketLocMark::packageQueryLocMark(query));
        const QString echo = capture.sent.last().section('&', 1, 1);
        QZ_SocketLocMark::parseQueryLocMark("R_Q_LOC_MARK&" + status + "&" + echo + "&[]");
        // Cache and enabled set must change together: both emptied or both kept.
        QCOMPARE(data->getOneDeviceArrivaMark("7").isEmpty(), emptied);
        QCOMPARE(QZ_Preferences::standard().value(enabledKey).toList().isEmpty(), emptied);
    }

    void goHomeAndHomeSchoolRepliesLeaveSavedPlacesIntact_data()
    {
        QTest::addColumn<QVariantMap>("query");
        QTest::addColumn<QString>("marks");
        QTest::newRow("go-home reply") << QVariantMap{{"imei", "863000000000007"}, {"locationType", 3}}
                                       << "[{\"id\":20,\"name\":\"home\",\"locationType\":3,\"wearerId\":7}]";
        QTest::newRow("home-school reply") << QVariantMap{{"wearerId", "7"}, {"locationTypes", QVariantList{1, 2}}}
                                           << "[{\"id\":21,\"locationType\":1,\"wearerId\":7},{\"id\":22,\"locationType\":2,\"wearerId\":7}]";
        // The empty map means that no query is sent, so the parser has to judge by the records
        // alone.
        QTest::newRow("unasked reply with a go-home record") << QVariantMap{}
                                                             << "[{\"id\":23,\"locationType\":3,\"wearerId\":7}]";
    }

    void goHomeAndHomeSchoolRepliesLeaveSavedPlacesIntact()
    {
        QFETCH(QVariantMap, query);
        QFETCH(QString, marks);
        const QVariantList saved{QVariantMap{{"id", 11}, {"locationType", 0}, {"wearID", "7"}}};
        QZ_GlobalData::shareQZData()->addDeviceArrivalMarkDataWithWearId(saved, "7");
        // Stand-alone token for the unasked row; the other rows replace it with the one from their
        // own query.
        QString echo = "20160229083000000_8035";
        if (!query.isEmpty()) {
            QVERIFY(QZ_SocketLocMark::packageQueryLocMark(query));
            echo = capture.sent.last().section('&', 1, 1);
        }
        QZ_SocketLocMark::parseQueryLocMark("R_Q_LOC_MARK&0&" + echo + "&" + marks);
        // Compares the entire list, so added, changed or removed records all fail, not just a
        // different count.
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceArrivaMark("7"), saved);
        // Leaving the cache alone must not swallow the answer: the marks still have to be posted.
        QVERIFY(!capture.posted.last().value("para").toMap().value("locationMarks").toList().isEmpty());
    }

    void homeSchoolReplies()
    {
        QZ_SocketLocMark::responseCreatePushMessage("R_C_PUSH_MESSAGE_HIS&4&1_8093&busy");
        QZ_SocketLocMark::responseQueryLacationData("R_Q_LOCATION_DATA&4&1_8090&busy");
        QZ_SocketLocMark::homeSchoolPushMessage("P_HS&{\"type\":1,\"text\":\"at school & safe\"}");
        // Both refusals carry the text "busy", yet a single alert is expected from the two.
        QCOMPARE(capture.alerts(), QStringList{"busy"});
        // The whole map is compared: a refused push message is posted with its status alone,
        // without an id or the text.
        QCOMPARE(capture.posted.at(0), (QVariantMap{{"cmd", "R_C_PUSH_MESSAGE_HIS"}, {"para", QVariantMap{{"status", "4"}}}}));
        // Each of the three calls posts once and in order, so index 2 is the push. Its JSON
        // arrives under "data" with the separator in the text intact.
        QCOMPARE(capture.posted.at(2).value("para").toMap().value("data").toMap().value("text").toString(),
                 QString("at school & safe"));
        QVERIFY(!capture.posted.at(2).contains("id"));
    }
};

QZ_TEST_REGISTER(TstSocketLocMark)
#include "tst_socketlocmark.moc"
