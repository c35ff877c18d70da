/*
 * Drives the home-school manager end to end against a simulated server through one shared fixture.
 * A typical case logs in, lets the manager read its configuration, then sends a request or pushes
 * a raw frame, waits for the reply word to be read, and compares the in-memory model, the stored
 * configurations and the answers the fixture collected. Server behaviour that a case needs from
 * the start, such as the engine switch or empty data, has to be set before the login, because the
 * login is what fetches the configuration.
 */
#include "HomeSchoolFixture.h"
#include "QZLib.h"
#include "QZ_SocketLocMark.h"

// Lets the request kind be a QtTest column, which the table of unreadable replies relies on.
Q_DECLARE_METATYPE(QZ_HomeSchoolAnswer::Request)

// The manager against the simulator: the configuration after login, places matched by "order",
// the period save's one announcement, the server's or the phone's engine, accounts and watches
// that go, and replies it cannot read.
class TstHomeSchoolManager : public QObject {
    Q_OBJECT
    using Request = QZ_HomeSchoolAnswer::Request;
    // One fixture serves the whole class: started once, then set up and torn down around each
    // case, so collected answers belong to the running case.
    HomeSchoolFixture f;

    // The answers to one kind of request, in order, each as whether it was done and the server's status.
    QStringList outcomes(Request request) const
    {
        // The text joins both facts, so "done:0" is a success with status 0 and "refused:7" a
        // failure with status 7. An empty list means no answer of that kind came, which is how the
        // cases below prove silence.
        QStringList found;
        for (const QZ_HomeSchoolAnswer &answer : f.answers)
            if (answer.request == request)
                found << (answer.succeeded ? "done:" : "refused:") + answer.status;
        return found;
    }

private slots:
    // QtTest runs none of the cases when this check fails, so a server that cannot start gives one
    // failure here.
    void initTestCase() { QVERIFY(f.start()); }
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void configurationArrivesAfterLogin()
    {
        QVERIFY(f.logIn());
        QZ_NewHomeSchoolManager *manager = f.manager();
        // Checked straight after the login with no further wait, so the fixture's login has to
        // return only once the configuration has been taken in.
        QCOMPARE(manager->managerStatus(), 1);
        QVERIFY(!manager->serverManagerMode());
        const QZ_NewHomeSchoolConfigModel &vq71 = f.vq71();
        QVERIFY(vq71.onOroff);
        QCOMPARE(vq71.imei, f.kImei);
        QCOMPARE(vq71.schoolPostion.value("name").toString(), QString("福田小学"));
        QCOMPARE(vq71.homePostionArray.size(), 2);
        QCOMPARE(vq71.homeSchoolTimeInfo.morningInSchoolTime.name, QString("上午在校"));
        QCOMPARE(outcomes(Request::LoadConfigurations), QStringList{"done:0"});
        QCOMPARE(f.storedConfigs().size(), 2); // the vq71's and the p3708's
        // The home tab's status record shows each watch's switch.
        QVERIFY(QZLib::shareQZ()->getOneTrackerSetInfo(f.kImei).value("12").toBool());
        // The second watch is checked as off, so a switch copied to every watch would fail here.
        QVERIFY(!QZLib::shareQZ()->getOneTrackerSetInfo("860000000000029").value("12").toBool());
    }

    void newHomeMatchedByOrderGoesFirst()
    {
        QVERIFY(f.logIn());
        // Drops the frames of the login, so index 0 below is the first place sent.
        f.app.server.clearReceived();
        // Both places go out before either reply is awaited, so two are pending at once and each
        // reply has to find its own.
        f.manager()->addLocation({{"name", "外婆家"}, {"latitude", 22.55}, {"longitude", 114.05}}, f.kWearer, f.kImei, "1");
        f.manager()->addLocation({{"name", "姑姑家"}, {"latitude", 22.56}, {"longitude", 114.05}}, f.kWearer, f.kImei, "1");
        QVERIFY(f.app.waitForRead("R_C_LOCATION_INFO", 2));
        const QVariantList sent = f.bodiesOf("C_LOCATION_INFO");
        QCOMPARE(sent.size(), 2);
        const QVariantMap first = sent.at(0).toList().first().toMap();
        QCOMPARE(first.value("wearerId").toString(), f.kWearer);
        QCOMPARE(first.value("type").toString(), QString("1"));
        QCOMPARE(first.value("coordinateType").toInt(), 4);
        // Consecutive order numbers keep two places added in quick succession apart; equal ones
        // would let a reply complete the wrong place.
        QCOMPARE(sent.at(1).toList().first().toMap().value("order").toLongLong(), first.value("order").toLongLong() + 1);

        const QList<QVariantMap> homes = f.vq71().homePostionArray;
        // The two homes from the login plus the two new ones. Each accepted place goes to the
        // front, so the one added last ends at index 0 and pushes the earlier one to index 1.
        QCOMPARE(homes.size(), 4);
        QCOMPARE(homes.at(0).value("name").toString(), QString("姑姑家"));
        QCOMPARE(homes.at(1).value("name").toString(), QString("外婆家"));
        // Neither the id nor the update time was in the map given to addLocation, so both must
        // have been filled in by the time the reply was handled.
        QVERIFY(!homes.at(0).value("id").toString().isEmpty());
        QVERIFY(!homes.at(0).value("lastUpdateTime").toString().isEmpty());
        // An accepted place leaves the pending list; one left behind could be matched again by a
        // later reply.
        QVERIFY(f.manager()->willHandlePostionArray().isEmpty());
        QCOMPARE(outcomes(Request::AddPlace), (QStringList{"done:0", "done:0"}));
        const QVariantMap stored = f.storedConfigs().first().toMap();
        QCOMPARE(stored.value("homePostionArray").toList().first().toMap().value("name").toString(), QString("姑姑家"));
    }

    void unknownOrderAddsNothingButPosts()
    {
        QVERIFY(f.logIn());
        const int homes = int(f.vq71().homePostionArray.size());
        // No place was sent, so nothing pending carries order 999. The home list stays as it was,
        // yet the answer is still announced with the frame's own status 0.
        f.app.server.push(R"(R_C_LOCATION_INFO&0&20261214090000_8086&[{"order":"999","id":77,"wearerId":5001}])");
        QVERIFY(f.app.waitForRead("R_C_LOCATION_INFO"));
        QCOMPARE(f.vq71().homePostionArray.size(), homes);
        QCOMPARE(outcomes(Request::AddPlace), QStringList{"done:0"});
    }

    void periodSaveAnnouncedOnceAfterItsLastReply()
    {
        QVERIFY(f.logIn());
        // The updates' reply comes late and refused: the announcement carries its status.
        f.app.server.on("U_LOCATION_TIMES", [](const DevServerFrame &request) {
            // The reply is built as word, status, the request's own field 1 echoed back, then the
            // body. Status 7 makes it a refusal.
            return QByteArrayList{"R_U_LOCATION_TIMES&7&" + request.field(1).toUtf8() + "&busy"};
        }, 300);
        f.app.server.clearReceived();
        HomeShoolTimeInfo periods = f.vq71().homeSchoolTimeInfo;
        // A period without an id is created and one with an id is updated. Clearing one of the
        // four therefore splits the save into two requests, a create with 1 period and an update
        // with 3, as the sizes below confirm.
        periods.morningInSchoolTime.timeId.clear();
        f.manager()->savePeriodToServer(periods);
        // The count of outstanding replies is what holds the announcement back: 2 here, and the
        // save is answered when it reaches 0.
        QCOMPARE(f.manager()->timeRequestCount(), 2);
        QVERIFY(f.app.waitForRead("R_C_LOCATION_TIMES"));
        // The create has been accepted by now, but one reply is outstanding, so nothing may be
        // announced yet.
        QVERIFY(outcomes(Request::SavePeriods).isEmpty());
        QCOMPARE(f.vq71().homeSchoolTimeInfo.morningInSchoolTime.timeId.isEmpty(), false); // the new id
        QVERIFY(f.app.waitForRead("R_U_LOCATION_TIMES"));
        QCOMPARE(outcomes(Request::SavePeriods), QStringList{"refused:7"});
        QCOMPARE(f.bodiesOf("C_LOCATION_TIMES").first().toList().size(), 1);
        // A new period has no id to be recognised by, so it is sent with an order, as new places
        // are.
        QVERIFY(!f.bodiesOf("C_LOCATION_TIMES").first().toList().first().toMap().value("order").toString().isEmpty());
        QCOMPARE(f.bodiesOf("U_LOCATION_TIMES").first().toList().size(), 3);
        QVERIFY(f.manager()->willHandleTimeArray().isEmpty()); // the refusal dropped the rest
    }

    // A refused create followed by an accepted update is a refused save.
    void periodSaveAnswersItsFirstRefusal()
    {
        QVERIFY(f.logIn());
        f.app.server.on("C_LOCATION_TIMES", [](const DevServerFrame &request) {
            return QByteArrayList{"R_C_LOCATION_TIMES&5&" + request.field(1).toUtf8() + "&refused"};
        });
        HomeShoolTimeInfo periods = f.vq71().homeSchoolTimeInfo;
        // Again one create and one update. Only the create is scripted to refuse; the update gets
        // the simulator's normal reply.
        periods.noonRestTime.timeId.clear();
        f.manager()->savePeriodToServer(periods);
        QVERIFY(f.app.waitForRead("R_C_LOCATION_TIMES"));
        QVERIFY(f.app.waitForRead("R_U_LOCATION_TIMES"));
        // One answer for two replies, and it keeps status 5: the later success must not overwrite
        // the earlier refusal.
        QCOMPARE(outcomes(Request::SavePeriods), QStringList{"refused:5"});
    }

    void linkDropBetweenRepliesAnnouncesNothing()
    {
        QVERIFY(f.logIn());
        // An empty list of frames means the server stays silent, which leaves the update
        // outstanding when the link goes.
        f.app.server.on("U_LOCATION_TIMES", [](const DevServerFrame &) { return QByteArrayList{}; });
        HomeShoolTimeInfo periods = f.vq71().homeSchoolTimeInfo;
        periods.noonRestTime.timeId.clear();
        f.manager()->savePeriodToServer(periods);
        QVERIFY(f.app.waitForRead("R_C_LOCATION_TIMES"));
        // The count went from 2 to 1 with the create's reply, so the drop falls between the two.
        QCOMPARE(f.manager()->timeRequestCount(), 1);
        f.app.server.dropConnections();
        // The client notices the lost link through the event loop, so the reset to 0 has to be
        // waited for rather than read at once.
        QVERIFY(QTest::qWaitFor([] { return HomeSchoolFixture::manager()->timeRequestCount() == 0; }, QZTest::kEventMsecs));
        // A late reply (a later link) finds nothing awaited.
        QZ_SocketLocMark::responseUpdateLocationTimes(R"(R_U_LOCATION_TIMES&0&20261214090000_8089&[{"id":1,"wearerId":5001,"result":1}])");
        QVERIFY(outcomes(Request::SavePeriods).isEmpty());
    }

    // "false", an empty value and a missing one leave the phone's engine in charge, while "true"
    // and an arbitrary text such as "yes" choose the server's. The test for the phone is therefore
    // not simply "differs from true".
    void pushNewHomeSchoolChoosesTheEngine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("serverMode");
        QTest::newRow("false") << "false" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("other text") << "yes" << true;
    }
    void pushNewHomeSchoolChoosesTheEngine()
    {
        QFETCH(QString, value);
        QFETCH(bool, serverMode);
        // Set before the login, since the value arrives with the configuration fetched there.
        f.app.simulation->peoplePlaces().setPushNewHomeSchool(value);
        QVERIFY(f.logIn());
        QCOMPARE(f.manager()->serverManagerMode(), serverMode);
        QCOMPARE(f.manager()->managerStatus(), 1);
    }

    void emptyDataLeavesTheServerInCharge()
    {
        f.app.simulation->peoplePlaces().setHomeSchool({}, {});
        QVERIFY(f.logIn());
        // With no configuration the mode differs from the normal login, but status 1 still marks
        // the load as finished, so empty data does not count as a failure.
        QVERIFY(f.manager()->serverManagerMode());
        QCOMPARE(f.manager()->managerStatus(), 1);
    }

    void anotherAccountStartsEmpty()
    {
        QVERIFY(f.logIn());
        QVERIFY(f.manager()->findConfigByWearId(f.kWearer));
        // Kept as a copy, because the logout and the second login replace the global value.
        const QString firstUid = QZ_GlobalData::shareQZData()->mLoginUidStr;
        QZLib::shareQZ()->qzSureLogout();
        QVERIFY(f.manager()->homeSchoolConfigArray().isEmpty());
        QCOMPARE(f.manager()->managerStatus(), 0);
        // The shared library object is dropped and the words read so far are forgotten, so the
        // second login starts afresh and cannot be satisfied by a reply that the first one read.
        QZLib::destoryLib();
        f.app.readWords.clear();
        QVERIFY(f.logIn("13800000002", "demo5678"));
        QVERIFY(QZ_GlobalData::shareQZData()->mLoginUidStr != firstUid);
        // Checked in memory here and in storage below, since either could carry the first
        // account's watch over.
        QVERIFY(!f.manager()->findConfigByWearId(f.kWearer));
        for (const QVariant &stored : f.storedConfigs())
            QVERIFY(stored.toMap().value("wearID").toString() != f.kWearer);
    }

    void forgottenWatchLosesItsConfiguration()
    {
        QVERIFY(f.logIn());
        QZ_GlobalData::shareQZData()->deleteOneDeviceInfo(f.kWearer);
        QVERIFY(!f.manager()->findConfigByWearId(f.kWearer));
        // Forgetting a watch also rewrites the store: 2 entries become 1, then 0 once watch 5002
        // goes too.
        QCOMPARE(f.storedConfigs().size(), 1);
        QZ_GlobalData::shareQZData()->deleteOneDeviceInfo("5002");
        QVERIFY(f.storedConfigs().isEmpty()); // the empty list is written
    }

    void unreadableRepliesEndWithTheirCode_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("word");
        QTest::addColumn<Request>("request");
        // Each frame in this table reports status 0 and holds well-formed JSON of the wrong shape,
        // such as a list where a record belongs. The failure can thus come only from reading the
        // body.
        QTest::newRow("place item not a record") << QByteArray("R_C_LOCATION_INFO&0&1_8086&[[1,2]]") << "R_C_LOCATION_INFO"
                                                 << Request::AddPlace;
        QTest::newRow("place id a list") << QByteArray(R"(R_U_LOCATION_INFO&0&1_8089&[{"id":[1]}])") << "R_U_LOCATION_INFO"
                                         << Request::UpdatePlace;
        QTest::newRow("period delete data a record") << QByteArray(R"(R_D_LOCATION_TIMES&0&1_8092&{"id":1})")
                                                     << "R_D_LOCATION_TIMES" << Request::DeletePeriods;
        QTest::newRow("configuration places a record") << QByteArray(R"(R_Q_LOCATION_DATA&0&1_8090&[{"locationInfos":{"a":1}}])")
                                                       << "R_Q_LOCATION_DATA" << Request::LoadConfigurations;
    }
    void unreadableRepliesEndWithTheirCode()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, word);
        QFETCH(Request, request);
        QVERIFY(f.logIn());
        // Taken before the push, to show that a reply is either applied whole or not at all.
        const QVariantMap before = f.vq71().modelDataToStoreData();
        // The login already produced a successful load answer; without this the configuration row
        // would find two answers instead of one.
        f.forgetTold();
        f.app.server.push(frame);
        // The login has read R_Q_LOCATION_DATA once, so that row waits for its second reading. The
        // other words appear for the first time.
        QVERIFY(f.app.waitForRead(word, word == "R_Q_LOCATION_DATA" ? 2 : 1));
        QCOMPARE(outcomes(request), QStringList{"refused:111111"});
        QCOMPARE(f.vq71().modelDataToStoreData(), before);
        // An unreadable configuration takes the status from 1 back to 0 although the model keeps
        // its earlier contents.
        if (word == "R_Q_LOCATION_DATA")
            QCOMPARE(f.manager()->managerStatus(), 0);
    }

    void pushedEventIsKeptShownAndSaved()
    {
        f.app.simulation->peoplePlaces().setPushNewHomeSchool("true"); // the server's events alone
        QVERIFY(f.logIn());
        f.app.notifier.clear();
        // The event is dated today at 08:00, and the same string is expected back from the store
        // below.
        const QString day = QDate::currentDate().toString("yyyyMMdd");
        // One log entry as an object, as the server may send it.
        f.app.server.push(R"(P_HS&{"wearerId":5001,"content":"小明已到校","tldTime":")" + day.toUtf8()
                          + R"(080000","alertMsgCode":4,"alertMsgSubcode":0})");
        QVERIFY(f.app.waitForRead("P_HS"));
        // One push has four effects checked here: the wearer is announced, a toast shows the
        // manager's own wording for the event code, an alert shows the server's content text, and
        // the event is stored.
        QCOMPARE(f.childEvents, QStringList{f.kWearer});
        QCOMPARE(f.app.notifier.textsOfKind("toast"), QStringList{"小明:早上已到达学校"});
        QVERIFY(f.app.alertTexts().contains("温馨提示|小明已到校"));
        const QVariantList events = f.storedConfigs().first().toMap().value("eventDicArray").toList();
        // Guards the call to last() below, which must not run on an empty list.
        QVERIFY(!events.isEmpty());
        QCOMPARE(events.last().toMap().value("time").toString(), day + "080000");
    }
};

// The class is declared in a .cpp file and uses Q_OBJECT, so the .moc file has to be included
// after it for its meta-object code to be built.
QZ_TEST_REGISTER(TstHomeSchoolManager)
#include "tst_homeschoolmanager.moc"
