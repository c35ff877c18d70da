/*
 * Runs the fence screen in the whole app against a simulated server and follows each action to its
 * three results: the frames sent, the cached data and the state of the screen. A test first puts
 * the fence, the switch or the location setting into the cache, then opens the screen through the
 * fixture, and acts by tapping, drawing and pressing alert buttons. Replies and pushes come in
 * through the event loop, so a test waits for a word to be received or read before it compares
 * what depends on it.
 */
#include "FenceScreenFixture.h"
#include "QZTest.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_FenceMap.h"
#include "QZ_MapView.h"
#include "QZ_Reachability.h"

#include <QLabel>

// The fence screen against the simulated server with the demo world: adding and redrawing the
// fence, the save question, the switch and its continuous location, the push, the tap sheet and
// leaving while drawing.
class TstFenceScreen : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    // Built from mApp, so it has to be declared after it: members are constructed in this order
    // and destroyed in reverse.
    FenceScreenFixture mFence{mApp};
    const QString vq71 = FenceScreenFixture::vq71;

    static QZ_GlobalData *data() { return QZ_GlobalData::shareQZData(); }
    // Fences are cached by wearer id, while the switch and the settings are cached by imei, so the
    // tests need both keys.
    QVariant wearId() const { return FenceScreenFixture::wearIdOf(vq71); }
    // An empty map when the watch has no fence, because value(0) of an empty list is an invalid
    // variant.
    QVariantMap cachedFence() const { return data()->getOneDeviceAlertData(wearId()).value(0).toMap(); }
    static void setContinuousLocation(const QString &imei, const char *value)
    {
        // "1" stands for continuous location on and "0" for off. The tests write it before opening
        // the screen, so the screen starts from that state.
        data()->saveOneDeviceSetWithSetArr(imei, {QVariantMap{{"key", "locSwh"}, {"value", value}}});
    }
    // A watch with no fence yet and its alarm off.
    void forgetFence()
    {
        data()->deleteOneDeviceAlertData(wearId());
        data()->setCurDeviceAlertSwithWithImeiWithStatu(vq71, false);
    }
    // The drawn square's corners on the map, in drawing order.
    QList<QGeoCoordinate> drawnSquare() const
    {
        // Turns the points of the veil into coordinates through the map's camera at the time of
        // the call. Both callers therefore take the square before they confirm the save, while the
        // map still stands as it was drawn on. The four points must stay the same as the ones the
        // fixture draws.
        QList<QGeoCoordinate> corners;
        for (const QPoint &point : QList<QPoint>{{120, 150}, {240, 150}, {240, 270}, {120, 270}})
            corners << mFence.screen->mapView()->coordinateForPoint(point);
        return corners;
    }
    static void compareCoordinates(const QVariantList &sent, const QList<QGeoCoordinate> &expected)
    {
        // The sizes are compared first because the loop reads both lists by index. A failed check
        // returns from this helper only: the test is marked as failed, but the caller goes on with
        // its next statement.
        QCOMPARE(sent.size(), expected.size());
        for (int i = 0; i < sent.size(); ++i) {
            // Each sent corner is a pair of latitude and longitude. The tolerance of 1e-9 degrees
            // is about a tenth of a millimetre on the ground, enough for rounding in the JSON
            // text.
            QVERIFY(qAbs(sent.at(i).toList().value(0).toDouble() - expected.at(i).latitude()) < 1e-9);
            QVERIFY(qAbs(sent.at(i).toList().value(1).toDouble() - expected.at(i).longitude()) < 1e-9);
        }
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        QVERIFY(mFence.logIn());
    }
    void cleanup()
    {
        // The screen is closed while the app and its server are still up.
        mFence.close();
        mApp.tearDown();
    }

    void mapShowsFenceAndWatch_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<double>("width");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<int>("mapHeightBelowRoot"); // how much shorter than the screen's root the map is
        QTest::newRow("AMap") << QZ_SystemConfig::kMapTypeAMap << 4.0 << QColor(250, 250, 250, 128) << 0;
        QTest::newRow("Google") << QZ_SystemConfig::kMapTypeGoogle << 3.0 << QColor(Qt::transparent) << 64;
    }
    void mapShowsFenceAndWatch()
    {
        QFETCH(int, mapType);
        QFETCH(double, width);
        QFETCH(QColor, fill);
        QFETCH(int, mapHeightBelowRoot);
        QZ_AreaAlertViewController *screen = mFence.open(vq71, mapType);
        QZ_MapView *map = screen->mapView();
        QCOMPARE(map->overlays().size(), 1);
        const QZ_MapView::Overlay outline = map->overlays().first();
        QCOMPARE(outline.kind, QZ_MapView::OverlayKind::Polygon);
        QCOMPARE(outline.points.size(), 4);
        QCOMPARE(outline.strokeWidth, width);
        QCOMPARE(outline.stroke, QColor(9, 148, 255));
        QCOMPARE(outline.fill, fill);
        QCOMPARE(screen->mAlertAreaInfo()->text(), QStringLiteral("电子栅栏已设定"));
        QCOMPARE(screen->editBtn()->text(), QStringLiteral("编辑"));
        // The veil must lie exactly over the map, because a point drawn on the veil is turned into
        // a coordinate as the same point of the map. Any offset would shift the saved fence.
        QCOMPARE(screen->mDrawView()->geometry(), map->geometry());
        // The map runs to the screen's foot; the Google map leaves the height of a bar free.
        QCOMPARE(screen->height() - map->height(), mapHeightBelowRoot);
        // The watch's pin, and the view holds fence and watch.
        QVERIFY(screen->fenceMap()->pinMarker() != 0);
        QCOMPARE(map->markers().size(), 1);
        // The map is fitted on a later turn of the event loop, so the first look at a position has
        // to retry. The corners after it are checked once, with a margin of one pixel.
        QTRY_VERIFY(map->rect().contains(map->pointForCoordinate(map->markers().first().position).toPoint()));
        for (const QGeoCoordinate &corner : outline.points)
            QVERIFY(map->rect().adjusted(-1, -1, 1, 1).contains(map->pointForCoordinate(corner).toPoint()));
    }

    void aWatchWithoutPositionGetsNoPin()
    {
        data()->deleteOneDeviceLatestData(vq71);
        QZ_AreaAlertViewController *screen = mFence.open(vq71, QZ_SystemConfig::kMapTypeAMap, true);
        QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|当前手表无定位信息"});
        QVERIFY(screen->mapView()->markers().isEmpty());
        // The missing position takes away the pin only; the fence is still drawn.
        QCOMPARE(screen->mapView()->overlays().size(), 1);
    }

    void addingSavesTheFenceAndSwitchesItOn_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::newRow("AMap") << QZ_SystemConfig::kMapTypeAMap;
        QTest::newRow("Google") << QZ_SystemConfig::kMapTypeGoogle;
    }
    void addingSavesTheFenceAndSwitchesItOn()
    {
        QFETCH(int, mapType);
        forgetFence();
        // With the alarm and continuous location both off, saving has to switch on both. That is
        // why the question names the two switches and why both an order and an enable frame are
        // expected further down.
        setContinuousLocation(vq71, "0");
        QZ_AreaAlertViewController *screen = mFence.open(vq71, mapType);
        QCOMPARE(screen->editBtn()->text(), QStringLiteral("添加"));
        mFence.drawAndName(QStringLiteral("操场"));
        QCOMPARE(mFence.lastAlert(), QStringLiteral("温馨提示|确定设置绘制的安全区域\n并开启电子栅栏和连续定位开关吗?"));
        const QList<QGeoCoordinate> square = drawnSquare();
        // Button 1 confirms and button 0 cancels, here as in the other questions of the screen.
        QVERIFY(mApp.notifier.pressAlertButton(1));
        QVERIFY(!screen->mDrawView()->isVisible());

        // Waits until the app has read the reply, not just until the server has the request, since
        // the cache and the switch change only on a good reply.
        QVERIFY(mApp.waitForRead("R_C_ALERT_AREA"));
        const QVariantMap created = mFence.lastBodyOf("C_ALERT_AREA");
        QCOMPARE(created.value("type").toString(), QStringLiteral("0"));
        QCOMPARE(created.value("name").toString(), QStringLiteral("操场"));
        QCOMPARE(created.value("wearerId").toString(), wearId().toString());
        const QVariantMap geometry = created.value("geometries").toList().value(0).toMap();
        QCOMPARE(geometry.value("shape").toString(), QStringLiteral("PG"));
        compareCoordinates(geometry.value("coordinates").toList(), square);
        QCOMPARE(mFence.ordersSent(), QStringList{"wzgz*kq"});
        QVERIFY(mApp.server.waitForWord("S_WORK_MODE_HV"));

        // Saved: cached with its new id, switched on and the switch sent with that id.
        const QVariantMap fence = cachedFence();
        QCOMPARE(fence.value("name").toString(), QStringLiteral("操场"));
        compareCoordinates(fence.value("cors").toList(), square);
        QVERIFY(mApp.server.waitForWord("ENABLE_ALERT_AREA"));
        const QVariantMap enabled = mFence.lastBodyOf("ENABLE_ALERT_AREA");
        // The new fence gets its id from the server, so the enable frame can follow only after the
        // create reply. The id travels as text but is cached as a number, hence the conversion.
        QCOMPARE(enabled.value("id").toString(), QString::number(fence.value("areaID").toLongLong()));
        QVERIFY(enabled.value("enable").toBool());
        QVERIFY(screen->mOnOffBtn()->isChecked());
        QVERIFY(data()->getCurDeviceAlertSwithWithImei(vq71));
        QCOMPARE(screen->editBtn()->text(), QStringLiteral("编辑"));
        QCOMPARE(mApp.notifier.textsOfKind("toast"), QStringList{"电子栅栏添加成功"});
        // The wearer's next list names the new fence.
        QCOMPARE(mApp.server.world().wearer(vq71).value("areas").toList().value(0).toMap().value("id").toLongLong(),
                 fence.value("areaID").toLongLong());
    }

    void aRefusedCreateChangesNothing()
    {
        forgetFence();
        // Replaces the server's usual answer for this word. The reply echoes field 1 of the
        // request, the request's id, and carries a text that the screen then shows as an alert.
        mApp.server.on("C_ALERT_AREA", [](const DevServerFrame &request) {
            return QByteArrayList{"R_C_ALERT_AREA&1&" + request.field(1).toUtf8() + "&名称重复"};
        });
        QZ_AreaAlertViewController *screen = mFence.open(vq71);
        mFence.drawAndName(QStringLiteral("操场"));
        QVERIFY(mApp.notifier.pressAlertButton(1));
        QVERIFY(mApp.waitForRead("R_C_ALERT_AREA"));
        QVERIFY(cachedFence().isEmpty());
        QVERIFY(!screen->mOnOffBtn()->isChecked());
        QVERIFY(!data()->getCurDeviceAlertSwithWithImei(vq71));
        // Enabling depends on the create having succeeded, so a refusal must leave no trace of it
        // at the server either.
        QCOMPARE(mApp.server.countOf("ENABLE_ALERT_AREA"), 0);
        QVERIFY(mApp.alertTexts().contains(QStringLiteral("温馨提示|名称重复")));
        // The outline that was refused is not offered again.
        mFence.tapEditButton();
        // The first tap starts a new drawing and the second one ends it. Had the refused outline
        // been kept, the second tap would open the name pop-up; with nothing drawn it gives the
        // toast.
        mFence.tapEditButton();
        QCOMPARE(mApp.notifier.textsOfKind("toast").value(0), QStringLiteral("请画一个报警区域"));
        QVERIFY(mFence.namePopUp() == nullptr);
    }

    void aRedrawUpdatesTheFence()
    {
        QZ_AreaAlertViewController *screen = mFence.open(vq71);
        mFence.drawAndName(QStringLiteral("新学校"));
        const QList<QGeoCoordinate> square = drawnSquare();
        QVERIFY(mApp.notifier.pressAlertButton(1));
        QVERIFY(mApp.waitForRead("R_U_ALERT_AREA"));
        const QVariantMap updated = mFence.lastBodyOf("U_ALERT_AREA");
        // The watch already has fence 301, so the drawing goes out as an update under that id and
        // no new fence is made.
        QCOMPARE(updated.value("id").toLongLong(), 301);
        QCOMPARE(updated.value("name").toString(), QStringLiteral("新学校"));
        const QVariantMap fence = cachedFence();
        QCOMPARE(fence.value("areaID").toLongLong(), 301);
        QCOMPARE(fence.value("name").toString(), QStringLiteral("新学校"));
        compareCoordinates(fence.value("cors").toList(), square);
        // The screen keeps its own copy of the fence beside the cache, and a save has to renew
        // both.
        QCOMPARE(screen->mShowAlertAreaDic().value("name").toString(), QStringLiteral("新学校"));
        QCOMPARE(mApp.notifier.textsOfKind("toast"), QStringList{"电子栅栏更新成功"});
        QVERIFY(screen->mOnOffBtn()->isChecked());
    }

    // A stroke out and back along one line encloses nothing: refused at release, nothing to save.
    void aStrokeWithoutAreaIsRefused()
    {
        // Taken before the screen opens, so that any change made by the refused stroke would show
        // in the comparison at the end.
        const QVariantMap before = cachedFence();
        QZ_AreaAlertViewController *screen = mFence.open(vq71);
        mFence.tapEditButton();
        mFence.draw({{100, 200}, {250, 200}, {150, 200}});
        QCOMPARE(mApp.notifier.textsOfKind("toast"), QStringList{"栅栏错误,请重新划定!"});
        QVERIFY(screen->mDrawView()->points().isEmpty()); // cleared for the next stroke
        // The refused stroke does not end the drawing, so this tap still means "finish" and finds
        // no outline to name.
        mFence.tapEditButton();
        QCOMPARE(mApp.notifier.textsOfKind("toast"), (QStringList{"栅栏错误,请重新划定!", "请画一个报警区域"}));
        QVERIFY(mFence.namePopUp() == nullptr);
        QCOMPARE(cachedFence(), before);
        QCOMPARE(mApp.server.countOf("U_ALERT_AREA"), 0);
    }

    void cancellingARedrawLeavesTheFence()
    {
        const QVariantMap before = cachedFence();
        QZ_AreaAlertViewController *screen = mFence.open(vq71);
        mFence.tapEditButton();
        mFence.drawSquare();
        mFence.tapEditButton();
        // The pop-up hands over the typed text on cancel too, so the screen has to go by the
        // answer's type. If it went by the text alone, this name would end up in the fence.
        mFence.answerName(QStringLiteral("不要了"), "cancelBtn");
        QCOMPARE(cachedFence(), before);
        QCOMPARE(screen->mShowAlertAreaDic(), before);
        QVERIFY(!screen->isEditing());
        QVERIFY(!screen->mDrawView()->isVisible());
        QVERIFY(screen->mOnOffBtn()->isVisible());
        QCOMPARE(mApp.server.countOf("U_ALERT_AREA"), 0);
    }

    void saveQuestion_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<QString>("locSwh");
        QTest::addColumn<QString>("question");
        const QString p3708 = FenceScreenFixture::p3708;
        // The question names only what saving would have to switch on, so each of the four
        // combinations of switch and continuous location has its own wording. With both already
        // on, it asks about the area alone.
        QTest::newRow("switch on, continuous") << vq71 << true << "1" << "确定设置绘制的安全区域吗?";
        QTest::newRow("switch off, continuous") << vq71 << false << "1" << "确定设置绘制的安全区域\n并开启电子栅栏开关吗?";
        QTest::newRow("switch on, not continuous") << vq71 << true << "0" << "确定设置绘制的安全区域\n并开启连续定位开关吗?";
        QTest::newRow("switch off, not continuous") << vq71 << false << "0" << "确定设置绘制的安全区域\n并开启电子栅栏和连续定位开关吗?";
        // Its setting is "0" like the row above, yet the question leaves out continuous location,
        // so the kind of watch outweighs the setting.
        QTest::newRow("a p3708 counts as continuous") << p3708 << false << "0" << "确定设置绘制的安全区域\n并开启电子栅栏开关吗?";
    }
    void saveQuestion()
    {
        QFETCH(QString, imei);
        QFETCH(bool, switchOn);
        QFETCH(QString, locSwh);
        QFETCH(QString, question);
        setContinuousLocation(imei, locSwh.toLatin1().constData());
        data()->setCurDeviceAlertSwithWithImeiWithStatu(imei, switchOn);
        QZ_AreaAlertViewController *screen = mFence.open(imei);
        mFence.drawAndName(QStringLiteral("学校"));
        QCOMPARE(mFence.lastAlert(), "温馨提示|" + question);
        // "取消": nothing is saved and the drawing is over.
        QVERIFY(mApp.notifier.pressAlertButton(0));
        QVERIFY(!screen->isEditing());
        QVERIFY(!screen->mDrawView()->isVisible());
        // Cancelling must not touch the switch, whichever way it stood before.
        QCOMPARE(screen->mOnOffBtn()->isChecked(), switchOn);
        // Lets a frame already on its way arrive before the count of zero is taken.
        QCoreApplication::processEvents();
        QCOMPARE(mApp.server.countOf("U_ALERT_AREA") + mApp.server.countOf("C_ALERT_AREA"), 0);
    }

    void switchingOn_data()
    {
        QTest::addColumn<QString>("locSwh");
        QTest::addColumn<int>("answer"); // -1: not asked
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("orders");
        QTest::newRow("continuous: no question") << "1" << -1 << true << QStringList{};
        QTest::newRow("asked, 确定") << "0" << 1 << true << QStringList{"wzgz*kq"};
        // Declining is not silent: the alarm stays off and no enable frame goes out, but the watch
        // is still sent an order, a different one from the order for yes.
        QTest::newRow("asked, 取消") << "0" << 0 << false << QStringList{"wzgz*gb"};
    }
    void switchingOn()
    {
        QFETCH(QString, locSwh);
        QFETCH(int, answer);
        QFETCH(bool, on);
        QFETCH(QStringList, orders);
        setContinuousLocation(vq71, locSwh.toLatin1().constData());
        data()->setCurDeviceAlertSwithWithImeiWithStatu(vq71, false);
        QZ_AreaAlertViewController *screen = mFence.open(vq71);
        WindowInput::tap(screen->mOnOffBtn());
        if (answer >= 0) {
            QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|电子栅栏开启同时需要您开启手表连续定位,确定开启吗?"});
            QVERIFY(mApp.notifier.pressAlertButton(answer));
        } else {
            QVERIFY(mApp.alertTexts().isEmpty());
        }
        QCOMPARE(screen->mOnOffBtn()->isChecked(), on);
        QCOMPARE(data()->getCurDeviceAlertSwithWithImei(vq71), on);
        // The orders travel in CMD frames that arrive later, so the test waits for one before it
        // compares the list. The row without orders has nothing to wait for here.
        if (!orders.isEmpty())
            QVERIFY(mApp.server.waitForWord("CMD"));
        if (on) {
            QVERIFY(mApp.server.waitForWord("S_WORK_MODE_HV"));
            QVERIFY(mApp.server.waitForWord("ENABLE_ALERT_AREA"));
            QCOMPARE(mFence.lastBodyOf("ENABLE_ALERT_AREA").value("id").toString(), QStringLiteral("301"));
        }
        // When the switch went on, ENABLE_ALERT_AREA has already arrived by now, so an order sent
        // ahead of it would be in the list even in the row that expects none.
        QCOMPARE(mFence.ordersSent(), orders);
        QCOMPARE(mApp.server.countOf("ENABLE_ALERT_AREA"), on ? 1 : 0);
    }

    void switchingOffNeverAsks()
    {
        // The setting that makes switching on ask its question, so the absence of an alert shows
        // that switching off takes another path.
        setContinuousLocation(vq71, "0");
        data()->setCurDeviceAlertSwithWithImeiWithStatu(vq71, true);
        QZ_AreaAlertViewController *screen = mFence.open(vq71);
        QVERIFY(screen->mOnOffBtn()->isChecked());
        WindowInput::tap(screen->mOnOffBtn());
        QVERIFY(mApp.alertTexts().isEmpty());
        QVERIFY(!data()->getCurDeviceAlertSwithWithImei(vq71));
        QVERIFY(mApp.server.waitForWord("ENABLE_ALERT_AREA"));
        QVERIFY(!mFence.lastBodyOf("ENABLE_ALERT_AREA").value("enable").toBool());
        QCOMPARE(mApp.server.countOf("CMD"), 0);
    }

    // Offline, nothing the server must hear changes on the phone alone.
    void offlineSwitchingOffKeepsTheAlarmOn()
    {
        data()->setCurDeviceAlertSwithWithImeiWithStatu(vq71, true);
        QZ_AreaAlertViewController *screen = mFence.open(vq71);
        // Goes offline only after the screen has opened, so that the tap is the first thing to
        // meet the missing network.
        QZ_Reachability::shared()->setForcedReachable(false);
        WindowInput::tap(screen->mOnOffBtn());
        QCOMPARE(mApp.notifier.textsOfKind("toast"), QStringList{"网络连接不可用,请检查设置"});
        QVERIFY(screen->mOnOffBtn()->isChecked());
        QVERIFY(data()->getCurDeviceAlertSwithWithImei(vq71));
    }

    void offlineConfirmingTheSaveLeavesFenceAndSwitch()
    {
        const QVariantMap before = cachedFence();
        data()->setCurDeviceAlertSwithWithImeiWithStatu(vq71, false);
        QZ_AreaAlertViewController *screen = mFence.open(vq71);
        mFence.drawAndName(QStringLiteral("新学校"));
        // The network goes away between naming and confirming, so the check for it has to be made
        // when the save is confirmed, not when the drawing starts.
        QZ_Reachability::shared()->setForcedReachable(false);
        QVERIFY(mApp.notifier.pressAlertButton(1));
        QCOMPARE(mApp.notifier.textsOfKind("toast"), QStringList{"网络连接不可用,请检查设置"});
        QVERIFY(!screen->mOnOffBtn()->isChecked());
        QVERIFY(!data()->getCurDeviceAlertSwithWithImei(vq71));
        QCOMPARE(cachedFence(), before);
        QCOMPARE(screen->mShowAlertAreaDic(), before);
        // The drawing ends even though nothing was saved; the outline is not held for another try.
        QVERIFY(!screen->isEditing());
    }

    void aFencePushRedrawsAndResetsTheSwitch()
    {
        data()->setCurDeviceAlertSwithWithImeiWithStatu(vq71, false);
        QZ_AreaAlertViewController *screen = mFence.open(vq71);
        // Sets the button without a tap, so screen and cache disagree on purpose. Only a reset
        // from the cache can bring it back to off.
        screen->mOnOffBtn()->setChecked(true); // left on screen; the cache says off
        // Counts the pushes read so far, so that the wait below ends with this push and not with
        // one read earlier.
        const int before = int(mApp.readWords.count("P_ALERT"));
        mApp.server.push("P_ALERT&301&{\"id\":301,\"name\":\"新校区\",\"geometries\":[{\"shape\":\"PG\",\"coordinates\":"
                         "[[22.5440,114.0560],[22.5440,114.0610],[22.5410,114.0610]]}]}");
        QVERIFY(mApp.waitForRead("P_ALERT", before + 1));
        QCOMPARE(screen->mShowAlertAreaDic().value("name").toString(), QStringLiteral("新校区"));
        QCOMPARE(screen->mapView()->overlays().size(), 1);
        // The pushed fence has three corners where the old one had four, so the count tells the
        // two outlines apart, and a single overlay shows the old one was removed.
        QCOMPARE(screen->mapView()->overlays().first().points.size(), 3);
        QVERIFY(!screen->mOnOffBtn()->isChecked());
    }

    void aTapOnTheFence_data()
    {
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("drawing");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("inside opens the sheet") << true << false << true;
        QTest::newRow("outside does not") << false << false << false;
        QTest::newRow("not while drawing") << true << true << false;
    }
    void aTapOnTheFence()
    {
        QFETCH(bool, inside);
        QFETCH(bool, drawing);
        QFETCH(bool, sheet);
        QZ_AreaAlertViewController *screen = mFence.open(vq71);
        QZ_MapView *map = screen->mapView();
        // Inside: the south-east of the school's fence, clear of the watch's pin; outside: the
        // map's top left corner, north-west of it.
        const QGeoCoordinate inFence(22.5420, 114.0592);
        // Waits for the map to be fitted; before that, the points worked out below would belong to
        // another camera position.
        QTRY_VERIFY(map->rect().contains(map->pointForCoordinate(inFence).toPoint()));
        const QGeoCoordinate corner = map->coordinateForPoint(QPointF(20, 20));
        // Makes sure the "outside" point really is outside: it must lie north of the fence's top
        // edge at 22.5445 or west of its left edge at 114.0565.
        QVERIFY(corner.latitude() > 22.5445 || corner.longitude() < 114.0565);
        if (drawing)
            mFence.tapEditButton();
        const QPoint point = map->pointForCoordinate(inside ? inFence : corner).toPoint();
        // A pin under the point could take the tap instead of the fence, and the row would then
        // test something else.
        QVERIFY(map->markerAt(point) == 0);
        WindowInput::tap(map, point);
        auto *found = QZ_KeyWindow::window()->findChild<QZ_CustomTitleAlertView *>(QStringLiteral("mEditSheet"));
        // A sheet that was never made and one that is hidden both count as not shown.
        QCOMPARE(found != nullptr && found->isVisible(), sheet);
        if (!sheet)
            return;
        // "编辑" starts a redraw of that fence.
        QCOMPARE(found->findChildren<QLabel *>().first()->text(), QStringLiteral("学校"));
        QZ_Timing::advance(1000); // the card has popped in
        WindowInput::tap(found->buttons().at(1));
        QVERIFY(screen->isEditing());
        // The sheet has to set up the same redraw as the edit button: the operation is 1 and the
        // fence worked on is the tapped one, 301.
        QCOMPARE(screen->mOperType(), 1);
        QVERIFY(screen->mDrawView()->isVisible());
        QCOMPARE(screen->mOperAlertAreaDic().value("areaID").toLongLong(), 301);
    }

    void backWhileDrawingAsks()
    {
        QZ_AreaAlertViewController *screen = mFence.open(vq71);
        mFence.tapEditButton();
        QWidget *back = screen->leftBarItems().value(0);
        // value(0) gives null when there is no left item, so this stops the test before the tap.
        QVERIFY(back);
        WindowInput::tap(back);
        QCOMPARE(mApp.alertTexts(), QStringList{"|是否保存修改?"});
        // Saving with nothing drawn cannot go through, so the screen gives a toast and stays in
        // the drawing instead of leaving.
        QVERIFY(mApp.notifier.pressAlertButton(1));
        QCOMPARE(mApp.notifier.textsOfKind("toast"), QStringList{"请画一个电子栅栏"});
        QVERIFY(screen->isEditing());
        WindowInput::tap(back);
        // The second tap on back asks again, and button 0 leaves without saving.
        QVERIFY(mApp.notifier.pressAlertButton(0));
        QZ_Timing::advance(1000);
        // Leaving runs over time, so the clock is moved on first and the check is then retried
        // until the screen is gone.
        QTRY_VERIFY(mFence.wentBack());
        QCOMPARE(mApp.server.countOf("U_ALERT_AREA"), 0);
    }
};

QZ_TEST_REGISTER(TstFenceScreen)
#include "tst_fencescreen.moc"
