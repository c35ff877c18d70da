#include "QZTest.h"
#include "QZ_AnalyticsService.h"
#include "QZ_CustomerServiceChat.h"
#include "QZ_FeatureHooks.h"
#include "QZ_NavigationController.h"
#include "QZ_Preferences.h"
#include "QZ_SocketEngine.h"
#include "QZ_SystemConfig.h"
#include "ShellFixture.h"

// A login screen that reports itself on screen from its appearance to its disappearance.
class FakeLoginScreen : public QZ_BaseViewController {
    Q_OBJECT
    Q_PROPERTY(bool mIsShowing READ mIsShowing)
public:
    bool mIsShowing() const { return isAppeared(); }
};

class TstQZLibRouter : public QObject {
    Q_OBJECT

    ShellFixture fx;
    int mLoginScreens = 0;

    QZLib *lib() { return QZLib::shareQZ(); }

private slots:
    void init()
    {
        fx.setUp();
        mLoginScreens = 0;
        QZ_ScreenFactoryTable::shared().registerLoginScreen([this] {
            ++mLoginScreens;
            return new FakeLoginScreen;
        });
    }

    void cleanup() { fx.tearDown(); }

    // id × watch model → result and the screen opened through the factory table.
    void routerTable_data()
    {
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
        fx.registerScreens({2, 4, 7, 8, 11, 12, 17});
        ShellFixture::logIn({ShellFixture::watch("860000000000001", productId)});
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
        QCOMPARE(QZ_GlobalData::shareQZData()->mModelID, functionId);
    }

    void loggedOutShowsTheLoginScreenOnce()
    {
        fx.registerScreens({2});
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(7, fx.window.get(), QVariant()), 0);
        QVERIFY(lib()->loginNavigation());
        QTRY_VERIFY(lib()->loginNavigation()->topViewController()->property("mIsShowing").toBool());
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(2, fx.window.get(), QVariant()), 0);
        QCOMPARE(mLoginScreens, 1);
        QVERIFY(fx.created.isEmpty());
        QCOMPARE(QZ_GlobalData::shareQZData()->mModelID, 0);
        // The top screen to present from is now the login screen.
        QCOMPARE(lib()->getTopPopViewController(), lib()->loginNavigation()->topViewController());
    }

    void noBoundWatch_data()
    {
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
        fx.registerScreens({1, 2, 27});
        ShellFixture::logIn({});
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(functionId, fx.window.get(), QVariant()), 0);
        QCOMPARE(fx.alerts().size(), alert ? 1 : 0);
        QCOMPARE(fx.created.size(), screenOpened ? 1 : 0);
        if (screenOpened)
            QCOMPARE(fx.created.first()->functionId, screenOpened);
        if (functionId == 29)
            QCOMPARE(QZ_CustomerServiceChat::shared()->chatScreensShown(), 1);
        if (alert) {
            QCOMPARE(fx.alerts().first().text, QStringLiteral("您还没有添加任何手表,点击确定进行添加"));
            QCOMPARE(fx.alerts().first().buttons, (QStringList{"取消", "确定"}));
            // "确定" opens the scanner from the screen that asked.
            QVERIFY(fx.notifier.pressAlertButton(1));
            QCOMPARE(fx.created.size(), 1);
            QCOMPARE(fx.created.first()->functionId, 1);
            QCOMPARE(fx.created.first()->property("state").toInt(), 10001);
        }
    }

    void missingNumbersPromptForTheProfile_data()
    {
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
        fx.registerScreens({4});
        QVariantMap device = ShellFixture::watch("860000000000001", "vq71");
        device["mobile"] = mobile;
        device["userMobile"] = userMobile;
        ShellFixture::logIn({device});
        QObject observer;
        QList<QZ_Notification> posted;
        QZ_NotificationCenter::defaultCenter()->addObserver(&observer, "QZ_ScanQRCodeAddDevice_Notification",
                                                            [&](const QZ_Notification &n) { posted << n; });
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(functionId, fx.window.get(), QVariant()), 0);
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().object.toInt(), 10001);
        QCOMPARE(posted.first().userInfo.value("msg").toString(), message);
        QVERIFY(fx.created.isEmpty());
        QVERIFY(fx.opened.isEmpty());
    }

    void callDialsTheWatchNumberOnly()
    {
        QVariantMap device = ShellFixture::watch("860000000000001", "vq71");
        device["mobile"] = "+86 138-0000-0001";
        ShellFixture::logIn({device});
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(3, fx.window.get(), QVariant()), 0);
        QCOMPARE(fx.opened, QList<QUrl>{QUrl("tel:+8613800000001")});
        QVERIFY(QZ_AnalyticsService::shared().events().contains("CA"));
    }

    void wearerIdSelectsTheCurrentWatch()
    {
        fx.registerScreens({2});
        QVariantMap second = ShellFixture::watch("860000000000002", "vq71");
        second["wearID"] = 8;
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71"), second});
        QCOMPARE(lib()->gotoModelFunctionWithLastUIWithDeviceInfo(2, fx.window.get(), QStringLiteral("8")), 0);
        QCOMPARE(fx.created.first()->device.value("imei").toString(), QStringLiteral("860000000000002"));
    }

    void logoutThroughTheConfirmation()
    {
        fx.registerScreens({2});
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        QZ_Preferences::standard().setValue("qz_autoLogin", true);
        fx.secrets.writeSecret("qz_loginPassword", "pw123456", {});
        lib()->gotoModelFunctionWithLastUIWithDeviceInfo(2, fx.window.get(), QVariant());
        QPointer<QZ_NavigationController> flow = lib()->getLibNavi();
        QObject observer;
        int logouts = 0;
        QZ_NotificationCenter::defaultCenter()->addObserver(&observer, "QZ_SocketLogout",
                                                            [&](const QZ_Notification &) { ++logouts; });
        lib()->qzLogout();
        QCOMPARE(fx.alerts().last().text, QStringLiteral("确认退出吗?"));
        QVERIFY(fx.notifier.pressAlertButton(0)); // "取消"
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
        bool found = true;
        fx.secrets.readSecret("qz_loginPassword", [&](bool f, const QString &) { found = f; });
        QVERIFY(!found);
        QTRY_VERIFY(!flow);
    }

    void directLogoutKeepsAutomaticLogin()
    {
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        QZ_Preferences::standard().setValue("qz_autoLogin", true);
        lib()->qzSureLogout();
        QVERIFY(!QZ_GlobalData::shareQZData()->mLoginSuccess);
        QVERIFY(QZ_Preferences::standard().boolValue("qz_autoLogin"));
    }

    void dropAlarmToggleStoresTheSettingOnItsReply()
    {
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        QZ_GlobalData::shareQZData()->checkCurHandleDeviceInfo(QVariant());
        // Not connected: nothing sent, but the pending change is kept for the reply.
        QCOMPARE(lib()->modifyDropAlertSwitch(), 2);
        QCOMPARE(lib()->mNewSetDic().value("value").toString(), QStringLiteral("1"));
        QObject observer;
        QList<QVariantMap> updates;
        QZ_NotificationCenter::defaultCenter()->addObserver(&observer, "deviceUpdate",
                                                            [&](const QZ_Notification &n) { updates << n.userInfo; });
        const auto postAcm = [](int id, const QString &status) {
            QZ_NotificationCenter::defaultCenter()->postNotification(
                "QZ_SocketReadData", {{"cmd", "ACM"}, {"id", id}, {"para", QVariantMap{{"status", status}}}});
        };
        postAcm(8010, "0");
        postAcm(8009, "2");
        QVERIFY(updates.isEmpty());
        postAcm(8009, "0");
        QCOMPARE(updates, (QList<QVariantMap>{{{"key", "beltSet"}, {"imei", "860000000000001"}}}));
        QCOMPARE(fx.notifier.shownOfKind("toast").last().text, QStringLiteral("设置成功"));
        QCOMPARE(lib()->getOneTrackerSetInfo("860000000000001").value("10").toInt(), 2);
        QVERIFY(lib()->mNewSetDic().isEmpty());
    }

    void trackerStatusRecord()
    {
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71")});
        QVERIFY(lib()->getOneTrackerSetInfo(QString()).isEmpty());
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(
            "860000000000001", {QVariantMap{{"key", "beltSwh"}, {"value", "1"}},
                                QVariantMap{{"key", "beltStatus"}, {"value", "0"}},
                                QVariantMap{{"key", "cillSwh"}, {"value", "1"}}});
        QZ_Preferences::standard().setValue("arrivalMarkState710001", QVariantList{1});
        QZ_FeatureHooks::shared().getUnreadMsgCount = [](const QString &imei, const QString &wearId) {
            return imei == "860000000000001" && wearId == "7" ? 3 : 0;
        };
        const QVariantMap info = lib()->getOneTrackerSetInfo("860000000000001");
        QCOMPARE(info.value("10").toInt(), 2);
        QCOMPARE(info.value("9").toBool(), true);
        QCOMPARE(info.value("11").toBool(), true);
        QCOMPARE(info.value("8").toInt(), 3);
        QCOMPARE(info.value("5").toInt(), 0);
    }

    void shortcutIdsFollowTheModel()
    {
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "p3708")});
        const QList<int> ids = lib()->getOneDeviceFunctionIds("860000000000001");
        QVERIFY(!ids.contains(7));
        QVERIFY(ids.contains(12) && ids.contains(11));
        QZ_SystemConfig::shareSystemConfig()->mMainFunctionIDs = {2, 3, 4};
        QCOMPARE(lib()->getOneDeviceFunctionIds("860000000000001"), (QList<int>{2, 3, 4}));
    }

    void watchListAndGuardianNumber()
    {
        QVariantMap unnamed = ShellFixture::watch("860000000000002", "vq71");
        unnamed["wearName"] = "";
        unnamed["userMobile"] = "13900000000";
        QVariantMap named = ShellFixture::watch("860000000000001", "vq71");
        named["userMobile"] = "12";
        ShellFixture::logIn({unnamed, named});
        const QVariantList watches = lib()->getWatchList();
        QCOMPARE(watches.size(), 1);
        QCOMPARE(watches.first().toMap().value("imei").toString(), QStringLiteral("860000000000001"));
        QCOMPARE(lib()->getUserMobileFromTrackers(), QStringLiteral("13900000000"));
    }
};

QZ_TEST_REGISTER(TstQZLibRouter)
#include "tst_qzlib_router.moc"
