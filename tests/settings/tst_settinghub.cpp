/*
 * Opens the settings hub on one of two demo watches and follows a switch, a push or a tapped row
 * to the request, the cached setting and the row shown. A switch turns at once, but the per-watch
 * cache in QZ_GlobalData changes when the server accepts, and the row falls back to that cache on
 * a refusal. Starting values go into the cache before openOn, because the rows show what it holds.
 * The last tests compare the menu with the registered screens and check what its rows open.
 */
#include "AppOnDemoWorld.h"
#include "DevServerPeoplePlaces.h"
#include "HubFixture.h"
#include "QZTest.h"
#include "QZ_SettingCustomTableCell.h"
#include "QZ_SettingId.h"
#include "QZ_SettingSwitch.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_AccountScreens.h"
#include "QZ_BluetoothScreens.h"
#include "QZ_ContactsScreens.h"
#include "QZ_FencesScreens.h"
#include "QZ_HomeSchoolScreens.h"
#include "QZ_InfoScreens.h"
#include "QZ_LocationScreens.h"
#include "QZ_Reachability.h"
#include "QZ_SettingRoutes.h"
#include "QZ_SettingsScreens.h"
#include "QZ_SystemConfig.h"
#include "QZ_VoiceScreens.h"
#include "QZ_WebScreens.h"
#include "QZ_Timing.h"
#include "WindowInput.h"

#include <QScrollArea>

// The settings hub against the simulated device server with the demo world: its switch rows,
// their confirmations and requests, and the replies and pushes that change its rows, also when
// they come for another watch or after the selection moved on.
class TstSettingHub : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    HubFixture mHub;
    const QString vq71 = QStringLiteral("860000000000011");
    const QString p3708 = QStringLiteral("860000000000029");

    // Changes the current watch in the shared data; called again after openOn, it puts the
    // selection on another watch while a request is still waiting for its reply.
    void select(const QString &imei)
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(imei));
    }
    // Writes one setting straight into the shared per-watch cache, without a request. To give a
    // row its starting value it has to run before openOn.
    void cache(const QString &imei, const char *key, const QVariant &value)
    {
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(imei, {QVariantMap{{"key", key}, {"value", value}}});
    }
    // A key that was not cached gives an empty map whose value reads as false, so false covers
    // both switched off and not known.
    bool cachedOn(const QString &imei, const char *key) const
    {
        return QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei, key).value("value").toBool();
    }
    // Opens the hub on the watch and waits for the queries every appearance sends (both demo
    // watches take the weekly work mode).
    void openOn(const QString &imei)
    {
        // The watch is selected before the hub opens, and the read counts are noted first because
        // the same words may have been read earlier. The two counts of 1 show that opening sends
        // each query once. The clearing at the end leaves the frames and alerts to the test's own
        // actions.
        select(imei);
        mApp.server.clearReceived();
        const int workModes = int(mApp.readWords.count("R_Q_WORK_MODE_HV"));
        const int autoPower = int(mApp.readWords.count("R_MQ_AUTO_POWER"));
        mHub.open();
        QVERIFY(mApp.waitForRead("R_MQ_AUTO_POWER", autoPower + 1));
        QVERIFY(mApp.waitForRead("R_Q_WORK_MODE_HV", workModes + 1));
        QCOMPARE(mApp.server.countOf("Q_WORK_MODE_HV"), 1);
        QCOMPARE(mApp.server.countOf("MQ_AUTO_POWER"), 1);
        mApp.server.clearReceived();
        mApp.notifier.clear();
    }
    // Looks the cell up again on each call, so a test asks anew after a reply or a rebuild instead
    // of keeping a pointer to a row that may have been replaced.
    QZ_SettingSwitch *switchOf(int id) const { return mHub.cellOf(id)->mSwitch(); }
    // Answers the next request of the word with nothing; the test sends the reply itself.
    void holdAnswers(const QString &word)
    {
        mApp.server.on(word, [](const DevServerFrame &) { return QByteArrayList(); });
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
    }
    void cleanup()
    {
        mHub.close();
        mApp.tearDown();
    }

    // Both answers must land in the row store under this watch's imei, and the hub must be idle
    // again once they are in.
    void appearanceAsksWorkModeAndAutoPower()
    {
        openOn(vq71);
        QCOMPARE(mHub.hub->rowStore().mAutoPowerInfo().value("imei").toString(), vq71);
        QCOMPARE(mHub.hub->rowStore().mWorkmodeDic().value("imei").toString(), vq71);
        QVERIFY(!mHub.hub->isBusy());
    }

    // Switching this row off is asked about first. Button 0 puts the switch back with no E_WL
    // sent; button 1 sends it with on set to 0, and the row is off after the server's success
    // reply.
    void allowAllCallersOffAsksFirst()
    {
        cache(vq71, "enable_fn_wl", 1);
        openOn(vq71);
        QZ_SettingSwitch *control = switchOf(kSettingAllowAllCalls);
        QVERIFY(control->isChecked());

        control->click();
        QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|关闭后只允许设置的亲情号码呼入!"});
        QVERIFY(mApp.notifier.pressAlertButton(0)); // "取消"
        QVERIFY(switchOf(kSettingAllowAllCalls)->isChecked());
        QCOMPARE(mApp.server.countOf("E_WL"), 0);

        switchOf(kSettingAllowAllCalls)->click();
        QVERIFY(mApp.notifier.pressAlertButton(1)); // "确定"
        QVERIFY(mApp.server.waitForWord("E_WL"));
        QCOMPARE(mApp.server.receivedFrames().last().text(), "E_WL&" + vq71 + "&{\"imei\":\"" + vq71 + "\",\"on\":0}");
        QVERIFY(mApp.waitForRead("R_E_WL"));
        QCOMPARE(toastTexts(), QStringList{"switched"}); // the server's success text
        QVERIFY(!switchOf(kSettingAllowAllCalls)->isChecked());
        QVERIFY(!mHub.hub->isBusy());
    }

    // Switching off needs no confirmation, unlike switching on in the next test. The value goes
    // out as the text 0, and after the reply the cache and the row must agree.
    void smsLocationOffSendsAtOnce()
    {
        cache(vq71, "smsSwh", 1);
        openOn(vq71);
        switchOf(kSettingSmsLocation)->click();
        QVERIFY(mApp.alertTexts().isEmpty());
        QVERIFY(mApp.server.waitForWord("S_SMS_LOC"));
        QVERIFY(mApp.server.receivedFrames().last().text().contains("\"sms_location\":\"0\""));
        QVERIFY(mApp.waitForRead("R_S_SMS_LOC"));
        QVERIFY(!cachedOn(vq71, "smsSwh"));
        QVERIFY(!switchOf(kSettingSmsLocation)->isChecked());
        QCOMPARE(toastTexts(), QStringList{"设置成功"});
    }

    // This test caches no value for smsSwh, so the click turns the switch on. The alert has to be
    // confirmed before the request leaves, and the cache reads true once the reply is in.
    void smsLocationOnAsksFirst()
    {
        openOn(vq71);
        switchOf(kSettingSmsLocation)->click();
        QCOMPARE(mApp.alertTexts().size(), 1);
        QVERIFY(mApp.alertTexts().first().startsWith("温馨提示|开启后,手表或者手机拒接及未接来电时"));
        QVERIFY(mApp.notifier.pressAlertButton(1));
        QVERIFY(mApp.waitForRead("R_S_SMS_LOC"));
        QVERIFY(cachedOn(vq71, "smsSwh"));
        QVERIFY(switchOf(kSettingSmsLocation)->isChecked());
    }

    // Status 1 in the reply marks a refusal. The switch shows off from the click until that reply
    // and then returns to on, the value the cache still holds. The refusal is told by one alert
    // and no success toast.
    void refusalPutsTheSwitchBack()
    {
        cache(vq71, "smsSwh", 1);
        openOn(vq71);
        mApp.server.on("S_SMS_LOC", [](const DevServerFrame &request) {
            return QByteArrayList{"R_S_SMS_LOC&1&" + request.field(1).toUtf8() + "&手表拒绝了设置"};
        });
        switchOf(kSettingSmsLocation)->click();
        QVERIFY(!switchOf(kSettingSmsLocation)->isChecked());
        QVERIFY(mApp.waitForRead("R_S_SMS_LOC"));
        QVERIFY(switchOf(kSettingSmsLocation)->isChecked());
        QVERIFY(cachedOn(vq71, "smsSwh"));
        QVERIFY(toastTexts().isEmpty());
        QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|手表拒绝了设置"}); // the command layer's
    }

    // Both watches start on, and vq71 is asked to switch off. The reply comes when p3708 is
    // already selected, yet it must clear vq71's value and leave p3708's alone, so the request has
    // to remember its watch instead of taking the selection at the time of the answer.
    void replyAfterTheSelectionMovedAppliesToItsWatch()
    {
        cache(vq71, "smsSwh", 1);
        cache(p3708, "smsSwh", 1);
        openOn(vq71);
        holdAnswers("S_SMS_LOC");
        switchOf(kSettingSmsLocation)->click();
        QVERIFY(mApp.server.waitForWord("S_SMS_LOC"));
        // Field 1 identifies the request, and the reply has to repeat it to be matched with the
        // change that is waiting.
        const QByteArray echo = mApp.server.receivedFrames().last().field(1).toUtf8();
        select(p3708);
        mApp.server.push("R_S_SMS_LOC&0&" + echo + "&&设置成功");
        QVERIFY(mApp.waitForRead("R_S_SMS_LOC"));
        QVERIFY(cachedOn(p3708, "smsSwh"));
        QVERIFY(!cachedOn(vq71, "smsSwh"));
        // Consumed: a second reply commits nothing.
        cache(vq71, "smsSwh", 1);
        // vq71's value was put back to 1 just before, so a request that was still remembered would
        // show itself by turning it to 0 again.
        mApp.server.push("R_S_SMS_LOC&0&" + echo + "&&设置成功");
        QVERIFY(mApp.waitForRead("R_S_SMS_LOC", 2));
        QVERIFY(cachedOn(vq71, "smsSwh"));
    }

    // The same rule holds for S_AUTO_ANSWER, whose request carries the watch in field 2 and the
    // value 2 in field 3. After the success reply paType is 2 for vq71, while p3708, selected by
    // then, must not gain an entry.
    void wristFlipAnswerKeepsItsWatch()
    {
        openOn(vq71);
        holdAnswers("S_AUTO_ANSWER");
        switchOf(kSettingWristFlipAnswer)->click();
        QVERIFY(mApp.server.waitForWord("S_AUTO_ANSWER"));
        QCOMPARE(mApp.server.receivedFrames().last().field(2), vq71);
        QCOMPARE(mApp.server.receivedFrames().last().field(3), "2");
        QCOMPARE(mApp.server.receivedFrames().last().field(4), "3");
        const QByteArray echo = mApp.server.receivedFrames().last().field(1).toUtf8();
        select(p3708);
        mApp.server.push("R_S_AUTO_ANSWER&0&" + echo + "&ok");
        QVERIFY(mApp.waitForRead("R_S_AUTO_ANSWER"));
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(vq71, "paType").value("value").toInt(), 2);
        QVERIFY(QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(p3708, "paType").isEmpty());
    }

    // The hub's own request is left unanswered. The push is read under R_S_SMS_LOC and updates
    // p3708's cache, but it must neither commit the change waiting for vq71 nor end the wait, so
    // the hub stays busy and no success toast appears.
    void smsPushOnlyRefreshes()
    {
        cache(vq71, "smsSwh", 1);
        openOn(vq71);
        holdAnswers("S_SMS_LOC");
        switchOf(kSettingSmsLocation)->click();
        QVERIFY(mApp.server.waitForWord("S_SMS_LOC"));
        // The push of another watch's switch arrives under the reply's word: no answer to ours.
        mApp.server.push("P_SMS_LOC&[{\"imei\":\"" + p3708.toUtf8() + "\",\"sms_location\":1}]");
        QVERIFY(mApp.waitForRead("R_S_SMS_LOC"));
        QVERIFY(cachedOn(p3708, "smsSwh"));
        QVERIFY(cachedOn(vq71, "smsSwh"));
        QVERIFY(mHub.hub->isBusy());
        QVERIFY(toastTexts().isEmpty());
    }

    // These replies name their watch by the imei in their content, and the hub has to compare it
    // with its own. Three frames are tried: a query reply and a set reply for p3708, both without
    // effect, then a set reply for vq71, which is taken.
    void workModeRepliesOfOtherWatchesChangeNothing()
    {
        cache(vq71, "locSwh", 1);
        openOn(vq71);
        const QVariantMap before = mHub.hub->rowStore().mWorkmodeDic();
        const QString detail = mHub.detailOf(kSettingContinuousLocation);
        mApp.server.push("R_Q_WORK_MODE&0&1&[{\"imei\":\"" + p3708.toUtf8() + "\",\"interval\":60,\"mode\":2}]");
        QVERIFY(mApp.waitForRead("R_Q_WORK_MODE", 1));
        mApp.server.push("R_S_WORK_MODE&0&1&{\"imei\":\"" + p3708.toUtf8() + "\",\"interval\":60,\"mode\":2}&ok");
        QVERIFY(mApp.waitForRead("R_S_WORK_MODE"));
        // A set reply takes effect after a delay, so the time is moved past it before the check;
        // without this step a change taken by mistake would not have shown yet.
        QZ_Timing::advance(QZ_SettingHubRequests::kWorkModeSetDelayMsecs);
        QCOMPARE(mHub.hub->rowStore().mWorkmodeDic(), before);
        QCOMPARE(mHub.detailOf(kSettingContinuousLocation), detail);

        // The same change for this watch is taken, a second after its reply.
        mApp.server.push("R_S_WORK_MODE&0&1&{\"imei\":\"" + vq71.toUtf8() + "\",\"interval\":600,\"mode\":2}&ok");
        QVERIFY(mApp.waitForRead("R_S_WORK_MODE", 2));
        QCOMPARE(mHub.detailOf(kSettingContinuousLocation), detail);
        // Until the delay is over the old detail stands. The interval is in seconds, so 600 / 60
        // gives the 10分钟 expected below.
        QZ_Timing::advance(QZ_SettingHubRequests::kWorkModeSetDelayMsecs);
        QCOMPARE(mHub.detailOf(kSettingLocationMode), "省电定位");
        QCOMPARE(mHub.detailOf(kSettingContinuousLocation), "10分钟");
    }

    void wishesDotForThisWatchOnly()
    {
        // The wishes screen comes with its own feature; until then its row is not listed.
        QZ_ScreenFactoryTable::shared().registerNamedScreen("QZ_WishListViewController",
                                                            [](const QVariantMap &) { return new QZ_BaseViewController; });
        openOn(p3708);
        auto *cell = qobject_cast<QZ_SettingCustomTableCell *>(mHub.cellOf(kSettingWishes));
        QVERIFY(cell);
        // Wishes the watch may already have are read first and the rows rebuilt, which gives a
        // start without a dot. The cell is then fetched again, since the rebuild may have replaced
        // it.
        QZ_GlobalData::shareQZData()->readAllWishesList(p3708);
        mHub.hub->initViewData();
        mHub.hub->duetoBlueUpdateView();
        cell = qobject_cast<QZ_SettingCustomTableCell *>(mHub.cellOf(kSettingWishes));
        QVERIFY(!cell->mPromptView()->isVisible());

        // The app reads a wish of vq71 while the hub shows p3708, and the dot must stay hidden;
        // the next wish, for p3708, brings up the dot and a portrait.
        mApp.simulation->peoplePlaces().pushWishes(vq71, {QVariantMap{{"imei", vq71}, {"id", 902}, {"content", "想要滑板"}}});
        QVERIFY(mApp.waitForRead("P_WISHES"));
        QVERIFY(!qobject_cast<QZ_SettingCustomTableCell *>(mHub.cellOf(kSettingWishes))->mPromptView()->isVisible());

        mApp.simulation->peoplePlaces().pushWishes(p3708, {QVariantMap{{"imei", p3708}, {"id", 901}, {"content", "想要一只小狗"}}});
        QVERIFY(mApp.waitForRead("P_WISHES", 2));
        cell = qobject_cast<QZ_SettingCustomTableCell *>(mHub.cellOf(kSettingWishes));
        QVERIFY(cell->mPromptView()->isVisible());
        QVERIFY(cell->redDot()->isVisible());
        QVERIFY(!cell->mPortraitImgview()->pixmap().isNull());
    }

    // Each switch starts on; the guardian turns it off (row 1 asks first) and the server refuses,
    // or the network is gone. Either way the switch shows what the cache holds.
    void switchShowsTheCache_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("offline");
        // Three switches by two causes give six rows. The word names the request and, with R_ in
        // front, its reply; the key is the cache entry the switch shows.
        const struct {
            int id;
            const char *word;
            const char *key;
        } rows[] = {{kSettingAllowAllCalls, "E_WL", "enable_fn_wl"},
                    {kSettingSmsLocation, "S_SMS_LOC", "smsSwh"},
                    {kSettingWristFlipAnswer, "S_AUTO_ANSWER", "paType"}};
        for (const auto &row : rows) {
            QTest::addRow("%s refused", row.word) << row.id << row.word << row.key << false;
            QTest::addRow("%s offline", row.word) << row.id << row.word << row.key << true;
        }
    }
    void switchShowsTheCache()
    {
        QFETCH(int, id);
        QFETCH(QString, word);
        QFETCH(QString, key);
        QFETCH(bool, offline);
        // The value 2 counts as on for the three keys: it is not zero, and it is the value that
        // wristFlipAnswerKeepsItsWatch expects in paType.
        cache(vq71, key.toLatin1().constData(), 2);
        openOn(vq71);
        mApp.server.on(word, [word](const DevServerFrame &request) {
            return QByteArrayList{"R_" + word.toUtf8() + "&1&" + request.field(1).toUtf8() + "&手表拒绝了设置"};
        });
        // The network is taken away after the hub has opened, because openOn waits for two answers
        // from the server.
        if (offline)
            QZ_Reachability::shared()->setForcedReachable(false);
        // The tap goes through the window to the place of the switch, so its row has to be
        // scrolled into view first.
        mHub.hub->mSettingTableview()->ensureWidgetVisible(mHub.cellOf(id));
        QVERIFY(switchOf(id)->isChecked());

        WindowInput::tap(switchOf(id));
        // Offline the tap ends at a toast: no confirmation is asked, even for the row that has
        // one, the switch stays on and the hub does not become busy.
        if (offline) {
            QCOMPARE(toastTexts(), QStringList{"网络连接不可用,请检查设置"});
            QVERIFY(mApp.alertTexts().isEmpty());
            QVERIFY(switchOf(id)->isChecked());
            QVERIFY(!mHub.hub->isBusy());
            QTest::qWait(50); // nothing leaves afterwards either
            QCOMPARE(mApp.server.countOf(word), 0);
            return;
        }
        // The confirmation's alert is cleared after its button is pressed, so that the check at
        // the end finds the refusal's message alone.
        if (id == kSettingAllowAllCalls) {
            QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|关闭后只允许设置的亲情号码呼入!"});
            QVERIFY(mApp.notifier.pressAlertButton(1)); // "确定"
            mApp.notifier.clear();
        }
        QVERIFY(mApp.server.waitForWord(word));
        QVERIFY(!switchOf(id)->isChecked()); // until the watch answers
        QVERIFY(mApp.waitForRead("R_" + word));
        QVERIFY(switchOf(id)->isChecked());
        QVERIFY(cachedOn(vq71, key.toLatin1().constData()));
        QCOMPARE(mApp.alertTexts(), QStringList{"温馨提示|手表拒绝了设置"}); // the server's message
        QVERIFY(toastTexts().isEmpty());
        QVERIFY(!mHub.hub->isBusy());
    }

    // What rebuilds the rows (a wish of this watch, administration handed over or taken on)
    // leaves every row's detail as the hub showed it.
    void rebuildKeepsEveryDetail_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("word");
        QTest::newRow("a wish of this watch") << "wish" << "P_WISHES";
        QTest::newRow("administration handed over") << "handover" << "R_WEARER_CHANGE_ADMIN";
        QTest::newRow("made administrator") << "admin" << "P_WADC";
    }
    void rebuildKeepsEveryDetail()
    {
        QFETCH(QString, cause);
        QFETCH(QString, word);
        QZ_SettingsScreens::registerScreens();
        // The range is two times of four digits run together, so 08001130 must show as
        // 08:00~11:30.
        QZ_GlobalData::shareQZData()->saveOneDeviceSilentTimeWithSilentArr(
            p3708, {QVariantMap{{"enabled", 1}, {"range", "08001130"}, {"week", "1111100"}}});
        openOn(p3708);
        QCOMPARE(mHub.detailOf(kSettingSilentRanges), "08:00~11:30");
        QVariantMap details;
        // The details are gathered by id from kSettingAllowAllCalls to kSettingInsurance. Ids
        // become texts because the keys of a QVariantMap are texts.
        for (int id = kSettingAllowAllCalls; id <= kSettingInsurance; ++id)
            details.insert(QString::number(id), mHub.detailOf(id));
        // Continuous location must show some text before the rebuild, or comparing it afterwards
        // could pass with blanks on both sides.
        QVERIFY(!details.value(QString::number(kSettingContinuousLocation)).toString().isEmpty());

        // The word may have been read before, so the wait further down is for one more than the
        // count so far.
        const int before = int(mApp.readWords.count(word));
        if (cause == "wish")
            mApp.simulation->peoplePlaces().pushWishes(p3708, {QVariantMap{{"imei", p3708}, {"id", 903}, {"content", "想要风筝"}}});
        else if (cause == "handover")
            mApp.server.push("R_WEARER_CHANGE_ADMIN&0&" + p3708.toUtf8() + "&ok");
        else
            QVERIFY(mApp.simulation->events().makeAdministrator("13800000000", p3708));
        QVERIFY(mApp.waitForRead(word, before + 1));
        for (int id = kSettingAllowAllCalls; id <= kSettingInsurance; ++id)
            QCOMPARE(mHub.detailOf(id), details.value(QString::number(id)).toString());
        // The label on the cell is checked as well as the value from detailOf, so text that was
        // kept but not put on the rebuilt cell is noticed.
        QCOMPARE(mHub.cellOf(kSettingSilentRanges)->mDetailLabel()->text(), "08:00~11:30");
    }

    void silentPeriodPushRefreshesTheRow()
    {
        QZ_SettingsScreens::registerScreens();
        openOn(vq71);
        // The row must not show the awaited text already, or the push would prove nothing. The
        // range 09001000 in the push stands for 09:00~10:00.
        QVERIFY(mHub.detailOf(kSettingSilentRanges) != "09:00~10:00");
        // The push is heard under the query's reply word.
        const int before = int(mApp.readWords.count("R_Q_MUTE_RANGE"));
        mApp.server.push(R"(P_MUTE_RANGE&[{"imei":"860000000000011","mrs":[{"no":1,"enabled":1,"range":"09001000"}]}])");
        QVERIFY(mApp.waitForRead("R_Q_MUTE_RANGE", before + 1));
        QCOMPARE(mHub.detailOf(kSettingSilentRanges), "09:00~10:00");
        QCOMPARE(mHub.cellOf(kSettingSilentRanges)->mDetailLabel()->text(), "09:00~10:00");
    }

    // The application's own registrations, as it makes them at start-up.
    static void registerEveryFeature()
    {
        QZ_AccountScreens::registerScreens();
        QZ_WebScreens::registerScreens();
        QZ_SettingsScreens::registerScreens();
        QZ_InfoScreens::registerScreens();
        QZ_VoiceScreens::registerScreens();
        QZ_LocationScreens::registerScreens();
        QZ_ContactsScreens::registerScreens();
        QZ_BluetoothScreens::registerScreens();
        QZ_FencesScreens::registerScreens();
        QZ_HomeSchoolScreens::registerScreens();
    }

    // The menu table against what this build registers: every listed row that opens a screen
    // opens one when tapped; a row whose screen nobody registered is not listed.
    void everyListedRowLeadsSomewhere_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::newRow("vq71") << vq71;
        QTest::newRow("p3708") << p3708;
    }
    // The menu is first checked against the routes, then its rows are tapped one by one. The
    // features are registered before the hub opens, because a row whose screen is not registered
    // is left out of the menu.
    void everyListedRowLeadsSomewhere()
    {
        QFETCH(QString, imei);
        registerEveryFeature();
        openOn(imei);
        const QVariantMap device = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
        // The menu is a list of sections; the streaming operator appends the ids of each section,
        // which leaves one flat list for the lookups and taps below.
        QList<int> listed;
        for (const QList<int> &section : mHub.hub->mFunctionIDArr())
            listed << section;
        // An id without a route gives an empty optional and is passed over; one whose route names
        // a screen that is not registered must be missing from the menu.
        for (int id = kSettingAllowAllCalls; id <= kSettingGames; ++id) {
            const std::optional<QZ_SettingRoute> route = QZ_SettingRoutes::route(id, device, {}, {});
            if (route && !QZ_ScreenFactoryTable::shared().hasNamedScreen(route->screen))
                QVERIFY2(!listed.contains(id), qPrintable(QStringLiteral("row %1 lists %2, which nobody registered").arg(id).arg(route->screen)));
        }
        // The update page comes with its manager.
        if (imei == vq71)
            QVERIFY(listed.contains(kSettingFirmwareUpdate));

        // The update row checks for an image over HTTP before its page opens (the firmware test).
        const QList<int> acting{kSettingAllowAllCalls, kSettingSmsLocation, kSettingWristFlipAnswer, kSettingHelpDocument,
                                kSettingFirmwareUpdate};
        for (int id : std::as_const(listed)) {
            if (acting.contains(id))
                continue;
            QZ_SettingTableViewCell *cell = mHub.cellOf(id);
            mHub.hub->mSettingTableview()->ensureWidgetVisible(cell);
            WindowInput::tap(cell);
            // Two controllers are the hub and the page just opened. After the pop the loop waits
            // until the hub is on top again, since the next tap could otherwise hit the page that
            // is still leaving.
            QVERIFY2(mHub.navigation->viewControllers().size() == 2, qPrintable(QStringLiteral("row %1 is a dead tap").arg(id)));
            mHub.navigation->popViewController();
            QTRY_VERIFY(mHub.navigation->topViewController() == mHub.hub.data());
        }
    }

    void hostRowsWithoutTheirScreensAreNotListed()
    {
        // The flag is set before openOn, so that it already holds when the hub works out its menu.
        QZ_SystemConfig::shareSystemConfig()->setIsSdkVersion(true);
        registerEveryFeature();
        openOn(vq71);
        // The first four sections are compared in full, order included, so a row that appears,
        // moves or vanishes among them fails here; later sections are not looked at.
        const QList<QList<int>> menu = mHub.hub->mFunctionIDArr();
        // Accompany mode, fences, places and home-school come with their features.
        QCOMPARE(menu.mid(0, 4), (QList<QList<int>>{{kSettingWatchProfile},
                                                    {kSettingAccompany, kSettingCollision, kSettingBelt},
                                                    {kSettingHistory, kSettingFences, kSettingArrivalMarks, kSettingHomeSchool},
                                                    {kSettingSteps, kSettingGames}}));
    }

    void rowsOpenOtherFeaturesByName()
    {
        QStringList opened;
        QVariantMap handed;
        // The factories note what they are asked for and return a plain controller, so the test
        // sees the name and arguments a row passes without the real screens. They are registered
        // before the hub opens, which the sleep-period row needs to be listed.
        QZ_ScreenFactoryTable::shared().registerNamedScreen("QZ_SetSleepPeriodViewController", [&](const QVariantMap &args) {
            opened << "QZ_SetSleepPeriodViewController";
            handed = args;
            return new QZ_BaseViewController;
        });
        QZ_ScreenFactoryTable::shared().registerWebPage([&](const QZ_WebPage &page) {
            opened << "web:" + page.newsPage + "|" + page.title;
            return new QZ_BaseViewController;
        });
        openOn(vq71);
        const QList<QList<int>> menu = mHub.hub->mFunctionIDArr();
        // Finds the section and position of an id in the menu copied above and selects that row
        // the way the table would. An id in no section selects nothing.
        auto tap = [&](int id) {
            for (int section = 0; section < menu.size(); ++section)
                if (menu.at(section).contains(id))
                    mHub.hub->tableViewDidSelectRowAtIndexPath(section, int(menu.at(section).indexOf(id)));
        };
        tap(kSettingSleepPeriod);
        QCOMPARE(mHub.navigation->viewControllers().size(), 2);
        // The page gets the work mode the hub has loaded, under the key mWorkmodeDic, so it starts
        // from the same values without a query of its own being needed here.
        QCOMPARE(handed.value("mWorkmodeDic").toMap(), mHub.hub->rowStore().mWorkmodeDic());
        mHub.navigation->popViewController();
        tap(kSettingAlarms); // nothing registered under its name: nothing opens
        QCOMPARE(mHub.navigation->viewControllers().size(), 1);
        // The help row goes through the web page factory instead of a named screen, so its entry
        // in opened is made of the page name and the title.
        tap(kSettingHelpDocument);
        QCOMPARE(opened, (QStringList{"QZ_SetSleepPeriodViewController", "web:use_instructions.html|使用说明"}));
    }
};

QZ_TEST_REGISTER(TstSettingHub)
#include "tst_settinghub.moc"
