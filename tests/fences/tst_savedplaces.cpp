/*
 * Drives the saved-places list of one watch by tapping and swiping its rows, then checks the
 * outcome in four places: the rows, the stored enabled set, the frames the simulated server
 * received, and the alerts or toasts. openList() opens the screen and returns once the list query
 * has been answered, so the tests start from filled rows. A test that sets the continuous-location
 * setting does so before it opens the list. Frames arrive asynchronously, so a test that needs a
 * further answer of the same kind counts those already read, triggers the new one and waits for
 * the count plus one.
 */
#include "DevServerLatestDataWords.h"
#include "DevServerReport.h"
#include "PlaceScreenFixture.h"
#include "QZTest.h"
#include "QZ_AddLocMarkViewController.h"
#include "QZ_ArrivalMarkTableViewCell.h"
#include "QZ_ArrivalMarkViewController.h"
#include "QZ_Preferences.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketLocMark.h"
#include "QZ_SwipeDeleteRow.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

// The saved places of a watch against the simulated server with the demo world: the rows and their
// switches, the continuous-location question, the arrival alarm a switched-on place raises, deleting,
// and the list that follows the server's.
class TstSavedPlaces : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    // Built from mApp, so it must stay declared below it: members are initialised in declaration
    // order and destroyed in reverse.
    PlaceScreenFixture mPlaces{mApp};
    const QString vq71 = PlaceScreenFixture::vq71;
    static constexpr int kGranny = 1; // the row of 402 "奶奶家", off in the demo world

    static QZ_GlobalData *data() { return QZ_GlobalData::shareQZData(); }
    // The key joins the wearer's id and the login uid, so the set is kept per watch wearer and per
    // account. The uid is read at the time of the call, which makes the key meaningful only after
    // init() has logged in.
    QString enabledSetKey() const
    {
        return "arrivalMarkState" + PlaceScreenFixture::wearIdOf(vq71).toString() + data()->mLoginUidStr;
    }
    // Reads the stored preference and not the screen, so a test can tell a switch that merely
    // looks on from one that was recorded. A missing key yields an empty list, the same as a
    // stored empty set.
    QStringList enabledNames() const
    {
        QStringList names;
        for (const QVariant &mark : QZ_Preferences::standard().value(enabledSetKey()).toList())
            names << mark.toMap().value("name").toString();
        return names;
    }
    static QStringList rowNames(QZ_ArrivalMarkViewController *list)
    {
        QStringList names;
        // There is no row count to ask for: the walk ends at the first row without a cell, so an
        // empty list gives no names.
        for (int row = 0; list->cellForRow(row); ++row)
            names << list->cellForRow(row)->mArrivalMarkName()->text();
        return names;
    }
    static QList<bool> switches(QZ_ArrivalMarkViewController *list)
    {
        QList<bool> on;
        for (int row = 0; list->cellForRow(row); ++row)
            on << list->cellForRow(row)->mArrivalMarkState()->isChecked();
        return on;
    }
    // Opened as the hub opens it, once its query was answered.
    QZ_ArrivalMarkViewController *openList()
    {
        // Counted before the screen opens, so an answer read earlier cannot satisfy the wait: with
        // 1 already read, it waits for the 2nd.
        const int queries = int(mApp.readWords.count("R_Q_LOC_MARK"));
        auto *list = mPlaces.open<QZ_ArrivalMarkViewController>("QZ_ArrivalMarkViewController", vq71);
        // QVERIFY cannot be used in a function that returns a value, so a timeout is reported as a
        // null pointer and the callers verify that.
        if (!mApp.waitForRead("R_Q_LOC_MARK", queries + 1))
            return nullptr;
        PlaceScreenFixture::settle();
        return list;
    }
    // Writes the setting into the app's own device data without a server round trip. "0" makes
    // switching a place on raise the question, "1" lets it through.
    static void setContinuousLocation(const QString &imei, const char *value)
    {
        data()->saveOneDeviceSetWithSetArr(imei, {QVariantMap{{"key", "locSwh"}, {"value", value}}});
    }
    void tapSwitch(QZ_ArrivalMarkViewController *list, int row)
    {
        // The cell is looked up at the moment of the tap, since an answered query may have rebuilt
        // the rows since the last one.
        WindowInput::tap(list->cellForRow(row)->mArrivalMarkState());
        PlaceScreenFixture::settle();
    }
    QStringList ordersSent() const
    {
        QStringList orders;
        for (const DevServerFrame &frame : mApp.server.receivedFrames())
            if (frame.word() == QLatin1String("CMD"))
                orders << frame.field(3, true).section(QLatin1Char('*'), 1, 2);
        return orders;
    }
    void swipeLeft(QZ_ArrivalMarkViewController *list, int row)
    {
        QZ_ArrivalMarkTableViewCell *cell = list->cellForRow(row);
        // The leftward drag uncovers the delete button, which the next step taps. The cell is not
        // used after that tap, because an accepted deletion removes its row.
        WindowInput::drag(cell, QPoint(200, 30), QPoint(-120, 0));
        WindowInput::tap(cell->swipe()->deleteButton());
        PlaceScreenFixture::settle();
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    // Qt Test runs this before every test function and again for every data row, so changes to
    // marks, settings and server handlers are made inside the test that needs them.
    void init()
    {
        mApp.setUp();
        QVERIFY(mPlaces.logIn());
    }
    void cleanup()
    {
        // The screens are closed first, while the app and the server they talk to are still up.
        mPlaces.close();
        mApp.tearDown();
    }

    void theRowsFollowTheServer()
    {
        QZ_ArrivalMarkViewController *list = openList();
        QVERIFY(list);
        QCOMPARE(list->title(), QString("常用位置"));
        QCOMPARE(rowNames(list), (QStringList{"家", "奶奶家"}));
        QCOMPARE(switches(list), (QList<bool>{true, false}));
        QCOMPARE(enabledNames(), QStringList{"家"});
        // The "no places" view may not exist yet or may exist hidden; both count as not shown.
        QVERIFY(!list->mShowNoArrivaView() || list->mShowNoArrivaView()->isHidden());
        // Back from the editor it asks again.
        WindowInput::tap(list->addButton());
        PlaceScreenFixture::settle();
        QVERIFY(qobject_cast<QZ_AddLocMarkViewController *>(mPlaces.navigation->topViewController()));
        // Drops the query sent on opening, so the first body read below belongs to the query made
        // on the way back.
        mApp.server.clearReceived();
        mPlaces.navigation->topViewController()->naviBackBtnAction();
        QVERIFY(mApp.server.waitForWord("Q_LOC_MARK"));
        const QVariantMap query = mPlaces.bodiesOf("Q_LOC_MARK").value(0).toMap();
        QCOMPARE(query.value("wearerId").toString(), QString("5001"));
        // The list asks for location type 0, the same type the update for a row of this list
        // carries.
        QCOMPARE(query.value("locationTypes").toList(), QVariantList{0});
        QCOMPARE(mPlaces.idsOf("Q_LOC_MARK"), QStringList{QString::number(QZ_SocketLocMark::kQuerySavedPlacesId)});
    }

    // Switching on without continuous location asks first; "确定" switches the place on at the
    // server with the watch's continuous location, and the watch arriving there raises the alarm.
    void switchingOnAsksForContinuousLocation_data()
    {
        // The index of the alert button to press: 1 confirms and 0 cancels.
        QTest::addColumn<int>("answer");
        QTest::newRow("确定") << 1;
        QTest::newRow("取消") << 0;
    }
    void switchingOnAsksForContinuousLocation()
    {
        QFETCH(int, answer);
        setContinuousLocation(vq71, "0");
        QZ_ArrivalMarkViewController *list = openList();
        QVERIFY(list);
        // From here on the server's record holds just what the switch causes, which lets the
        // cancelled case demand that it is empty.
        mApp.server.clearReceived();
        tapSwitch(list, kGranny);
        QCOMPARE(mApp.alertTexts(),
                 QStringList{"温馨提示|常用位置开启同时需要您开启手表连续定位,确定开启常用位置和连续定位开关吗?"});
        QVERIFY(mApp.notifier.pressAlertButton(answer));
        PlaceScreenFixture::settle();
        // Cancelling must undo the switch the tap has moved, leave the stored set alone and send
        // nothing at all, neither the place nor the order to the watch.
        if (answer == 0) {
            QCOMPARE(switches(list), (QList<bool>{true, false}));
            QCOMPARE(enabledNames(), QStringList{"家"});
            QVERIFY(mApp.server.receivedFrames().isEmpty());
            return;
        }
        QVERIFY(mApp.waitForRead("R_U_LOC_MARK"));
        QCOMPARE(mPlaces.idsOf("U_LOC_MARK"), QStringList{QString::number(QZ_SocketLocMark::kUpdateId)});
        // The update carries the whole place and not just the changed flag. Both the place's own
        // "enabled" and the one inside "notice" have to be on.
        const QVariantMap sent = mPlaces.bodiesOf("U_LOC_MARK").value(0).toMap();
        QCOMPARE(sent.value("id").toInt(), 402);
        QCOMPARE(sent.value("enabled").toBool(), true);
        QCOMPARE(sent.value("notice").toMap().value("enabled").toBool(), true);
        QCOMPARE(sent.value("notice").toMap().value("deviation").toInt(), 200);
        QCOMPARE(sent.value("locationType").toInt(), 0);
        QCOMPARE(sent.value("coordinateType").toInt(), 4);
        // The address contains "&", which also separates the fields of a frame, so this checks
        // that the body gets through uncut.
        QCOMPARE(sent.value("address").toString(), QString("深圳市福田区景田路&景华街口"));
        // Waited for before the orders are read, as they would otherwise be compared before the
        // frames had arrived.
        QVERIFY(mApp.server.waitForWord("S_WORK_MODE_HV"));
        QCOMPARE(ordersSent(), QStringList{"wzgz*kq"});
        QCOMPARE(switches(list), (QList<bool>{true, true}));
        QCOMPARE(enabledNames(), (QStringList{"家", "奶奶家"}));

        // The watch at the place: the arrival alarm.
        mApp.notifier.clear();
        DevServerWorld &world = mApp.server.world();
        world.setLatestData(vq71, DevServerReport::moved(world.latestData(vq71), 22.5525, 114.0430, QDateTime::currentDateTime()));
        // Taken before the push, so that the wait below is for the pushed report and not for one
        // read earlier.
        const int reports = int(mApp.readWords.count("TLD"));
        mApp.simulation->latestData().pushLatestData(vq71);
        QVERIFY(mApp.waitForRead("TLD", reports + 1));
        // Polled, because the alarm may come up somewhat after the report has been read.
        QVERIFY(QTest::qWaitFor([this] { return mApp.alertTexts().contains("温馨提示|\"小明\"到达了\"奶奶家\""); }, QZTest::kEventMsecs));
    }

    // The list's query is answered while the question is up (the rows are rebuilt under it):
    // "确定" still shows the place on.
    void switchedOnWhileTheRowsWereRebuilt()
    {
        setContinuousLocation(vq71, "0");
        QZ_ArrivalMarkViewController *list = openList();
        QVERIFY(list);
        // Going to the editor and back is what makes the list query again while its old rows are
        // still there.
        WindowInput::tap(list->addButton());
        PlaceScreenFixture::settle();
        QList<DevServerFrame> held;
        // Keeps the request and answers with no frame, so the query stays open until the test
        // pushes the answer itself.
        mApp.server.on("Q_LOC_MARK", [&held](const DevServerFrame &request) -> QByteArrayList {
            held << request;
            return {};
        });
        mPlaces.navigation->topViewController()->naviBackBtnAction();
        // The request must have arrived before the question is raised, since the answer pushed
        // later is built from it.
        QVERIFY(QTest::qWaitFor([&held] { return !held.isEmpty(); }, QZTest::kEventMsecs));
        PlaceScreenFixture::settle();

        tapSwitch(list, kGranny);
        QCOMPARE(mApp.alertTexts().size(), 1);
        QVariantList marks;
        // Builds the answer from the simulated server's own marks: those of wearer 5001 with type
        // 0, where a mark without a type counts as 0.
        for (const QVariant &mark : mApp.simulation->peoplePlaces().marks())
            if (mark.toMap().value("wearerId").toString() == "5001" && mark.toMap().value("locationType", 0).toInt() == 0)
                marks << mark;
        const int queries = int(mApp.readWords.count("R_Q_LOC_MARK"));
        // Status 0 is followed by the field taken from the held request, then the marks as compact
        // JSON. Echoing that field ties the answer to the pending query.
        mApp.server.push("R_Q_LOC_MARK&0&" + held.first().field(1).toUtf8() + "&"
                         + QJsonDocument::fromVariant(marks).toJson(QJsonDocument::Compact));
        QVERIFY(mApp.waitForRead("R_Q_LOC_MARK", queries + 1));
        PlaceScreenFixture::settle();
        // The rebuilt row shows the place off, as the server has not been told of any change yet.
        QCOMPARE(switches(list), (QList<bool>{true, false}));

        QVERIFY(mApp.notifier.pressAlertButton(1));
        PlaceScreenFixture::settle();
        QVERIFY(mApp.waitForRead("R_U_LOC_MARK"));
        QCOMPARE(mPlaces.bodiesOf("U_LOC_MARK").value(0).toMap().value("enabled").toBool(), true);
        // The switch that has to be on now belongs to a row made after the question came up. Code
        // that kept hold of the tapped cell would leave this one off.
        QCOMPARE(switches(list), (QList<bool>{true, true}));
        QCOMPARE(enabledNames(), (QStringList{"家", "奶奶家"}));
    }

    // A switch the server refuses goes back, and so does the enabled set the arrival alarm reads.
    void aRefusedSwitchGoesBack_data()
    {
        QTest::addColumn<int>("row");
        // Row 1 starts off, so the tap tries to switch it on; row 0 starts on, so the tap tries to
        // switch it off.
        QTest::newRow("on") << kGranny;
        QTest::newRow("off") << 0;
    }
    void aRefusedSwitchGoesBack()
    {
        QFETCH(int, row);
        // With continuous location on there is no question, so the tap leads straight to the
        // update that gets refused.
        setContinuousLocation(vq71, "1");
        QZ_ArrivalMarkViewController *list = openList();
        QVERIFY(list);
        mApp.simulation->peoplePlaces().setMarkRefusal(QStringLiteral("暂不可用"));
        tapSwitch(list, row);
        QVERIFY(mApp.waitForRead("R_U_LOC_MARK"));
        // The request still carries the wanted state: true for row 1, false for row 0. Only the
        // answer turns it back.
        QCOMPARE(mPlaces.bodiesOf("U_LOC_MARK").value(0).toMap().value("enabled").toBool(), row != 0);
        PlaceScreenFixture::settle();
        QCOMPARE(switches(list), (QList<bool>{true, false}));
        QCOMPARE(enabledNames(), QStringList{"家"});
        // The data behind the rows has to go back too, to true for row 0 and false for row 1, or
        // rows built from it later would show the refused state.
        QCOMPARE(list->mArriveMarkArr().value(row).toMap().value("enabled").toBool(), row == 0);
    }

    // With continuous location on, or on a p3708, nothing is asked; off and on again in one visit
    // leaves the place out.
    void onAndOffAgainLeavesItOut()
    {
        setContinuousLocation(vq71, "1");
        QZ_ArrivalMarkViewController *list = openList();
        QVERIFY(list);
        mApp.server.clearReceived();
        tapSwitch(list, kGranny);
        QVERIFY(mApp.alertTexts().isEmpty());
        QCOMPARE(enabledNames(), (QStringList{"家", "奶奶家"}));
        QVERIFY(mApp.server.waitForWord("S_WORK_MODE_HV"));
        // The work mode frame goes out here as well, but no order to the watch, because continuous
        // location is already on.
        QCOMPARE(ordersSent(), QStringList());
        tapSwitch(list, kGranny);
        QCOMPARE(enabledNames(), QStringList{"家"});
        // The first tap's update is in the record too, so the second has arrived when there are
        // two, and last() is the one that switches off.
        QVERIFY(QTest::qWaitFor([this] { return mPlaces.bodiesOf("U_LOC_MARK").size() == 2; }, QZTest::kEventMsecs));
        QCOMPARE(mPlaces.bodiesOf("U_LOC_MARK").last().toMap().value("enabled").toBool(), false);
        QCOMPARE(switches(list), (QList<bool>{true, false}));
    }

    void deleting_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    // The row goes at once; a refusal brings it back from the cache, switched off.
    void deleting()
    {
        QFETCH(bool, refused);
        // Without this handler the simulated server answers the deletion itself. The handler
        // replies with status 1 and no message.
        if (refused)
            mApp.server.on("D_LOC_MARK", [](const DevServerFrame &request) -> QByteArrayList {
                return {"R_D_LOC_MARK&1&" + request.field(1).toUtf8()};
            });
        QZ_ArrivalMarkViewController *list = openList();
        QVERIFY(list);
        swipeLeft(list, 0);
        // Checked before the answer is waited for: the deleted place leaves the enabled set right
        // away, so it can raise no alarm in the meantime.
        QCOMPARE(enabledNames(), QStringList());
        QVERIFY(mApp.waitForRead("R_D_LOC_MARK"));
        PlaceScreenFixture::settle();
        const QVariantMap sent = mPlaces.bodiesOf("D_LOC_MARK").value(0).toMap();
        QCOMPARE(sent.value("ids").toList(), QVariantList{401});
        QCOMPARE(sent.value("wearerId").toString(), QString("5001"));
        if (refused) {
            QCOMPARE(mPlaces.toasts(), QStringList{"常用位置删除失败"});
            QCOMPARE(rowNames(list), (QStringList{"家", "奶奶家"}));
            // "家" was on before the swipe. It comes back off, in line with the enabled set, which
            // lost it when the row went.
            QCOMPARE(switches(list), (QList<bool>{false, false}));
        } else {
            QCOMPARE(mPlaces.toasts(), QStringList{"常用位置删除成功"});
            QCOMPARE(rowNames(list), QStringList{"奶奶家"});
        }
    }

    // Places deleted elsewhere: the empty answer empties the list, the enabled set and the alarm.
    void anEmptyAnswerEmptiesTheList()
    {
        QZ_ArrivalMarkViewController *list = openList();
        QVERIFY(list);
        QCOMPARE(enabledNames(), QStringList{"家"});
        // Installed after openList(), so the first query still fills the list and there is
        // something to empty. "[]" with status 0 is a valid answer, not a failure.
        mApp.server.on("Q_LOC_MARK", [](const DevServerFrame &request) -> QByteArrayList {
            return {"R_Q_LOC_MARK&0&" + request.field(1).toUtf8() + "&[]"};
        });
        // Back from the editor: the list asks again.
        WindowInput::tap(list->addButton());
        PlaceScreenFixture::settle();
        QVERIFY(qobject_cast<QZ_AddLocMarkViewController *>(mPlaces.navigation->topViewController()));
        const int queries = int(mApp.readWords.count("R_Q_LOC_MARK"));
        mPlaces.navigation->topViewController()->naviBackBtnAction();
        QVERIFY(mApp.waitForRead("R_Q_LOC_MARK", queries + 1));
        PlaceScreenFixture::settle();
        QCOMPARE(rowNames(list), QStringList());
        QCOMPARE(enabledNames(), QStringList());
        // The cached places must be gone as well, since a refused deletion shows that rows can be
        // restored from there.
        QVERIFY(data()->getOneDeviceArrivaMark(PlaceScreenFixture::wearIdOf(vq71)).isEmpty());
        QVERIFY(list->mShowNoArrivaView() && list->mShowNoArrivaView()->isVisible());
    }

    // Offline a switch or a swipe changes nothing.
    void offlineNothingChanges()
    {
        QZ_ArrivalMarkViewController *list = openList();
        QVERIFY(list);
        mApp.server.dropConnections();
        // The client notices the drop some time later. Tapping before that would test the online
        // path.
        QVERIFY(QTest::qWaitFor([] { return !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false); }, QZTest::kEventMsecs));
        // The two gestures go to different rows: row 0 would go off and row 1 would disappear if
        // either took effect.
        tapSwitch(list, 0);
        swipeLeft(list, 1);
        QCOMPARE(switches(list), (QList<bool>{true, false}));
        QCOMPARE(rowNames(list), (QStringList{"家", "奶奶家"}));
        QCOMPARE(enabledNames(), QStringList{"家"});
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QZ_TEST_REGISTER(TstSavedPlaces)
#include "tst_savedplaces.moc"
