/*
 * Follows a fee query from the tap, through the acknowledgement, to the push that carries its
 * result. R_Q_TARIFFS leaves an accepted query pending, while a refusal ends it; P_TARIFFS for the
 * same watch and type ends it with a result, which is stored and shown. Type 0 is the balance and
 * type 1 the data volume, each with its own label and button, while the notice line serves both.
 * The screen takes its watch from the current device in QZ_GlobalData, so that and any stored
 * results must be set before openScreen().
 */
#include "FamilyNumbersFixture.h"
#include "QZ_QueryTeleChargeViewController.h"
#include "QZ_Timing.h"

#include <QLabel>
#include <QPushButton>

// The SIM fee screen against the simulator: one query at a time, its result from the later push,
// the notice line keeping the newest time, and pushes that are not this screen's.
class TstQueryFee : public QObject {
    Q_OBJECT
    FamilyNumbersFixture f;
    QVariantMap vq71;
    QString imei;
    QPointer<QZ_QueryTeleChargeViewController> screen;
    // Long enough to examine the pending state; the tests pass it by moving the clock.
    static constexpr qint64 kOperatorDelayMsecs = 3000;

    QZ_QueryTeleChargeViewController *openScreen()
    {
        screen = f.open<QZ_QueryTeleChargeViewController>("QZ_QueryTeleChargeViewController", {});
        return screen;
    }
    static void store(const QString &imei, int type, const QString &result, const QString &time)
    {
        QZ_GlobalData::shareQZData()->saveDeviceTeleChargeWithImeiWithTypeWithContentWithTime(imei, type, result, time);
    }
    // count is the total of P_TARIFFS frames that must have been read by then, so a test's first
    // push passes 1.
    void pushFee(const QString &forImei, int type, const QString &result, const QString &time, int count)
    {
        f.app.server.push("P_TARIFFS&" + QJsonDocument::fromVariant(QVariantMap{{"imei", forImei}, {"selType", type},
                                                                                 {"result", result}, {"currentTime", time}})
                                              .toJson(QJsonDocument::Compact));
        QVERIFY(f.app.waitForRead("P_TARIFFS", count));
    }
    QString storedResult(int type) const
    {
        // With nothing stored the conversions yield an empty map and then an empty string, so a
        // missing record fails a comparison and does not crash.
        return QZ_GlobalData::shareQZData()->getDeviceLastChargeContentWithType(imei, type).toMap().value("result").toString();
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init()
    {
        QVERIFY(f.setUp());
        vq71 = FamilyNumbersFixture::watchOf("vq71");
        imei = vq71.value("imei").toString();
        // openScreen() passes no device, so the current one has to be in place here. A test that
        // needs another overrides it before opening.
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(vq71);
        f.app.simulation->settings().setTariffDelayMs(kOperatorDelayMsecs);
    }
    void cleanup() { f.tearDown(); }

    void placeholdersWithoutStoredResults()
    {
        openScreen();
        QCOMPARE(screen->mHeaderLb()->text(), QString("小明  13900000001"));
        QCOMPARE(screen->mBalanceLb()->text(), QString("余额查询结果"));
        QCOMPARE(screen->mFlowLb()->text(), QString("流量查询结果"));
        // The grey tells a placeholder from a real result.
        QVERIFY(screen->mBalanceLb()->styleSheet().contains("#999999"));
        QVERIFY(screen->mNotiLb()->text().isEmpty());
        QCOMPARE(screen->mBalanceBtn()->text(), QString("查询余额"));
        QCOMPARE(screen->mFlowBtn()->text(), QString("查询流量"));
    }

    void balanceQueryWaitsForTheOperatorsPush()
    {
        openScreen();
        WindowInput::tap(screen->mBalanceBtn());
        QVERIFY(f.app.server.waitForWord("Q_TARIFFS"));
        // The query is taken to be the newest frame received. Field 3 is the type and field 4 the
        // watch's own number.
        const DevServerFrame sent = f.app.server.receivedFrames().constLast();
        QCOMPARE(sent.field(2), imei);
        QCOMPARE(sent.field(3), QString("0"));
        QCOMPARE(sent.field(4), QString("13900000001"));
        QCOMPARE(screen->mBalanceLb()->text(), QString("正在查询余额,请稍后..."));
        QCOMPARE(screen->mBalanceBtn()->text(), QString("查询中..."));
        QVERIFY(f.app.waitForRead("R_Q_TARIFFS"));
        // The reply merely accepts the query; the pending state lasts until the push.
        QVERIFY(screen->isPending(QZ_QueryTeleChargeViewController::kBalanceType));

        // One query at a time, across both kinds.
        WindowInput::tap(screen->mFlowBtn());
        WindowInput::tap(screen->mBalanceBtn());
        // A short real wait gives a wrongly sent frame time to arrive; counting straight after the
        // taps could miss it.
        QTest::qWait(50);
        QCOMPARE(f.app.server.countOf("Q_TARIFFS"), 1);

        // Moves the clock by the simulated operator's delay, which releases the push.
        QZ_Timing::advance(kOperatorDelayMsecs);
        QVERIFY(f.app.waitForRead("P_TARIFFS"));
        QCOMPARE(storedResult(0), QString("当前余额28.50元"));
        QCOMPARE(screen->mBalanceLb()->text(), QString("当前余额28.50元"));
        QVERIFY(!screen->isPending(QZ_QueryTeleChargeViewController::kBalanceType));
        QCOMPARE(screen->mBalanceBtn()->text(), QString("查询余额"));
        QVERIFY(screen->mNotiLb()->text().startsWith("此数据截止于"));
        // Shown here: the parser raised no alert of its own.
        QVERIFY(f.app.alertTexts().isEmpty());

        // The finished balance query no longer blocks the other kind, so this tap sends a second
        // frame, now with type 1.
        WindowInput::tap(screen->mFlowBtn());
        QVERIFY(f.app.server.waitForWordCount("Q_TARIFFS", 2));
        QCOMPARE(f.app.server.receivedFrames().constLast().field(3), QString("1"));
    }

    void refusalRestoresBothResults()
    {
        // Stored beforehand, so the label has an earlier result to return to in place of the
        // placeholder.
        store(imei, 0, "余额5元", "20261201080000");
        // The handler replaces the simulator's answer and echoes the request's first field, with
        // the operator's message last.
        f.app.server.on("Q_TARIFFS", [](const DevServerFrame &request) {
            return QByteArrayList{"R_Q_TARIFFS&1&" + request.field(1).toUtf8() + "&运营商繁忙"};
        });
        openScreen();
        WindowInput::tap(screen->mBalanceBtn());
        QVERIFY(f.app.waitForRead("R_Q_TARIFFS"));
        QCOMPARE(screen->mBalanceLb()->text(), QString("余额5元"));
        QVERIFY(!screen->isPending(QZ_QueryTeleChargeViewController::kBalanceType));
    }

    void balancePushLeavesThePendingDataQuery()
    {
        // The simulator must not push a result of its own, or the data query would end and the
        // count of 1 below could be met by the wrong frame.
        f.app.simulation->settings().setTariffDelayMs(DevServerSettingsWords::kNever);
        openScreen();
        WindowInput::tap(screen->mFlowBtn());
        QVERIFY(f.app.waitForRead("R_Q_TARIFFS"));
        pushFee(imei, 0, "余额9元", "20261210120000", 1);
        QCOMPARE(screen->mBalanceLb()->text(), QString("余额9元"));
        // Pending is kept by type: a balance nobody asked for is shown at once, and the data query
        // goes on waiting with its label and button unchanged.
        QVERIFY(screen->isPending(QZ_QueryTeleChargeViewController::kFlowType));
        QCOMPARE(screen->mFlowLb()->text(), QString("正在查询流量,请稍后..."));
        QCOMPARE(screen->mFlowBtn()->text(), QString("查询中..."));
    }

    void pushForAnotherWatchLeavesTheScreen()
    {
        const QString p3708 = FamilyNumbersFixture::watchOf("p3708").value("imei").toString();
        openScreen();
        pushFee(p3708, 0, "余额1元", "20261210120000", 1);
        QCOMPARE(screen->mBalanceLb()->text(), QString("余额查询结果"));
        QVERIFY(screen->mNotiLb()->text().isEmpty());
        // No screen took this result, so the parser tells the user by an alert; for a result shown
        // on the screen it raises none.
        QCOMPARE(f.app.alertTexts().size(), 1); // the parser's own notice
    }

    // The line shows the later of the two stored times at opening and moves when a push brings a
    // still later one. The seconds are not shown: 20261212093000 reads 2026年12月12日 09:30.
    void noticeLineKeepsTheNewestTime_data()
    {
        QTest::addColumn<QString>("balanceTime");
        QTest::addColumn<QString>("dataTime");
        QTest::addColumn<QString>("pushedTime");
        QTest::addColumn<QString>("shownAtOpen");
        QTest::addColumn<QString>("shownAfterPush");
        QTest::newRow("balance later, a later push moves it")
            << "20261212093000" << "20261211080000" << "20261213101500" << "2026年12月12日 09:30" << "2026年12月13日 10:15";
        QTest::newRow("an earlier push leaves it")
            << "20261212093000" << "20261211080000" << "20261210000000" << "2026年12月12日 09:30" << "2026年12月12日 09:30";
        // 13 and 6 digits fall short of the full 14, so neither time counts and the line stays
        // empty.
        QTest::newRow("a short time never shows")
            << "2026121209300" << "" << "202612" << "" << "";
        // These values are near 2 * 10^13. Cut to a signed 32-bit integer, 20261212093000 would
        // become 1851357768 and 20271212093000 would become -1033544120, so the 2026 time would
        // wrongly win.
        QTest::newRow("beyond 32 bits, compared whole")
            << "20261212093000" << "20271212093000" << "20261299999999" << "2027年12月12日 09:30" << "2027年12月12日 09:30";
    }
    void noticeLineKeepsTheNewestTime()
    {
        QFETCH(QString, balanceTime);
        QFETCH(QString, dataTime);
        QFETCH(QString, pushedTime);
        QFETCH(QString, shownAtOpen);
        QFETCH(QString, shownAfterPush);
        store(imei, 0, "余额5元", balanceTime);
        store(imei, 1, "流量1GB", dataTime);
        // No valid time means no line at all, not a sentence with a gap in it.
        const auto notice = [](const QString &date) { return date.isEmpty() ? QString() : "此数据截止于" + date + "由运营商提供"; };
        openScreen();
        QCOMPARE(screen->mNotiLb()->text(), notice(shownAtOpen));
        pushFee(imei, 1, "流量2GB", pushedTime, 1);
        // The pushed result replaces the label's text even when its time is older or too short;
        // the time decides the notice line alone.
        QCOMPARE(screen->mFlowLb()->text(), QString("流量2GB"));
        QCOMPARE(screen->mNotiLb()->text(), notice(shownAfterPush));
    }

    void withoutTheWatchsNumberNothingTakesATouch()
    {
        QVariantMap device = vq71;
        // The key is removed, not emptied, and the header then shows the name without the two
        // spaces and the number.
        device.remove("mobile");
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(device);
        openScreen();
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|您还没有添加手表手机号码,快去完善手表资料吧!"});
        QCOMPARE(screen->mHeaderLb()->text(), QString("小明"));
        WindowInput::tap(screen->mBalanceBtn());
        WindowInput::tap(screen->mFlowBtn());
        // Both taps get time to send something before the count, which must stay at 0 since
        // neither button may react.
        QTest::qWait(50);
        QCOMPARE(f.app.server.countOf("Q_TARIFFS"), 0);
        QCOMPARE(screen->mBalanceLb()->text(), QString("余额查询结果"));
    }
};

QZ_TEST_REGISTER(TstQueryFee)
#include "tst_queryfee.moc"
