/*
 * Exercises the watch-wearer commands of the socket layer by calling their static pack and parse
 * functions directly with hand-written text. A payload is a row of fields joined by '&'; replies
 * carry a command, a status, an echoed field and usually a body. The effect of a parse is read
 * back from the device cache in QZ_GlobalData, from the notices gathered in mPosted and
 * mDeviceUpdates, and from the recording notifier. These objects are shared between tests, so
 * init() resets and subscribes before a test and cleanup() unsubscribes after it. Tests with many
 * inputs take their rows from the matching _data function.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_NotificationCenter.h"
#include "QZ_SessionNotices.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SocketTrackerInfo.h"
#include "QZ_SocketValidationCode.h"
#include "QZ_SocketWearer.h"
#include "QZ_SocketWearerMembers.h"
#include "QZ_WearerRecord.h"

namespace {
// Uses the support class's own JSON decoder instead of a hand-built map, so numbers, nulls and
// text arrive with the types that decoder gives them.
QVariantMap wire(const char *json)
{
    return QZ_SocketCommandSupport::decodeJson(QString::fromUtf8(json)).toMap();
}

QVariantMap device(const QString &imei, const QString &wearId, const QString &name)
{
    return {{"imei", imei}, {"wearID", wearId}, {"wearName", name}};
}
} // namespace

// Qt Test runs all test functions on one object, so the members outlive a single test and the
// gathered lists must be emptied each time.
class TstSocketWearer : public QObject {
    Q_OBJECT

    QZ_RecordingNotifier &mNotifier = QZTestWorld::notifier();
    // Serves as the identity under which both subscriptions are made, so that cleanup() can remove
    // exactly those two.
    QObject mObserver;
    QList<QVariantMap> mPosted;
    // Tests compare the whole list, so an extra, repeated or reordered change fails just as a
    // missing one does.
    QList<QZ_DeviceChanged::What> mDeviceUpdates;

    QZ_GlobalData *data() { return QZ_GlobalData::shareQZData(); }

    // Keeps the cache's own order, so comparisons with a literal list also check the order of the
    // watches.
    QStringList cachedImeis()
    {
        QStringList imeis;
        for (const QVariant &entry : data()->getTotalDeviceArray())
            imeis << entry.toMap().value("imei").toString();
        return imeis;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so one row can't see the
    // cache or notices of another.
    void init()
    {
        QZTestWorld::reset();
        mPosted.clear();
        mDeviceUpdates.clear();
        auto *center = QZ_NotificationCenter::defaultCenter();
        center->addObserver(&mObserver, "QZ_SocketReadData", [this](const QZ_Notification &n) { mPosted << n.userInfo; });
        QZ_AppEvent<QZ_DeviceChanged>::subscribe(&mObserver, [this](const QZ_DeviceChanged &change) { mDeviceUpdates << change.what; });
    }

    // A failed QCOMPARE only returns from the test function, so this still runs. The callbacks
    // capture this object and must not stay registered until the next init() adds them again.
    void cleanup()
    {
        QZ_NotificationCenter::defaultCenter()->removeObserver(&mObserver);
        QZ_AppEvent<QZ_DeviceChanged>::unsubscribe(&mObserver);
    }

    void wireRecordConversion_data()
    {
        QTest::addColumn<QVariantMap>("wearer");
        QTest::addColumn<QVariantMap>("saved");
        // The keys a converted record has even when the wire names none of them. Others, such as
        // mobile or areas, appear only if the wire has the key.
        const QVariantMap defaults{{"wearName", ""}, {"gender", 0}, {"height", 0}, {"weight", 0},
                                   {"birthDay", "00000000000000"}};
        QVariantMap numericId = defaults;
        numericId.insert("wearID", "123");
        numericId.insert("imei", "86");
        QTest::newRow("id as a number, imei as text") << wire(R"({"id":123,"imei":"86"})") << numericId;
        QVariantMap numericImei = defaults;
        numericImei.insert("wearID", "55");
        numericImei.insert("imei", "860000000000011");
        // Fifteen digits don't fit in 32 bits, and the saved imei must be the plain digits, not a
        // rounded or exponent form.
        QTest::newRow("imei as a number") << wire(R"({"id":"55","imei":860000000000011})") << numericImei;
        // A record needs both identifiers. If id or imei is null, or imei is missing, the result
        // is an empty map, which callers can tell from a record filled with defaults.
        QTest::newRow("imei null: no record") << wire(R"({"id":1,"imei":null})") << QVariantMap();
        QTest::newRow("imei missing: no record") << wire(R"({"id":1})") << QVariantMap();
        QTest::newRow("id null: no record") << wire(R"({"id":null,"imei":"86"})") << QVariantMap();
        // Shows the renaming from wire to saved keys: id becomes wearID, dob becomes birthDay,
        // avatarLut becomes wearPicID. The eight-digit date gains six zeros, 20180506 to
        // 20180506000000, and the unknown key "other" is dropped.
        QVariantMap full{{"wearID", "9"}, {"imei", "86"}, {"wearName", "Ann"}, {"gender", 1}, {"height", 120},
                         {"weight", 25}, {"birthDay", "20180506000000"}, {"wearPicID", 1700}, {"avatarType", "0"},
                         {"createdTime", "c"}, {"lastUpdatedTime", "l"}, {"relationShip", 2}, {"relationShipPic", 3},
                         {"mobile", "139"}, {"userMobile", "138"}, {"areas", QVariantList{QVariantMap{{"id", 4}}}},
                         {"isAdmin", true}, {"relationshipName", "Aunt"}, {"avatarFn", "f"}, {"imageServer", "s"}};
        QTest::newRow("every key renamed")
            << wire(R"({"id":9,"imei":"86","name":"Ann","gender":1,"height":120,"weight":25,"dob":"20180506","avatarLut":1700,"avatarType":"0","createdTime":"c","lastUpdatedTime":"l","relationship":2,"relationshipPic":3,"mobile":"139","userMobile":"138","areas":[{"id":4}],"isAdmin":true,"relationshipName":"Aunt","avatarFn":"f","imageServer":"s","other":1})")
            << full;
        // A null is not the same as a missing key: a null mobile is saved as empty text, a missing
        // one is not saved. Areas and isAdmin stay null, and a null relationshipName is left out.
        QVariantMap nulls{{"wearID", "9"}, {"imei", "86"}, {"wearName", ""}, {"gender", 0}, {"height", 0},
                          {"weight", 0}, {"birthDay", "00000000000000"}, {"wearPicID", ""}, {"avatarType", ""},
                          {"createdTime", ""}, {"lastUpdatedTime", ""}, {"relationShip", 0}, {"relationShipPic", 0},
                          {"mobile", ""}, {"userMobile", ""}, {"areas", QVariant::fromValue(nullptr)},
                          {"isAdmin", QVariant::fromValue(nullptr)}};
        QTest::newRow("null values")
            << wire(R"({"id":9,"imei":"86","name":null,"gender":null,"height":null,"weight":null,"dob":null,"avatarLut":null,"avatarType":null,"createdTime":null,"lastUpdatedTime":null,"relationship":null,"relationshipPic":null,"mobile":null,"userMobile":null,"areas":null,"isAdmin":null,"relationshipName":null})")
            << nulls;
        QVariantMap noName = defaults;
        noName.insert("wearID", "9");
        noName.insert("imei", "86");
        QTest::newRow("empty or numeric relationship name is not copied")
            << wire(R"({"id":9,"imei":"86","relationshipName":""})") << noName;
        QTest::newRow("numeric relationship name") << wire(R"({"id":9,"imei":"86","relationshipName":5})") << noName;
    }

    void wireRecordConversion()
    {
        QFETCH(QVariantMap, wearer);
        QFETCH(QVariantMap, saved);
        const QVariantMap converted = QZ_WearerRecord::changeWearInfoNetDicToSaveDic(wearer);
        // Compares the encoded JSON, so the check doesn't hinge on which QVariant type holds a
        // number. The maps sort their keys, so insertion order has no effect.
        QCOMPARE(QZ_SocketCommandSupport::encodeJson(converted), QZ_SocketCommandSupport::encodeJson(saved));
    }

    void aWearerListMergesIntoTheCache()
    {
        // This record has keys the incoming list lacks, which is what lets the test tell a merge
        // from a replacement.
        data()->saveNewDeviceArray({QVariantMap{{"imei", "86"}, {"productId", "vq71"}, {"sVer", "S"}}});
        data()->showLoginHud();
        // The name contains the separator, so the body must be everything after the third '&'. The
        // second entry has a null id and yields no record, hence one result from two entries.
        const QVariant result = QZ_SocketWearer::parseWearerListPackage(
            R"(R_Q_WEARER&0&s&[{"id":1,"imei":"86","name":"A&B"},{"id":null,"imei":"99"}])");
        QCOMPARE(result.toList().size(), 1);
        const QVariantMap stored = data()->getOneDeviceInfoByImei("86");
        QCOMPARE(stored.value("wearName").toString(), QString("A&B"));
        QCOMPARE(stored.value("productId").toString(), QString("vq71")); // merged, not replaced
        QCOMPARE(mDeviceUpdates, QList{QZ_DeviceChanged::What::Added});
        QCOMPARE(mPosted.size(), 1);
        // The notice is identified by this number, not by the echoed "s" of the reply.
        QCOMPARE(mPosted.first().value("id").toInt(), 8019);
        QCOMPARE(mNotifier.visibleBusyCount(), 0);
    }

    // A complete list decides which watches exist: 87 and 88 are not in it and must go, even
    // though 88 was cached without a wearID.
    void aFullWearerListForgetsWatchesItNoLongerNames()
    {
        data()->saveNewDeviceArray({device("86", "1", "A"), device("87", "2", "B"), QVariantMap{{"imei", "88"}}});
        data()->saveOneDeviceLatestDataWithImei({{"power", 50}}, "87");
        // The argument is a wearID, so this makes watch 87 current. Its removal then forces the
        // current watch to move to 86.
        data()->checkCurHandleDeviceInfo(2);
        QZ_SocketWearer::parseWearerListPackage(R"(R_Q_WEARER&0&s&[{"id":1,"imei":"86","name":"A"}])");
        QCOMPARE(cachedImeis(), QStringList{"86"});
        QCOMPARE(data()->getDeviceLatestPower("87"), -1); // forgotten as an unbind forgets
        QCOMPARE(data()->mCurDeviceInfo().value("imei").toString(), QString("86"));
    }

    // The listReturned column tests whether the returned QVariant is valid, not whether it has
    // entries: an empty list counts as returned, a reply without a body does not.
    void wearerListEdges_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("listReturned");
        QTest::addColumn<QStringList>("imeisAfter");
        QTest::addColumn<int>("posted");
        QTest::addColumn<int>("alerts");
        QTest::newRow("empty list: every watch is gone") << "R_Q_WEARER&0&s&[]" << true << QStringList() << 1 << 0;
        QTest::newRow("three fields: nothing merged") << "R_Q_WEARER&0&s" << false << QStringList{"86"} << 1 << 0;
        // Only a body that really decodes to a list may remove watches. Treating "oops" as an
        // empty list would wipe the cache, as the first row does on purpose.
        QTest::newRow("not a list: nothing forgotten") << "R_Q_WEARER&0&s&oops" << true << QStringList{"86"} << 1 << 0;
        QTest::newRow("failure: alert only") << "R_Q_WEARER&E1&s&busy" << false << QStringList{"86"} << 0 << 1;
        QTest::newRow("empty status: ignored") << "R_Q_WEARER&&s&[]" << false << QStringList{"86"} << 0 << 0;
    }

    void wearerListEdges()
    {
        QFETCH(QString, payload);
        // One watch is cached beforehand so that "kept" and "forgotten" give different results.
        data()->saveNewDeviceArray({device("86", "1", "A")});
        const QVariant result = QZ_SocketWearer::parseWearerListPackage(payload);
        QTEST(result.isValid(), "listReturned");
        QTEST(cachedImeis(), "imeisAfter");
        QTEST(int(mPosted.size()), "posted");
        QTEST(int(mNotifier.shownOfKind("alert").size()), "alerts");
    }

    // The contents of para choose the request form: a bindingValidationCode goes out alone, while
    // a validationCode comes with a full wearer record.
    void bindRequests()
    {
        const QString byCode = QZ_SocketWearer::packageAddWearData(
            {{"id", 8021}, {"para", QVariantMap{{"bindingValidationCode", "123456"}}}});
        QCOMPARE(byCode, QString(R"(C_WEARER&8021&{"bindingValidationCode":"123456"})"));
        // The form uses the saved key names, and packing turns them back into wire names, for
        // example wearName into name and markPicID into markPicId.
        const QVariantMap form{{"relationShipPic", 1}, {"mobile", "139"}, {"birthDay", "20180506"}, {"weight", 25},
                               {"markPicID", 0},      {"imei", "86"},    {"height", 120},          {"relationShip", 2},
                               {"userMobile", "138"}, {"gender", 1},     {"wearName", "Ann"},      {"avatarFn", ""},
                               {"relationshipName", "Aunt"}};
        const QString byForm = QZ_SocketWearer::packageAddWearData(
            {{"id", 8020}, {"para", QVariantMap{{"validationCode", "777"}, {"wearer", form}}}});
        QVERIFY(byForm.startsWith("C_WEARER&8020&"));
        const QVariantMap json = QZ_SocketCommandSupport::decodeJson(byForm.section('&', 2)).toMap();
        QCOMPARE(json.value("name").toString(), QString("Ann"));
        QCOMPARE(json.value("dob").toString(), QString("20180506"));
        QCOMPARE(json.value("relationshipPic").toInt(), 1);
        // A missing key would read as 0 too. The size check below is what shows that a zero is
        // sent and not treated as empty.
        QCOMPARE(json.value("markPicId").toInt(), 0);
        QCOMPARE(json.value("validationCode").toString(), QString("777"));
        QCOMPARE(json.value("relationshipName").toString(), QString("Aunt"));
        QVERIFY(!json.contains("avatarFn")); // empty optional keys stay out
        // Thirteen form entries, less the empty avatarFn, plus the validationCode make 13.
        QCOMPARE(json.size(), 13);
        // One missing required field makes the packer return empty text instead of a partial
        // request.
        QVariantMap incomplete = form;
        incomplete.remove("gender");
        QCOMPARE(QZ_SocketWearer::packageAddWearData(
                     {{"id", 8020}, {"para", QVariantMap{{"validationCode", "777"}, {"wearer", incomplete}}}}),
                 QString());
    }

    void bindReplyMergesTheScreensRecord()
    {
        // The screen's record has the same imei as the reply. Where both have a value the screen's
        // wins, so wearName stays "From screen", while wearID can only come from the server.
        data()->setMNewDeviceInfo({{"imei", "86"}, {"wearName", "From screen"}, {"relationshipName", "Aunt"}});
        const QVariantMap userInfo =
            QZ_SocketWearer::parseAddWearData(R"(R_C_WEARER&0&8020&{"id":9,"imei":"86","name":"From server"})");
        // The id is the reply's third field, kept as text, so it must be compared with a string
        // and not with the number 8020.
        QCOMPARE(userInfo.value("id"), QVariant(QString("8020")));
        const QVariantMap stored = data()->getOneDeviceInfoByImei("86");
        QCOMPARE(stored.value("wearName").toString(), QString("From screen"));
        QCOMPARE(stored.value("wearID").toString(), QString("9"));
        QCOMPARE(userInfo.value("para").toMap().value("wearer").toMap().value("relationshipName").toString(),
                 QString("Aunt"));
        QCOMPARE(mDeviceUpdates, QList{QZ_DeviceChanged::What::Added});

        // In a failed bind the fourth field is plain text, and it reaches the screen as para.msg
        // in the posted notice.
        QZ_SocketWearer::parseAddWearData("R_C_WEARER&E201&8021&验证码错误");
        QCOMPARE(mNotifier.shownOfKind("alert").size(), 0); // the screen reports a failed bind
        QCOMPARE(mPosted.last().value("id"), QVariant(QString("8021")));
        QCOMPARE(mPosted.last().value("para").toMap().value("msg").toString(), QString("验证码错误"));
    }

    void bindReplySendsItsFollowUpsThroughThePackageSender()
    {
        QZ_SocketCommandTable &table = QZ_SocketEngine::shareQZSocket()->commandTable();
        QZ_SocketSilentTime::registerCommands(table); // the silent-range query is packed from its record
        QStringList sent;
        // The second field is cut out of each payload so the expected text doesn't depend on it.
        // The lambda holds a reference to the local list, so the sink must not outlive this
        // function.
        QZ_SocketPackageSender::setSink([&sent](const QString &payload) {
            sent << payload.section(QLatin1Char('&'), 0, 0) + QLatin1Char('&') + payload.section(QLatin1Char('&'), 2);
            return true;
        });
        QZ_SocketWearer::parseAddWearData(R"(R_C_WEARER&0&8020&{"id":9,"imei":"86","name":"Ann"})");
        // The sink and the command table are undone before the check, because a failing QCOMPARE
        // returns at once and would leave both in place for later tests.
        QZ_SocketPackageSender::setSink({});
        table.clear();
        // A successful bind sends exactly these three queries, in this order, for the imei in the
        // reply.
        QCOMPARE(sent, (QStringList{R"(Q_TRACKER_INFO&{"imei":"86"})", R"(Q_TLD&{"imei":"86"})", R"(Q_MUTE_RANGE&{"imei":"86"})"}));
    }

    void updateRequestAndReply()
    {
        QVariantMap para{{"wearID", "9"}, {"relationShipPic", 1}, {"mobile", "139"}, {"birthDay", "20180506"},
                         {"weight", 25},  {"markPicID", 0},       {"imei", "86"},    {"height", 120},
                         {"relationShip", 2}, {"userMobile", "138"}, {"gender", 1},  {"wearName", "Ann"},
                         {"prevUserMobile", "137"}};
        const QString text = QZ_SocketWearer::packageUpdateWearData({{"id", 8022}, {"para", para}});
        const QVariantMap json = QZ_SocketCommandSupport::decodeJson(text.section('&', 2)).toMap();
        QCOMPARE(json.value("id").toString(), QString("9"));
        QCOMPARE(json.value("prevUserMobile").toString(), QString("137"));
        // An update must say which wearer it changes, so without wearID the packer returns empty
        // text.
        para.remove("wearID");
        QCOMPARE(QZ_SocketWearer::packageUpdateWearData({{"id", 8022}, {"para", para}}), QString());

        // The second watch is there to show that the reply changes only the record with the
        // matching imei.
        data()->saveNewDeviceArray({device("86", "9", "Ann"), device("87", "10", "Bob")});
        QZ_SocketWearer::parseUpdateWearData(R"(R_U_WEARER&0&s&{"id":9,"imei":"86","name":"Anna","height":130})");
        QCOMPARE(data()->getOneDeviceInfoByImei("86").value("height").toInt(), 130);
        QCOMPARE(data()->getOneDeviceInfoByImei("87").value("wearName").toString(), QString("Bob"));
        QCOMPARE(mDeviceUpdates, QList{QZ_DeviceChanged::What::Modified});
        // Unlike the bind reply, this notice carries no id key.
        QVERIFY(!mPosted.last().contains("id"));
        // Here the parser itself shows the alert on failure, whereas a failed bind leaves that to
        // the screen.
        QZ_SocketWearer::parseUpdateWearData("R_U_WEARER&E1&s&busy");
        QCOMPARE(mNotifier.shownOfKind("alert").size(), 1);
    }

    void unbindRemovesTheWatchTheRequestNamed()
    {
        data()->saveNewDeviceArray({device("86", "9", "Ann"), device("87", "10", "Bob")});
        // The success reply says only "ok" and names no wearer, so the stamp in the request's
        // second field is the one link from reply to watch.
        const QString request = QZ_SocketWearer::packageDeleteDevice({{"id", 8023}, {"para", QVariantMap{{"wearID", 9}}}});
        const QString stamp = request.section('&', 1, 1);
        QCOMPARE(request, "D_WEARER&" + stamp + "&9");
        // Meanwhile the screen moved on to the other watch.
        data()->setMNewDeviceInfo(device("87", "10", "Bob"));

        QZ_SocketWearer::parseDeleteDevice("R_D_WEARER&0&" + stamp + "&ok");

        QCOMPARE(cachedImeis(), QStringList{"87"});
        QCOMPARE(mDeviceUpdates, QList{QZ_DeviceChanged::What::Deleted});
        QCOMPARE(mNotifier.shownOfKind("toast").size(), 1);
        QVERIFY(!data()->mNewDeviceInfo().isEmpty());
        // A repeated or unknown echo removes nothing but still reports.
        QZ_SocketWearer::parseDeleteDevice("R_D_WEARER&0&" + stamp + "&ok");
        QCOMPARE(cachedImeis(), QStringList{"87"});
        // Two notices in all, one for each reply, while the single toast still dates from the
        // first.
        QCOMPARE(mPosted.size(), 2);
        QCOMPARE(mNotifier.shownOfKind("toast").size(), 1);
    }

    // The dropped link empties the list of pending unbinds. The same reply without the drop would
    // remove watch 86, as the test above shows for a matching stamp.
    void anUnbindInFlightIsForgottenWhenTheLinkDrops()
    {
        data()->saveNewDeviceArray({device("86", "9", "Ann")});
        const QString request = QZ_SocketWearer::packageDeleteDevice({{"id", 8023}, {"para", QVariantMap{{"wearID", 9}}}});
        QZ_SessionNotices::publish(QZ_LinkDropped{});
        // A reply echoing the old stamp after a reconnect names no watch any more.
        QZ_SocketWearer::parseDeleteDevice("R_D_WEARER&0&" + request.section('&', 1, 1) + "&ok");
        QCOMPARE(cachedImeis(), QStringList{"86"});
    }

    void unbindFailureAndRefusedRequests()
    {
        data()->saveNewDeviceArray({device("86", "9", "Ann")});
        const QString request = QZ_SocketWearer::packageDeleteDevice({{"para", QVariantMap{{"wearID", "9"}}}});
        // An error status keeps the watch cached and raises an alert, even though the stamp
        // matches a pending request.
        QZ_SocketWearer::parseDeleteDevice("R_D_WEARER&E3&" + request.section('&', 1, 1) + "&no");
        QCOMPARE(cachedImeis(), QStringList{"86"});
        QCOMPARE(mNotifier.shownOfKind("alert").size(), 1);
        // The wearID is sent as a bare field, so a value containing '&' would split into two
        // fields and is refused. A missing wearID is refused as well.
        QCOMPARE(QZ_SocketWearer::packageDeleteDevice({{"para", QVariantMap{{"wearID", "9&8"}}}}), QString());
        QCOMPARE(QZ_SocketWearer::packageDeleteDevice({{"para", QVariantMap()}}), QString());
    }

    // A push has no status or echoed field, just the command and a JSON body. The word null in
    // desc is replaced by the cached wearer name in quotes; for an unknown imei the text stays as
    // received.
    void membershipPush_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("imeisAfter");
        QTest::addColumn<bool>("adminOf86");
        QTest::addColumn<QString>("alert");
        QTest::newRow("removed from a bound watch")
            << R"(P_WADC&{"action":1,"imei":"86","desc":"你已被移出null的成员"})" << QStringList{"87"} << false
            << R"(你已被移出"Ann"的成员)";
        QTest::newRow("removed from an unknown watch")
            << R"(P_WADC&{"action":1,"imei":"99","desc":"你已被移出null的成员"})" << QStringList{"86", "87"} << false
            << "你已被移出null的成员";
        // The imei comes as a number here and must still match the cached text "86".
        QTest::newRow("made administrator") << R"(P_WADC&{"action":2,"imei":86,"desc":"null管理员"})"
                                            << QStringList{"86", "87"} << true << R"("Ann"管理员)";
        // An unknown action or an unreadable body changes no watch and shows no alert, yet one
        // notice is still posted.
        QTest::newRow("other action") << R"(P_WADC&{"action":3,"imei":"86"})" << QStringList{"86", "87"} << false << "";
        QTest::newRow("not JSON") << "P_WADC&garbage" << QStringList{"86", "87"} << false << "";
    }

    void membershipPush()
    {
        QFETCH(QString, payload);
        QFETCH(QString, alert);
        data()->saveNewDeviceArray({device("86", "9", "Ann"), device("87", "10", "Bob")});
        // Makes watch 87 current through its wearID 10, so the check below shows that losing 86
        // doesn't disturb the selection.
        data()->checkCurHandleDeviceInfo(10);
        QZ_SocketWearerMembers::parseTrackerChangeMemeberPush(payload);
        QTEST(cachedImeis(), "imeisAfter");
        // In the row that removes watch 86, the lookup finds no isAdmin value and so reads as
        // false.
        QTEST(data()->getOneDeviceInfoByImei("86").value("isAdmin").toBool(), "adminOf86");
        QCOMPARE(data()->mCurDeviceInfo().value("imei").toString(), QString("87"));
        const auto alerts = mNotifier.shownOfKind("alert");
        QCOMPARE(alerts.isEmpty() ? QString() : alerts.first().text, alert);
        QCOMPARE(mPosted.size(), 1);
        QCOMPARE(mPosted.first().value("cmd").toString(), QString("P_WADC"));
    }

    void productInformationMergesWithoutNotice()
    {
        data()->saveNewDeviceArray({device("86", "9", "Ann")});
        QVERIFY(QZ_SocketTrackerInfo::parseQueryTrackInfoData(
            R"(R_Q_TRACKER_INFO&0&s&{"imei":86,"productId":"p3708","sVer":"SV2","online":0,"fnStatus":{"fns":[],"imei":"86"}})"));
        const QVariantMap stored = data()->getOneDeviceInfoByImei("86");
        QCOMPARE(stored.value("productId").toString(), QString("p3708"));
        QCOMPARE(stored.value("wearName").toString(), QString("Ann"));
        // The merge is announced as a Shortcut change alone, with no Modified change and no
        // QZ_SocketReadData notice.
        QCOMPARE(mDeviceUpdates, QList{QZ_DeviceChanged::What::Shortcut});
        QVERIFY(mPosted.isEmpty());
        // An error status or an empty imei makes the parser return false, and neither shows an
        // alert, unlike a failed wearer list.
        QVERIFY(!QZ_SocketTrackerInfo::parseQueryTrackInfoData("R_Q_TRACKER_INFO&E1&s&busy"));
        QVERIFY(!QZ_SocketTrackerInfo::parseQueryTrackInfoData(R"(R_Q_TRACKER_INFO&0&s&{"imei":""})"));
        QVERIFY(mNotifier.shown().isEmpty());
    }

    void bindingCodeReplies()
    {
        // Only the part from the third field on is compared, which leaves the second field out of
        // the check.
        QCOMPARE(QZ_SocketValidationCode::packageGetBindingValidationCode({{"para", QVariantMap{{"imei", "86"}}}}).section('&', 2),
                 QString(R"({"imei":"86"})"));
        QCOMPARE(QZ_SocketValidationCode::packageSendWatchCode({{"para", QVariantMap()}}), QString());
        const QVariantMap code = QZ_SocketValidationCode::parseGetBindingValidationCode(
            R"(R_G_BINDING_VALIDATION_CODE&0&s&{"code":"123456","survival":30,"x":1})");
        // The reply's status is added to para beside the two expected keys, and the unknown key x
        // is dropped.
        QCOMPARE(code.value("para").toMap(), (QVariantMap{{"status", "0"}, {"code", "123456"}, {"survival", 30}}));
        // For this status the alert shows a fixed text and not the "x" sent in the reply.
        QZ_SocketValidationCode::parseSendWatchCode("R_G_TRACKER_VALIDATION_CODE&W001&s&x");
        QCOMPARE(mNotifier.shownOfKind("alert").first().text, QString("该手表不在线"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// at the end of it.
QZ_TEST_REGISTER(TstSocketWearer)
#include "tst_socketwearer.moc"
