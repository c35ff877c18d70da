/*
 * Drives the place picker's map through simulated taps and drags, then checks the camera target,
 * the address label and what a save hands on. Except for startCentre, which calls the deciding
 * rule directly, the tests open a picker on a fresh login and let the screens settle before they
 * look. The geocoder answers when a test tells it to, so a test can choose whether an address
 * comes in time, late or not at all. A save in states 1001, 1002, 1004 and 1005 is read from the
 * asking screen's answers, one in 1003 from the records sent to the server.
 */
#include "PlaceScreenFixture.h"
#include "QZTest.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_MapSearchViewController.h"
#include "QZ_MapView.h"
#include "QZ_PlacePickerState.h"
#include "QZ_SocketLocMark.h"

#include <QLabel>
#include <QPushButton>

using Picker = QZ_ArrivalMarkLocationViewController;
using StartFrom = QZ_PlacePickerState::StartFrom;
// The from column of startCentre_data holds this enum, and test data columns carry their values
// through Qt's meta-type system.
Q_DECLARE_METATYPE(StartFrom)

// The place picker against the simulated server with the demo world: where it starts, what each
// state allows, the address that belongs to the centre, handing the place back, and the go-home
// address it stores itself.
class TstPlacePicker : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    // Built from mApp, so it must stay declared after it: members are constructed in declaration
    // order and destroyed in reverse.
    PlaceScreenFixture mPlaces{mApp};
    const QString vq71 = PlaceScreenFixture::vq71;
    const QGeoCoordinate kWatch{22.543096, 114.057865}; // the vq71's report
    // About 460 m from kWatch, so a map that starts from the wrong one of the two cannot pass the
    // half-metre check in near().
    const QGeoCoordinate kSet{22.5462, 114.0549};

    static QVariantMap at(const QGeoCoordinate &point) { return {{"lat", point.latitude()}, {"lon", point.longitude()}}; }
    // The state is inserted last and replaces a "state" entry in the extra arguments.
    Picker *openPicker(int state, const QVariantMap &more = {}, int mapType = QZ_SystemConfig::kMapTypeAMap)
    {
        QVariantMap args = more;
        args.insert("state", state);
        return mPlaces.open<Picker>("QZ_ArrivalMarkLocationViewController", vq71, args, mapType);
    }
    static QGeoCoordinate centreOf(Picker *picker) { return picker->mapView()->camera().target; }
    // Half a metre absorbs rounding in the map's projection. Both points must be valid: distanceTo
    // gives 0 for an invalid coordinate, which would count as near.
    static bool near(const QGeoCoordinate &a, const QGeoCoordinate &b) { return a.distanceTo(b) < 0.5; }
    // Does not wait for the map to come to rest, so a caller that reads the centre afterwards has
    // to settle first.
    static void dragMap(Picker *picker) { WindowInput::drag(picker->mapView(), QPoint(180, 300), QPoint(-90, -120)); }
    // Moves the map by hand and lets it come to rest.
    static void moveMap(Picker *picker)
    {
        dragMap(picker);
        PlaceScreenFixture::settle();
    }

private slots:
    // If the start fails here, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(mApp.start()); }
    // Qt Test calls this before each data row too, so no row sees the cache, toasts or screens
    // that an earlier row left.
    void init()
    {
        mApp.setUp();
        QVERIFY(mPlaces.logIn());
    }
    // The screens are closed first, while the application they run on is still set up.
    void cleanup()
    {
        mPlaces.close();
        mApp.tearDown();
    }

    // The order of choice is the set coordinate, then the watch, then the phone. State 1005 leaves
    // the watch out, even when its fix is good.
    void startCentre_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QVariantMap>("set");
        QTest::addColumn<QVariantMap>("watch");
        QTest::addColumn<StartFrom>("from");
        const QVariantMap home{{"lat", 22.5462}, {"lon", 114.0549}};
        const QVariantMap watch{{"lat", 22.5431}, {"lon", 114.0579}};
        QTest::newRow("set coordinate") << 1002 << home << watch << StartFrom::SetCoordinate;
        QTest::newRow("set (0, 0) is unset") << 1002 << QVariantMap{{"lat", 0}, {"lon", 0}} << watch << StartFrom::Watch;
        QTest::newRow("set beyond the pole is unset") << 1002 << QVariantMap{{"lat", 91}, {"lon", 114}} << watch << StartFrom::Watch;
        QTest::newRow("set beyond 180 is unset") << 1002 << QVariantMap{{"lat", 22}, {"lon", 181}} << watch << StartFrom::Watch;
        // Read as a plain number, "north" would become 0 and give (0, 114), a valid position.
        // Unreadable text therefore has to be told apart from a real zero.
        QTest::newRow("set text is unreadable") << 1002 << QVariantMap{{"lat", "north"}, {"lon", 114}} << watch << StartFrom::Watch;
        QTest::newRow("chat position: phone") << 1005 << QVariantMap() << watch << StartFrom::Phone;
        QTest::newRow("chat position: set wins") << 1005 << home << watch << StartFrom::SetCoordinate;
        // A single zero is a real place on the equator; the pair (0, 0) in the next row is what
        // counts as no fix.
        QTest::newRow("watch at latitude 0 counts") << 1003 << QVariantMap() << QVariantMap{{"lat", 0}, {"lon", 114}} << StartFrom::Watch;
        QTest::newRow("watch at (0, 0): phone") << 1003 << QVariantMap() << QVariantMap{{"lat", 0}, {"lon", 0}} << StartFrom::Phone;
        // With the missing longitude taken as 0, this would be the valid point (22.5, 0), so a
        // missing key must not be read as zero.
        QTest::newRow("watch without lon: phone") << 1001 << QVariantMap() << QVariantMap{{"lat", 22.5}} << StartFrom::Phone;
        QTest::newRow("no watch location: phone") << 1007 << QVariantMap() << QVariantMap() << StartFrom::Phone;
    }
    void startCentre()
    {
        QFETCH(int, state);
        QFETCH(QVariantMap, set);
        QFETCH(QVariantMap, watch);
        QFETCH(StartFrom, from);
        // The set place is parsed before the call, while the watch's record goes in as the raw map
        // and is judged inside startCentre.
        const QZ_PlacePickerState::Start start =
            QZ_PlacePickerState::startCentre(state, QZ_PlacePickerState::coordinateOf(set), watch);
        QCOMPARE(start.from, from);
        // For the phone the rule names the source but gives no coordinate, because the phone's
        // position arrives later.
        QCOMPARE(start.coordinate.isValid(), from != StartFrom::Phone);
    }

    void theMapStartsThere_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<bool>("setCoordinate");
        QTest::newRow("AMap, set") << QZ_SystemConfig::kMapTypeAMap << true;
        QTest::newRow("AMap, the watch") << QZ_SystemConfig::kMapTypeAMap << false;
        QTest::newRow("Google, set") << QZ_SystemConfig::kMapTypeGoogle << true;
        QTest::newRow("Google, the watch") << QZ_SystemConfig::kMapTypeGoogle << false;
    }
    // After a pan, a trip to the search and back without a choice, the start centre comes back.
    void theMapStartsThere()
    {
        QFETCH(int, mapType);
        QFETCH(bool, setCoordinate);
        // Without a locationCoordinate argument, state 1002 falls back to the watch's report,
        // which is kWatch.
        Picker *picker = openPicker(1002, setCoordinate ? QVariantMap{{"locationCoordinate", at(kSet)}} : QVariantMap(), mapType);
        const QGeoCoordinate start = setCoordinate ? kSet : kWatch;
        QVERIFY(near(centreOf(picker), start));
        if (mapType == QZ_SystemConfig::kMapTypeGoogle)
            QCOMPARE(picker->mapView()->camera().zoom, Picker::kZoom);
        moveMap(picker);
        // Proves that the pan really moved the map. Otherwise the last check would pass even if
        // nothing brought the start centre back.
        QVERIFY(!near(centreOf(picker), start));
        WindowInput::tap(picker->mSearchBtn());
        PlaceScreenFixture::settle();
        auto *search = qobject_cast<QZ_MapSearchViewController *>(mPlaces.navigation->topViewController());
        QVERIFY(search);
        // The search screen is opened with the picker's own state.
        QCOMPARE(search->state(), 1002);
        // Goes back without the delegate call that a choice would make, so the picker has no new
        // place to keep.
        search->naviBackBtnAction();
        PlaceScreenFixture::settle();
        QVERIFY(near(centreOf(picker), start));
    }

    // State 1002 with no set coordinate and an unusable watch fix has no place left, so the map
    // waits for the phone's first position.
    void withoutAPlaceThePhoneDecides()
    {
        // A fix beyond the poles is no place.
        mPlaces.data()->saveOneDeviceLatestDataWithImei(QVariantMap{{"imei", vq71}, {"loc", QVariantMap{{"lat", 95}, {"lon", 114}}}}, vq71);
        Picker *picker = openPicker(1002);
        const QGeoCoordinate phone(22.5380, 114.0560);
        mPlaces.phone.moveTo(phone);
        PlaceScreenFixture::settle();
        QVERIFY(near(centreOf(picker), phone));
        // Taken once: the phone moving on leaves the map where it is.
        mPlaces.phone.moveTo(QGeoCoordinate(22.55, 114.07));
        PlaceScreenFixture::settle();
        QVERIFY(near(centreOf(picker), phone));
    }

    // The saves column stands for three things that go together: the save button, the search
    // button and a map that can be dragged. The last row shows that an unlisted state such as 42
    // gets the title and controls of 1001.
    void eachStateDecides_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("saves");
        QTest::newRow("1001") << 1001 << "家校提醒" << true;
        QTest::newRow("1002") << 1002 << "常用位置" << true;
        QTest::newRow("1003") << 1003 << "一键回家" << true;
        QTest::newRow("1004") << 1004 << "位置修正" << true;
        QTest::newRow("1005") << 1005 << "选位置" << true;
        QTest::newRow("1006") << 1006 << "查看位置" << false;
        QTest::newRow("1007") << 1007 << "查看位置" << false;
        QTest::newRow("other") << 42 << "家校提醒" << true;
    }
    // The title, "保存" and the search, and whether the map follows a drag.
    void eachStateDecides()
    {
        QFETCH(int, state);
        QFETCH(QString, title);
        QFETCH(bool, saves);
        // A set coordinate is passed in every row, so the starting centre depends on neither the
        // watch nor the phone.
        Picker *picker = openPicker(state, {{"locationCoordinate", at(kSet)}});
        QCOMPARE(picker->title(), title);
        QCOMPARE(picker->saveButton() != nullptr, saves);
        QCOMPARE(picker->mSearchBtn() != nullptr, saves);
        const QGeoCoordinate before = centreOf(picker);
        dragMap(picker);
        PlaceScreenFixture::settle();
        // Compares both ways: the centre must have moved where saving is allowed, and must have
        // stayed where it is not.
        QCOMPARE(!near(centreOf(picker), before), saves);
    }

    void theAddressBelongsToTheCentre_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1002") << 1002 << "深圳市福田区福中一路";
        QTest::newRow("1007: the message, a space, the address") << 1007 << "明天带伞 深圳市福田区福中一路";
    }
    // Both rows pass the external message, but only the 1007 row expects it in the label.
    void theAddressBelongsToTheCentre()
    {
        QFETCH(int, state);
        QFETCH(QString, shown);
        Picker *picker = openPicker(state, {{"locationCoordinate", at(kSet)}, {"mExternalStr", "明天带伞"}});
        // Until an address arrives the placeholder stands alone, even in 1007 with a message
        // waiting.
        QCOMPARE(picker->mAddressLabel()->text(), QString("当前地理位置未知"));
        QVERIFY(!mPlaces.reverseCalls().isEmpty());
        // An entry of reverseCalls() is an index into the geocoder's list of calls, and the same
        // number is used to answer that call.
        const int call = mPlaces.reverseCalls().last();
        QVERIFY(near(mPlaces.geocoder.calls().at(call).point, kSet));
        QCOMPARE(mPlaces.geocoder.calls().at(call).radiusMetres, 1000);
        mPlaces.answerAddress(call, "深圳市福田区福中一路");
        QCOMPARE(picker->mAddressLabel()->text(), shown);
        // The message is added for display only; formattedAddress() keeps the bare address.
        QCOMPARE(picker->formattedAddress(), QString("深圳市福田区福中一路"));
    }

    // A move drops the shown address, and an answer for a centre the pin has left is not taken.
    void anAnswerForAnEarlierCentreIsIgnored()
    {
        Picker *picker = openPicker(1002, {{"locationCoordinate", at(kSet)}});
        const int first = mPlaces.reverseCalls().last();
        mPlaces.answerAddress(first, "深圳市福田区福中一路");
        moveMap(picker);
        QCOMPARE(picker->formattedAddress(), QString());
        QCOMPARE(picker->mAddressLabel()->text(), QString("当前地理位置未知"));
        // The move must have caused a request of its own. It stays unanswered for now, so that the
        // next move can make it stale.
        const int second = mPlaces.reverseCalls().last();
        QVERIFY(second != first);
        moveMap(picker);
        // This answers the request for the middle centre, which the pin has left by now, so the
        // address must stay empty.
        mPlaces.answerAddress(second, "深圳市福田区景田路&景华街口");
        QCOMPARE(picker->formattedAddress(), QString());
        // The newest request belongs to the centre under the pin, so its answer is shown.
        mPlaces.answerLastAddress("深圳市福田区益田路");
        QCOMPARE(picker->mAddressLabel()->text(), QString("深圳市福田区益田路"));
    }

    // Handing the place back and closing are separate steps: 1004 delivers its answer like the
    // others but leaves the picker open.
    void saveHandsThePlaceBack_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("closes");
        QTest::newRow("1001 closes") << 1001 << true;
        QTest::newRow("1002 closes") << 1002 << true;
        QTest::newRow("1005 closes") << 1005 << true;
        QTest::newRow("1004 stays") << 1004 << false;
    }
    void saveHandsThePlaceBack()
    {
        QFETCH(int, state);
        QFETCH(bool, closes);
        Picker *picker = openPicker(state, {{"locationCoordinate", at(kSet)}, {"tag", 7}});
        mPlaces.answerLastAddress("深圳市福田区福中一路");
        // The address of the first centre is already in place before this move, so a save that
        // used the old one would be caught below.
        moveMap(picker);
        const QGeoCoordinate centre = centreOf(picker);
        mPlaces.answerLastAddress("深圳市福田区福华路");
        WindowInput::tap(picker->saveButton());
        PlaceScreenFixture::settle();
        // One tap must give one answer; a second call to the asking screen would fail here.
        QCOMPARE(mPlaces.asking->answers.size(), 1);
        const AskingScreen::Answer answer = mPlaces.asking->answers.first();
        QCOMPARE(answer.address, QString("深圳市福田区福华路"));
        QVERIFY(near(answer.centre, centre));
        // The tag given on opening comes back unchanged with the answer.
        QCOMPARE(answer.tag.toInt(), 7);
        QCOMPARE(mPlaces.backOnAskingScreen(), closes);
    }

    // Saving before the centre's address came hands an empty address with the centre.
    void saveBeforeTheAddressHandsItEmpty()
    {
        Picker *picker = openPicker(1002, {{"locationCoordinate", at(kSet)}});
        // No request is answered in this test, so neither the start nor the new centre has an
        // address when the save is tapped. State 1003 refuses in the same situation, see
        // goHomeWaitsForTheAddress.
        moveMap(picker);
        WindowInput::tap(picker->saveButton());
        PlaceScreenFixture::settle();
        QCOMPARE(mPlaces.asking->answers.size(), 1);
        QCOMPARE(mPlaces.asking->answers.first().address, QString());
    }

    void aSearchAnswerMovesThePicker()
    {
        Picker *picker = openPicker(1002, {{"locationCoordinate", at(kSet)}});
        WindowInput::tap(picker->mSearchBtn());
        PlaceScreenFixture::settle();
        auto *search = qobject_cast<QZ_MapSearchViewController *>(mPlaces.navigation->topViewController());
        QVERIFY(search);
        const QGeoCoordinate chosen(22.5380, 114.0560);
        // The search screen hands its choice to its delegate and closes itself.
        picker->qz_MapSearchSelectedAtLatitude(chosen.latitude(), chosen.longitude(), "深圳市福田区益田路", 1002);
        // Unlike a return without a choice, this one must not bring the start centre back.
        search->naviBackBtnAction();
        PlaceScreenFixture::settle();
        QVERIFY(near(centreOf(picker), chosen));
        // The address from the search is shown at once, before the geocoder has answered for the
        // new centre.
        QCOMPARE(picker->mAddressLabel()->text(), QString("深圳市福田区益田路"));
        // The geocoder's later answer for the chosen point replaces the address that came from the
        // search.
        mPlaces.answerLastAddress("深圳市福田区益田路88号");
        QCOMPARE(picker->formattedAddress(), QString("深圳市福田区益田路88号"));
    }

    // ---- the go-home address ----

    void goHomeUpdatesThisWatchsMarkAndCreatesForAnother_data()
    {
        QTest::addColumn<QString>("markOwner"); // wearerId of the mark the query finds
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("id");
        QTest::newRow("this watch's mark") << "5001" << "U_LOC_MARK" << int(QZ_SocketLocMark::kUpdateGoHomeId);
        QTest::newRow("another watch's mark") << "5002" << "C_LOC_MARK" << int(QZ_SocketLocMark::kCreateGoHomeId);
    }
    // The wearer, not the imei, decides whose mark it is: both rows carry this watch's imei, but a
    // mark of wearer 5002 is not adopted, and saving creates a new one.
    void goHomeUpdatesThisWatchsMarkAndCreatesForAnother()
    {
        QFETCH(QString, markOwner);
        QFETCH(QString, word);
        QFETCH(int, id);
        // Taken before the picker opens, to compare with the cache after the go-home reply. The
        // check for content keeps two empty lists from passing as equal.
        const QVariantList savedBefore = mPlaces.data()->getOneDeviceArrivaMark(PlaceScreenFixture::wearIdOf(vq71));
        QVERIFY(!savedBefore.isEmpty());
        // The demo world's go-home mark 407 of the vq71, here named for the wearer of the row.
        mApp.simulation->peoplePlaces().addMark({{"id", 407}, {"name", "home"}, {"address", "深圳市福田区福中一路"}, {"lat", 22.5462},
                                            {"lon", 114.0549}, {"locationType", 3}, {"wearerId", markOwner}, {"imei", vq71}});
        Picker *picker = openPicker(1003);
        // The mark comes with the server's reply, so the picker knows nothing of it until that has
        // been read.
        QVERIFY(mApp.waitForRead("R_Q_LOC_MARK"));
        PlaceScreenFixture::settle();
        if (markOwner == QLatin1String("5001")) {
            QCOMPARE(picker->mGoHomeDic().value("id").toInt(), 407);
            QVERIFY(near(centreOf(picker), kSet));
        } else {
            QVERIFY(picker->mGoHomeDic().isEmpty());
        }
        // The go-home reply leaves the saved places as they were.
        QCOMPARE(mPlaces.data()->getOneDeviceArrivaMark(PlaceScreenFixture::wearIdOf(vq71)), savedBefore);
        // The address has to be there before the tap, since a go-home save without one is refused.
        mPlaces.answerLastAddress("深圳市福田区福中一路");
        WindowInput::tap(picker->saveButton());
        QVERIFY(mApp.waitForRead("R_" + word));
        PlaceScreenFixture::settle();
        QCOMPARE(mPlaces.idsOf(word), QStringList{QString::number(id)});
        const QVariant body = mPlaces.bodiesOf(word).value(0);
        // Accepts a record sent alone or inside a list. With nothing sent, the map is empty and
        // the comparisons below fail without a crash.
        const QVariantMap mark = body.typeId() == QMetaType::QVariantList ? body.toList().value(0).toMap() : body.toMap();
        QCOMPARE(mark.value("name").toString(), QString("home"));
        QCOMPARE(mark.value("locationType").toInt(), 3);
        QCOMPARE(mark.value("coordinateType").toInt(), 4);
        QCOMPARE(mark.value("imei").toString(), vq71);
        // The saved mark names this watch's wearer in both rows, also when the mark found belonged
        // to 5002.
        QCOMPARE(mark.value("wearerId").toString(), QString("5001"));
        QCOMPARE(mark.value("address").toString(), QString("深圳市福田区福中一路"));
        // The id marks which record to change, so the update carries it and the create does not.
        QCOMPARE(mark.contains("id"), word == QLatin1String("U_LOC_MARK"));
        QVERIFY(mPlaces.toasts().contains("设置成功"));
        QVERIFY(mPlaces.backOnAskingScreen());
    }

    // The go-home mark moves the map but is no coordinate the guardian set: back from the search
    // without a choice, the picker starts again from the watch.
    void theGoHomeMarkIsNoSetCoordinate()
    {
        mApp.simulation->peoplePlaces().addMark({{"id", 407}, {"name", "home"}, {"address", "深圳市福田区福中一路"}, {"lat", kSet.latitude()},
                                            {"lon", kSet.longitude()}, {"locationType", 3}, {"wearerId", "5001"}, {"imei", vq71}});
        Picker *picker = openPicker(1003);
        QVERIFY(mApp.waitForRead("R_Q_LOC_MARK"));
        PlaceScreenFixture::settle();
        QVERIFY(near(centreOf(picker), kSet));
        // The camera stands on the mark while the set coordinate stays invalid. The return from
        // the search therefore falls through to the watch.
        QVERIFY(!picker->locationCoordinate().isValid());
        WindowInput::tap(picker->mSearchBtn());
        PlaceScreenFixture::settle();
        QVERIFY(qobject_cast<QZ_MapSearchViewController *>(mPlaces.navigation->topViewController()));
        mPlaces.navigation->topViewController()->naviBackBtnAction();
        PlaceScreenFixture::settle();
        QVERIFY(near(centreOf(picker), kWatch));
    }

    void goHomeWaitsForTheAddress()
    {
        Picker *picker = openPicker(1003);
        QVERIFY(mApp.waitForRead("R_Q_LOC_MARK"));
        PlaceScreenFixture::settle();
        // The new centre's request is left unanswered, so the picker has no address when the save
        // is tapped.
        moveMap(picker);
        // Drops the frames of the login and the opening query, leaving what the save itself may
        // send.
        mApp.server.clearReceived();
        WindowInput::tap(picker->saveButton());
        PlaceScreenFixture::settle();
        QCOMPARE(mPlaces.toasts(), QStringList{"请等待地图地址解析！"});
        QVERIFY(mPlaces.bodiesOf("C_LOC_MARK").isEmpty());
        QVERIFY(mPlaces.bodiesOf("U_LOC_MARK").isEmpty());
        QVERIFY(!mPlaces.backOnAskingScreen());
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
QZ_TEST_REGISTER(TstPlacePicker)
#include "tst_placepicker.moc"
