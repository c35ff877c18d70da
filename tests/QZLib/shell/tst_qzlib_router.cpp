/*
 * Checks the facade's single entry point for opening a function by its id, and what surrounds it:
 * login screen, alerts, logout, settings and the records a host reads. A call passes through the
 * login state, the bound watches, the model and the registration's guard before a screen is made
 * from the shared factory table. The fixture's screens, alerts and subsystem doubles record what
 * happened, and server replies are posted as parsed notifications. Facade, cache and configuration
 * are shared objects, so each test runs between the fixture's setUp and tearDown, and subsystems
 * are absent unless a test installs them.
 */
#include "DeviceChangeCapture.h"
#include "QZTest.h"
#include "QZ_AnalyticsService.h"
#include "QZ_CustomerServiceChat.h"
#include "QZ_NavigationController.h"
#include "QZ_Preferences.h"
#include "QZ_SessionNotices.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketObject.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchCacheEvents.h"
#include "ShellFixture.h"

using F = QZ_FunctionId;

// Home-school manager double: the watches whose reminder switch is on.
class FakeHomeSchoolReminders : public QZ_HomeSchoolReminders {
public:
    // Filled by the test with the imeis that should answer true; for the others the switch reads
    // as off.
    QStringList switchedOn;
    bool getDeviceHSMinderSwh(const QString &imei) override { return switchedOn.contains(imei); }
};

// A login screen that reports itself on screen from its appearance to its disappearance.
class FakeLoginScreen : public QZ_BaseViewController {
    Q_OBJECT
    Q_PROPERTY(bool mIsShowing READ mIsShowing)
public:
    // Exposed as a property because the test reads it by name from the navigation's top
    // controller, without a cast to this class.
    bool mIsShowing() const { return isAppeared(); }
};

class TstQZLibRouter : public QObject {
    Q_OBJECT

    ShellFixture fx;
    // Counts the login screens made through the factory in init, which also sets it back to 0; one
    // test relies on the count to show that a second request makes no second screen.
    int mLoginScreens = 0;

    QZLib *lib() { return QZLib::shareQZ(); }

private slots:
    void init()
    {
        fx.setUp();
        mLoginScreens = 0;
        // Registered for all tests, since a request made while logged out ends at the login screen
        // whatever function was asked for.
        QZ_ScreenFactoryTable::shared().registerLoginScreen([this] {
            ++mLoginScreens;
            return new FakeLoginScreen;
        });
    }

    void cleanup() { fx.tearDown(); }

    // id × watch model → result and the screen opened through the factory table.
    void routerTable_data()
    {
        // The id asked for and the screen opened are separate columns because they can differ: 18,
        // 99 and 0 have no function of their own here and end at the map, id 2. The result is 0 or
        // -1, and 0 does not promise a screen, as id 16 shows.
        QTest::addColumn<int>("functionId");
        QTest::addColumn<QString>("productId");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("screenOpened"); // function id of the screen made, 0: none
        QTest::newRow("location map") << 2 << "vq71" << 0 << 2;
        QTest::newRow("games on a model with games") << 7 << "vq71" << 0 << 7;
        QTest::newRow("games on a model without games") << 7 << "p3708" << -1 << 0;
        QTest::newRow("voice chat refused") << 8 << "x999" << -1 << 0;
        QTest::newRow("arrival marks refused") << 11 << "x999" << -1 << 0;
        QTest::newRow("home-school on a model with marks") << 12 << "p3708" << 0 << 12;
        QTest::newRow("id 18 opens the map") << 18 << "vq71" << 0 << 2;
        QTest::newRow("id 99 opens the map") << 99 << "vq71" << 0 << 2;
        QTest::newRow("id 0 opens the map") << 0 << "vq71" << 0 << 2;
        QTest::newRow("id 16 opens nothing") << 16 << "vq71" << 0 << 0;
        QTest::newRow("unregistered screen answers as refused") << 14 << "vq71" << -1 << 0;
        QTest::newRow("monitor with both numbers") << 4 << "vq71" << 0 << 4;
        QTest::newRow("profile of the watch") << 17 << "vq71" << 0 << 17;
    }

    void routerTable()
    {
        QFETCH(int, functionId);
        QFETCH(QString, productId);
        QFETCH(int, result);
        QFETCH(int, screenOpened);
        // The screens for voice chat and arrival marks are registered although their rows expect a
        // refusal, so the -1 comes from the model and not from a missing factory. Id 14 is left
        // out on purpose to cover that other cause.
        fx.registerScreens({F::LocationMap, F::Monitor, F::Game, F::VoiceChat, F::ArrivalMarks, F::HomeSchool, F::AddDevice});
        ShellFixture::logIn({ShellFixture::watch("860000000000001", productId)});
        // An invalid QVariant names no wearer, so the one bound watch is used.
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(functionId, fx.window.get(), QVariant()), result);
        QCOMPARE(fx.created.size(), screenOpened ? 1 : 0);
        if (screenOpened) {
            QCOMPARE(fx.created.first()->functionId, screenOpened);
            QCOMPARE(fx.created.first()->device.value("imei").toString(), QStringLiteral("860000000000001"));
            QVERIFY(lib()->getLibNavi());
            QCOMPARE(lib()->getNaviTopViewController(), fx.created.first());
            QVERIFY(lib()->getLibNavi()->isPresented());
        }
        QVERIFY(fx.alerts().isEmpty());
        // The id is kept as it was asked for, even when the request is refused or led elsewhere:
        // after id 99 opened the map, 99 is stored and not 2.
        QCOMPARE(QZ_GlobalData::shareQZData()->mModelID, functionId);
    }

    // The registration's guard decides for the current watch, after the model check.
    void guardOfTheRegistration_data()
    {
        // A guard's refusal and a model's refusal answer differently: the guard gives 0 with no
        // screen, the model -1. The last column tells whether the guard was consulted at all.
        QTest::addColumn<int>("functionId");
        QTest::addColumn<QString>("productId");
        QTest::addColumn<bool>("allows");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("asked");
        QTest::newRow("allowed: the screen opens") << 2 << "vq71" << true << 0 << true;
        QTest::newRow("refused: nothing opens, no refusal code") << 2 << "vq71" << false << 0 << true;
        QTest::newRow("password asks its guard too") << 27 << "vq71" << false << 0 << true;
        QTest::newRow("a model without the function is refused before the guard") << 7 << "p3708" << true << -1 << false;
    }

    void guardOfTheRegistration()
    {
        QFETCH(int, functionId);
        QFETCH(QString, productId);
        QFETCH(bool, allows);
        QFETCH(int, result);
        QFETCH(bool, asked);
        QStringList askedFor;
        fx.registerScreens({F::LocationMap, F::Game, F::Password}, [&](const QVariantMap &device) {
            askedFor << device.value("imei").toString();
            return allows;
        });
        // Only this second watch carries the model under test; the first is a vq71 in each row.
        // The request names wearer 8, so the imei the guard receives shows which watch it was
        // asked about.
        QVariantMap second = ShellFixture::watch("860000000000002", productId);
        second["wearID"] = 8;
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71"), second});
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(functionId, fx.window.get(), 8), result);
        QCOMPARE(askedFor, asked ? QStringList{"860000000000002"} : QStringList());
        // A screen needs both steps. In the last row the guard would allow it, but the model check
        // ends the request before the guard is asked.
        QCOMPARE(fx.created.size(), asked && allows ? 1 : 0);
    }

    void bluetoothAccompanyConnectsBeforeOpening_data()
    {
        // The state is what the accompany engine reports beforehand: 0 not linked, 1 connecting, 2
        // linked. The connect result matters only for state 0; the last two rows set it to 0 and
        // still open the screen, because no connection is attempted.
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("connectResult");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("opens");
        const QStringList connect{"onConnectBTWithInfo:860000000000001"};
        QTest::newRow("no engine: nothing connects") << false << 0 << 1 << 0 << QStringList() << false;
        QTest::newRow("connection started: the screen opens") << true << 0 << 1 << 1 << connect << true;
        QTest::newRow("connection failed") << true << 0 << 0 << 0 << connect << false;
        QTest::newRow("the engine's other answers pass through") << true << 0 << 3 << 3 << connect << false;
        QTest::newRow("already connecting: opens without connecting again")
            << true << 1 << 0 << 1 << QStringList() << true;
        // The grid shows the answer: a linked watch is not "connecting".
        QTest::newRow("already on: opens, answering linked") << true << 2 << 0 << 2 << QStringList() << true;
    }

    void bluetoothAccompanyConnectsBeforeOpening()
    {
        QFETCH(bool, installed);
        QFETCH(int, state);
        QFETCH(int, connectResult);
        QFETCH(int, result);
        QFETCH(QStringList, calls);
        QFETCH(bool, opens);
        // The double is prepared in each row, also where no engine is installed. There the answer
        // 0 must come from the engine's absence, as the prepared connect result is 1.
        fx.accompany.states["860000000000001"] = state;
        fx.accompany.connectResult = connectResult;
        if (installed)
            fx.installSubsystems();
        fx.registerScreens({F::BluetoothAccompany});
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(5, fx.window.get(), QVariant()), result);
        QCOMPARE(fx.accompany.calls, calls);
        QCOMPARE(fx.created.size(), opens ? 1 : 0);
        // The usage event is recorded in each row, including those where the connection fails and
        // no screen opens.
        QVERIFY(QZ_AnalyticsService::shared().events().contains("BS"));
    }

    void loggedOutShowsTheLoginScreenOnce()
    {
        fx.registerScreens({F::LocationMap});
        // Id 7 has no screen registered here and no watch is bound, yet the answer is 0 and the
        // login screen appears: the login state is checked before the other conditions.
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(7, fx.window.get(), QVariant()), 0);
        QVERIFY(lib()->loginNavigation());
        // The screen must have appeared before the second request is made, because its being on
        // screen is what keeps that request from making another one.
        QTRY_VERIFY(lib()->loginNavigation()->topViewController()->property("mIsShowing").toBool());
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(2, fx.window.get(), QVariant()), 0);
        QCOMPARE(mLoginScreens, 1);
        QVERIFY(fx.created.isEmpty());
        // A request made while logged out is not remembered, unlike one made after login, where
        // the id is stored even if it is refused.
        QCOMPARE(QZ_GlobalData::shareQZData()->mModelID, 0);
        // The top screen to present from is now the login screen.
        QCOMPARE(lib()->getTopPopViewController(), lib()->loginNavigation()->topViewController());
    }

    void noBoundWatch_data()
    {
        // The alert and the opened screen are independent columns: customer service has neither,
        // since it opens a chat that is not made by the factory table.
        QTest::addColumn<int>("functionId");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<int>("screenOpened");
        QTest::newRow("map asks to add a watch") << 2 << true << 0;
        QTest::newRow("password opens without the alert") << 27 << false << 27;
        QTest::newRow("customer service opens without the alert") << 29 << false << 0;
        QTest::newRow("scanner opens without the alert") << 1 << false << 1;
    }

    void noBoundWatch()
    {
        QFETCH(int, functionId);
        QFETCH(bool, alert);
        QFETCH(int, screenOpened);
        fx.registerScreens({F::ScanQRCode, F::LocationMap, F::Password});
        ShellFixture::logIn({});
        // The answer is 0 in all four rows, so a caller cannot tell from it whether a screen
        // opened or the alert was shown.
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(functionId, fx.window.get(), QVariant()), 0);
        QCOMPARE(fx.alerts().size(), alert ? 1 : 0);
        QCOMPARE(fx.created.size(), screenOpened ? 1 : 0);
        if (screenOpened)
            QCOMPARE(fx.created.first()->functionId, screenOpened);
        // The chat keeps its own count of screens shown, which is the sign that the request
        // arrived.
        if (functionId == 29)
            QCOMPARE(QZ_CustomerServiceChat::shared()->chatScreensShown(), 1);
        if (alert) {
            QCOMPARE(fx.alerts().first().text, QStringLiteral("您还没有添加任何手表,点击确定进行添加"));
            QCOMPARE(fx.alerts().first().buttons, (QStringList{"取消", "确定"}));
            // "确定" opens the scanner from the screen that asked.
            QVERIFY(fx.notifier.pressAlertButton(1));
            QCOMPARE(fx.created.size(), 1);
            QCOMPARE(fx.created.first()->functionId, 1);
            // The scanner is told which flow it serves: 10001 is the value of
            // QZLib::kBindWatchState, the state that the profile offer carries as well.
            QCOMPARE(fx.created.first()->property("state").toInt(), 10001);
        }
    }

    void missingNumbersPromptForTheProfile_data()
    {
        // Each row spoils one of the two numbers and leaves the other valid, so the message must
        // name the right one. Its middle part also changes with the function, monitoring or
        // calling. A number counts as missing when it is empty, too short such as "12", or holds
        // characters that do not belong in a phone number.
        QTest::addColumn<int>("functionId");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("userMobile");
        QTest::addColumn<QString>("message");
        QTest::newRow("monitor without own number")
            << 4 << "13800000001" << "" << "未设置自己的电话号码,无法启动监听,是否完善资料?";
        QTest::newRow("monitor without watch number")
            << 4 << "" << "13800000000" << "未设置手表的电话号码,无法启动监听,是否完善资料?";
        QTest::newRow("call with a two-character number")
            << 3 << "12" << "13800000000" << "未设置手表的电话号码,无法拨打电话,是否完善资料?";
        QTest::newRow("call with a number carrying another address")
            << 3 << "110?call=1" << "13800000000" << "未设置手表的电话号码,无法拨打电话,是否完善资料?";
    }

    void missingNumbersPromptForTheProfile()
    {
        QFETCH(int, functionId);
        QFETCH(QString, mobile);
        QFETCH(QString, userMobile);
        QFETCH(QString, message);
        // Monitoring gets its check as the guard of its registration. The call has no screen, so
        // its rows test a check made elsewhere.
        fx.registerScreens({F::Monitor}, &QZLib::watchNumbersAllowMonitoring);
        QVariantMap device = ShellFixture::watch("860000000000001", "vq71");
        device["mobile"] = mobile;
        device["userMobile"] = userMobile;
        ShellFixture::logIn({device});
        QObject observer;
        QList<QZ_CompleteProfileOffer> offers;
        // Listens for the typed record, so the flow state and the message can be compared
        // directly.
        QZ_AppEvent<QZ_CompleteProfileOffer>::subscribe(&observer, [&](const QZ_CompleteProfileOffer &offer) { offers << offer; });
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(functionId, fx.window.get(), QVariant()), 0);
        QCOMPARE(offers.size(), 1);
        QCOMPARE(offers.first().flowState, 10001);
        QCOMPARE(offers.first().message, message);
        QVERIFY(fx.created.isEmpty());
        // For the call rows this is the decisive check: no dial address may have been handed to
        // the system.
        QVERIFY(fx.opened.isEmpty());
    }

    void callDialsTheWatchNumberOnly()
    {
        QVariantMap device = ShellFixture::watch("860000000000001", "vq71");
        // The plus sign has to survive while the blank and the hyphens are dropped from the
        // dialled address.
        device["mobile"] = "+86 138-0000-0001";
        ShellFixture::logIn({device});
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(3, fx.window.get(), QVariant()), 0);
        QCOMPARE(fx.opened, QList<QUrl>{QUrl("tel:+8613800000001")});
        QVERIFY(QZ_AnalyticsService::shared().events().contains("CA"));
    }

    void wearerIdSelectsTheCurrentWatch()
    {
        fx.registerScreens({F::LocationMap});
        QVariantMap second = ShellFixture::watch("860000000000002", "vq71");
        second["wearID"] = 8;
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71"), second});
        // The wearer id is passed as text although the cache holds the number 8; the guard test
        // passes it as a number, and both must find the second watch.
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(2, fx.window.get(), QStringLiteral("8")), 0);
        QCOMPARE(fx.created.first()->device.value("imei").toString(), QStringLiteral("860000000000002"));
    }

    void logoutThroughTheConfirmation()
    {
        fx.registerScreens({F::LocationMap});
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        // The automatic login and the saved password are put in place first, so that their absence
        // at the end shows that the logout removed them.
        QZ_Preferences::standard().setValue("qz_autoLogin", true);
        fx.secrets.writeSecret("qz_loginPassword", "pw123456", {});
        lib()->gotoModelFunctionWithLastUIWithDeviceInfo(2, fx.window.get(), QVariant());
        // A QPointer turns null when the controller is destroyed, which lets the test see the flow
        // go away without owning it.
        QPointer<QZ_NavigationController> flow = lib()->getLibNavi();
        QObject observer;
        int logouts = 0;
        QZ_AppEvent<QZ_LogoutDone>::subscribe(&observer, [&](const QZ_LogoutDone &) { ++logouts; });
        lib()->qzLogout();
        QCOMPARE(fx.alerts().last().text, QStringLiteral("确认退出吗?"));
        QVERIFY(fx.notifier.pressAlertButton(0)); // "取消"
        // Cancelling must leave the login untouched. The second call then asks afresh, and the
        // count of one below shows that the cancelled attempt announced no logout.
        QVERIFY(QZ_GlobalData::shareQZData()->mLoginSuccess);
        lib()->qzLogout();
        QVERIFY(fx.notifier.pressAlertButton(1)); // "确定"
        QCOMPARE(logouts, 1);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        QVERIFY(!data->mLoginSuccess);
        QVERIFY(data->mUserNameStr.isEmpty() && data->mPasswordStr.isEmpty() && data->mLoginTokenStr.isEmpty());
        QVERIFY(!data->hasConnectDevice());
        QVERIFY(!QZ_SocketEngine::shareQZSocket()->getSocketConnectable());
        QVERIFY(!QZ_Preferences::standard().boolValue("qz_autoLogin"));
        // Starts as true so that the check fails if the callback does not run at once, instead of
        // passing on a value nobody set.
        bool found = true;
        fx.secrets.readSecret("qz_loginPassword", [&](bool f, const QString &) { found = f; });
        QVERIFY(!found);
        // Waits because the screens may be destroyed some time after the logout call has returned.
        QTRY_VERIFY(!flow);
    }

    // This path skips the confirmation and must leave the automatic login switched on; the
    // confirmed logout above turns it off. Keep the two apart when changing either.
    void directLogoutKeepsAutomaticLogin()
    {
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        QZ_Preferences::standard().setValue("qz_autoLogin", true);
        lib()->qzSureLogout();
        QVERIFY(!QZ_GlobalData::shareQZData()->mLoginSuccess);
        QVERIFY(QZ_Preferences::standard().boolValue("qz_autoLogin"));
    }

    // The second family logs out first; then the features hear the logout (the accompany scan is
    // forgotten) while the login and the cache still hold; the instant-messaging client logs out
    // last, after the logout notification.
    void logoutReachesTheLaterSubsystemsInOrder()
    {
        // The subsystems are installed before the login and the logout, so that the family double
        // can record the calls made to it.
        fx.installSubsystems();
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        QObject observer;
        QStringList trace;
        QZ_AppEvent<QZ_LoggedOut>::subscribe(&observer, [&](const QZ_LoggedOut &) {
            const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
            // Copies the family's calls as they stand at this moment. The expected trace holds
            // "logoutForRX27" alone here, which shows that "emobLogout" had not been called yet.
            trace << fx.family.calls
                  << QStringLiteral("logged out: login %1, %2 watch cached")
                         .arg(data->mLoginSuccess ? "on" : "off")
                         .arg(data->getTotalDeviceArray().size());
        });
        QZ_AppEvent<QZ_LogoutDone>::subscribe(&observer, [&](const QZ_LogoutDone &) {
            trace << QStringLiteral("notification: login %1").arg(QZ_GlobalData::shareQZData()->mLoginSuccess ? "on" : "off");
        });
        lib()->qzSureLogout();
        // The login reads as on at the first event and off at the second, so listeners that still
        // need the account or the cached watch have to use the first.
        QCOMPARE(trace, (QStringList{"logoutForRX27", "logged out: login on, 1 watch cached", "notification: login off"}));
        QCOMPARE(fx.family.calls, (QStringList{"logoutForRX27", "emobLogout"}));
    }

    void dropAlarmToggleStoresTheSettingOnItsReply()
    {
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        // Makes the bound watch the current one; the toggle takes no argument and works on that
        // watch.
        QZ_GlobalData::shareQZData()->checkCurHandleDeviceInfo(QVariant());
        // Not connected: nothing sent, but the pending change is kept for the reply.
        QCOMPARE(lib()->modifyDropAlertSwitch(), 2);
        QCOMPARE(lib()->mNewSetDic().value("value").toString(), QStringLiteral("1"));
        DeviceChangeCapture updates;
        // Builds the reply to a settings command; the id tells which request it answers.
        const auto postAcm = [](int id, const QString &status) {
            QZ_SocketObject::postSocketReadNotification({{"cmd", "ACM"}, {"id", id}, {"para", QVariantMap{{"status", status}}}});
        };
        // Two replies that must change nothing: one with another request's id, one with the right
        // id but a status other than 0. The pending change outlives both, since the good reply
        // that follows still applies it.
        postAcm(8010, "0");
        postAcm(8009, "2");
        QVERIFY(updates.changes.isEmpty());
        postAcm(8009, "0");
        QCOMPARE(updates.changes, (QList<QZ_DeviceChanged>{{QZ_DeviceChanged::What::Settings, "860000000000001", {}}}));
        QCOMPARE(fx.notifier.shownOfKind("toast").last().text, QStringLiteral("设置成功"));
        // Entry "10" reads 2 once the switch is stored as on, and the pending change is dropped so
        // that a later reply cannot apply it again.
        QCOMPARE(lib()->getOneTrackerSetInfo("860000000000001").value("10").toInt(), 2);
        QVERIFY(lib()->mNewSetDic().isEmpty());
    }

    // Taken off a watch with none left, the facade closes its screens: they have nothing to show.
    void takenOffTheLastWatchClosesTheFacadeScreens_data()
    {
        // Closing takes both conditions, the removal and no watch left. The last two rows each
        // leave one of them out and expect the screens to stay.
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("watchLeft");
        QTest::addColumn<bool>("closes");
        QTest::newRow("taken off, none left") << 1 << false << true;
        QTest::newRow("taken off, a watch left") << 1 << true << false;
        QTest::newRow("made administrator") << 2 << false << false;
    }

    void takenOffTheLastWatchClosesTheFacadeScreens()
    {
        QFETCH(int, action);
        QFETCH(bool, watchLeft);
        QFETCH(bool, closes);
        fx.registerScreens({F::LocationMap});
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(F::LocationMap, fx.window.get(), QVariant()), 0);
        // Held through a QPointer because closing may destroy the controller; the final check
        // counts a destroyed one as closed.
        QPointer<QZ_NavigationController> navi = lib()->getLibNavi();
        QVERIFY(navi && navi->isShowing());
        QVERIFY(!QZ_GlobalData::shareQZData()->mCurDeviceInfo().isEmpty());
        // Clearing the current watch by hand stands for the cache after the last removal. It
        // happens before the notification, so the facade finds the state it has to judge.
        if (!watchLeft)
            QZ_GlobalData::shareQZData()->setMCurDeviceInfo({});
        QZ_SocketObject::postSocketReadNotification(
            {{"cmd", "P_WADC"}, {"para", QVariantMap{{"imei", "860000000000001"}, {"action", action}}}});
        QCOMPARE(navi && navi->isPresented(), !closes);
    }

    // A login reply reloads the second family's list once logged in, outside the oversea edition.
    void loginReplyReloadsTheSecondFamily_data()
    {
        // The reload needs a login and an edition other than oversea; each of the last two rows
        // breaks one of these conditions.
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("oversea");
        QTest::addColumn<int>("reloads");
        QTest::newRow("logged in") << true << false << 1;
        QTest::newRow("login refused") << false << false << 0;
        QTest::newRow("oversea edition") << true << true << 0;
    }

    void loginReplyReloadsTheSecondFamily()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, oversea);
        QFETCH(int, reloads);
        fx.installSubsystems();
        // The facade must exist before the reply is posted, or nothing of it would be there to
        // hear the reply.
        lib();
        if (oversea)
            QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionOversea);
        if (loggedIn)
            ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        // Earlier steps may already have loaded the list, so the test compares the growth of the
        // count and not its total.
        const qsizetype before = fx.family.calls.count("loadRX27Array");
        QZ_SocketObject::postSocketReadNotification(
            {{"cmd", "ARE"}, {"id", 0}, {"para", QVariantMap{{"status", loggedIn ? "0" : "E102"}}}});
        // The reply is posted synchronously, so the count can be read directly after it.
        QCOMPARE(fx.family.calls.count("loadRX27Array") - before, reloads);
    }

    void trackerStatusRecord_data()
    {
        // Only the installation differs in what the test sets up; the other columns are expected
        // values. Without the subsystems the record must still be complete, with 0 and false in
        // their entries.
        QTest::addColumn<bool>("subsystems"); // accompany engine, voice and home-school managers installed
        QTest::addColumn<int>("accompanyState");
        QTest::addColumn<int>("unplayed");
        QTest::addColumn<bool>("homeSchoolOn");
        QTest::newRow("with the subsystems") << true << 2 << 3 << true;
        QTest::newRow("without them: off and none") << false << 0 << 0 << false;
    }

    void trackerStatusRecord()
    {
        QFETCH(bool, subsystems);
        // The doubles get their values in both rows. When they are not installed these values must
        // not show through, so 2 turns into 0 and the 3 unplayed messages into 0.
        fx.accompany.states["860000000000001"] = 2;
        fx.voice.unread["860000000000001|7"] = 3;
        FakeHomeSchoolReminders reminders;
        reminders.switchedOn << "860000000000001";
        if (subsystems) {
            fx.installSubsystems();
            QZ_HomeSchoolReminders::install(&reminders);
        }
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        // An empty imei gives an empty record, not the record of the current watch.
        QVERIFY(lib()->getOneTrackerSetInfo(QString()).isEmpty());
        // These three settings feed the entries checked directly below. They come from the cache
        // and do not depend on a subsystem, so their expected values are the same in both rows.
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(
            "860000000000001", {QVariantMap{{"key", "beltSwh"}, {"value", "1"}},
                                QVariantMap{{"key", "beltStatus"}, {"value", "0"}},
                                QVariantMap{{"key", "cillSwh"}, {"value", "1"}}});
        QZ_Preferences::standard().setValue("arrivalMarkState710001", QVariantList{1});
        const QVariantMap info = lib()->getOneTrackerSetInfo("860000000000001");
        // The map sorts its keys as text, which puts "10" to "15" before "5". A new entry in the
        // record has to be added here at its place in that order.
        QCOMPARE(info.keys(), (QStringList{"10", "11", "12", "13", "15", "5", "8", "9"}));
        QCOMPARE(info.value("10").toInt(), 2);
        QCOMPARE(info.value("9").toBool(), true);
        QCOMPARE(info.value("11").toBool(), true);
        // QTEST compares with the data column of that name, which is why these three columns are
        // not fetched above.
        QTEST(info.value("5").toInt(), "accompanyState");
        QTEST(info.value("8").toInt(), "unplayed");
        QTEST(info.value("12").toBool(), "homeSchoolOn");
    }

    void shortcutIdsFollowTheModel_data()
    {
        // The order is part of the result. From the full list of 14 ids, p3708 loses 5 and 7 and
        // keeps 12, while the unknown model loses 8, 12, 7 and 11 and keeps 10; home-school, id
        // 12, goes together with the marks.
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("vq71: every function") << "vq71" << QList<int>{2, 3, 4, 5, 6, 8, 13, 12, 7, 11, 9, 10, 14, 15};
        QTest::newRow("p3708: no accompany, no games") << "p3708" << QList<int>{2, 3, 4, 6, 8, 13, 12, 11, 9, 10, 14, 15};
        QTest::newRow("unknown model: no voice, marks or games") << "x999" << QList<int>{2, 3, 4, 5, 6, 13, 9, 10, 14, 15};
    }

    void shortcutIdsFollowTheModel()
    {
        QFETCH(QString, productId);
        ShellFixture::logIn({ShellFixture::watch("860000000000001", productId)});
        QTEST(lib()->getOneDeviceFunctionIds("860000000000001"), "ids");
        // A configured list takes effect on the next call, so the answer is not held from the
        // first one. The three ids are available on each model in the table, which makes one
        // expected value fit all rows.
        QZ_SystemConfig::shareSystemConfig()->mMainFunctionIDs = {2, 3, 4};
        QCOMPARE(lib()->getOneDeviceFunctionIds("860000000000001"), (QList<int>{2, 3, 4}));
    }

    void watchListAndGuardianNumber()
    {
        // The two watches differ in opposite ways: one has no name but a usable guardian number,
        // the other a name but a number that is too short.
        QVariantMap unnamed = ShellFixture::watch("860000000000002", "vq71");
        unnamed["wearName"] = "";
        unnamed["userMobile"] = "13900000000";
        QVariantMap named = ShellFixture::watch("860000000000001", "vq71");
        named["userMobile"] = "12";
        ShellFixture::logIn({unnamed, named});
        const QVariantList watches = lib()->getWatchList();
        // A watch without a name is left out of the list a host receives, although it is bound.
        QCOMPARE(watches.size(), 1);
        QCOMPARE(watches.first().toMap().value("imei").toString(), QStringLiteral("860000000000001"));
        // The search for a guardian number is not limited to that list: the number comes from the
        // unnamed watch, and "12" is not taken.
        QCOMPARE(lib()->getUserMobileFromTrackers(), QStringLiteral("13900000000"));
    }
};

QZ_TEST_REGISTER(TstQZLibRouter)
#include "tst_qzlib_router.moc"
