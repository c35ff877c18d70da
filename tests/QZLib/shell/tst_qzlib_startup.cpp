/*
 * Drives application start-up, life-cycle events and push payloads through AppDelegate and the
 * QZLib facade, and checks the effects on the window root, the stored preferences and the
 * services. Each test first puts its state into process-wide objects such as the preferences, the
 * screen factories or the subsystem doubles, then creates the delegate or calls QZLib::shareQZ(),
 * and finally reads what the doubles recorded. That order matters, because start-up chooses its
 * root and schedules its login from what it finds at that moment. Delays are crossed by advancing
 * QZ_Timing by hand, while work queued on the event loop is awaited with QTRY_VERIFY or an
 * explicit round of event processing.
 */
#include "GlobalDataDoubles.h"
#include "QZTest.h"
#include "QZUILib.h"
#include "QZ_AlertEnigne.h"
#include "QZ_AnalyticsService.h"
#include "QZ_BaseViewController.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_CustomerServiceChat.h"
#include "QZ_DeviceInfo.h"
#include "QZ_LaunchImageScreen.h"
#include "QZ_MapServices.h"
#include "QZ_Preferences.h"
#include "QZ_PushService.h"
#include "QZ_SecondFamily.h"
#include "QZ_ShareService.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketSession.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_AppEvent.h"
#include "ShellFixture.h"

#include <QPointer>

// A launch picture's screen whose picture is, or is not, on disk.
class FakeLaunchImage : public QZ_LaunchImageScreen {
public:
    explicit FakeLaunchImage(bool downloaded) : mDownloaded(downloaded) {}
    // Answers from the constructor's flag, so a test chooses between the two launch paths without
    // putting a picture on disk.
    bool hasDownloadLaunchImage() const override { return mDownloaded; }

private:
    bool mDownloaded;
};

// Qt Test runs the private slots one by one; a slot ending in _data supplies the rows for the slot
// of the same name without that ending.
class TstQZLibStartup : public QObject {
    Q_OBJECT

    ShellFixture fx;
    // A member and not a local, because the session is given its address and may still use it
    // after a test's own variables are gone.
    RecordingSessionSocket mSocket;

    // The second family's push as the table writes it.
    static QString pushText(const QZ_SecondFamilyPush &push)
    {
        // Each kind gives one word, a space and the imei, so a push can be compared with a table
        // cell as plain text: an Approval for 86 reads "approval 86".
        switch (push.kind) {
        case QZ_SecondFamilyPush::Kind::Auth:
            return QStringLiteral("auth ") + push.imei;
        case QZ_SecondFamilyPush::Kind::Approval:
            return QStringLiteral("approval ") + push.imei;
        case QZ_SecondFamilyPush::Kind::Delete:
            return QStringLiteral("delete ") + push.imei;
        }
        return {};
    }

private slots:
    // Qt Test calls this before every test function and again before every data row, so rows don't
    // see each other's recordings.
    void init()
    {
        fx.setUp();
        // Assigning a fresh recorder empties the call list while the object keeps its address.
        mSocket = RecordingSessionSocket();
    }

    // Runs after a failed check too, since a failing QVERIFY or QCOMPARE only returns from the
    // test function.
    void cleanup() { fx.tearDown(); }

    void firstRunChoosesTheRoot_data()
    {
        QTest::addColumn<bool>("everLaunched");
        QTest::addColumn<QString>("savedVersion");
        QTest::addColumn<bool>("guideShown");
        QTest::addColumn<bool>("firstLaunch");
        const QString version = QZ_DeviceInfo::appShortVersion();
        QTest::newRow("first launch after installation") << false << QString() << true << true;
        QTest::newRow("second launch of the same version") << true << version << false << false;
        // Stands for an update: the application has run before, but the saved version differs from
        // the current one. The row needs a current version other than 0.9.0.
        QTest::newRow("launch after a version change") << true << QStringLiteral("0.9.0") << true << true;
    }

    // Runs one launch and checks both the root it chose and the preferences it left. With "0.9.0"
    // saved, the guide is the root, qz_firstLaunch becomes true and qz_version is overwritten with
    // the current version, so the same preferences would next match the second row.
    void firstRunChoosesTheRoot()
    {
        QFETCH(bool, everLaunched);
        QFETCH(QString, savedVersion);
        QFETCH(bool, guideShown);
        QFETCH(bool, firstLaunch);
        QZ_Preferences &prefs = QZ_Preferences::standard();
        // A fresh installation is represented by leaving both keys unset, not by writing false and
        // an empty text.
        if (everLaunched) {
            prefs.setValue("qz_everLaunched", true);
            prefs.setValue("qz_version", savedVersion);
        }
        // Receives the callback that the shell hands to the guide factory, so the test can press
        // the guide's enter button without a real guide screen.
        std::function<void()> enter;
        // The first factory, for the launch picture, stays empty here; only the guide's is
        // supplied. The factories are static, so they are set before the delegate launches.
        AppDelegate::setRootScreens({{}, [&enter](std::function<void()> enterTabs) {
                                         enter = std::move(enterTabs);
                                         auto *guide = new QZ_BaseViewController;
                                         guide->setObjectName("guide");
                                         return guide;
                                     }});
        AppDelegate app;
        QVERIFY(app.applicationDidFinishLaunchingWithOptions({}));
        QCOMPARE(app.rootViewController()->objectName() == "guide", guideShown);
        QCOMPARE(qobject_cast<QZ_CustomTabbarViewController *>(app.rootViewController()) != nullptr, !guideShown);
        // The callback may only be called in the guide rows. Without a guide the factory never
        // runs, and calling an empty std::function throws.
        if (guideShown) {
            // The guide's enter button hands the window to a new tab bar.
            enter();
            QVERIFY(qobject_cast<QZ_CustomTabbarViewController *>(app.rootViewController()) != nullptr);
            QCOMPARE(app.rootViewController(), app.mMainTabbar());
        }
        QCOMPARE(prefs.boolValue("qz_firstLaunch"), firstLaunch);
        QVERIFY(prefs.boolValue("qz_everLaunched"));
        QCOMPARE(prefs.stringValue("qz_version"), QZ_DeviceInfo::appShortVersion());
    }

    void launchImageShowsOnlyWhenDownloaded_data()
    {
        QTest::addColumn<bool>("downloaded");
        QTest::newRow("picture on disk: 3 s of launch image") << true;
        QTest::newRow("no picture yet: straight to the tabs") << false;
    }
    void launchImageShowsOnlyWhenDownloaded()
    {
        QFETCH(bool, downloaded);
        // These two values describe a repeated launch of the same version, which keeps the guide
        // from taking the root in place of the launch picture or the tabs.
        QZ_Preferences::standard().setValue("qz_everLaunched", true);
        QZ_Preferences::standard().setValue("qz_version", QZ_DeviceInfo::appShortVersion());
        AppDelegate::setRootScreens({[downloaded] {
                                         auto *launch = new FakeLaunchImage(downloaded);
                                         launch->setObjectName("launchImage");
                                         return launch;
                                     },
                                     {}});
        AppDelegate app;
        app.applicationDidFinishLaunchingWithOptions({});
        // Made at every launch and kept, shown or not: it learns the next launch's picture.
        QPointer<QZ_LaunchImageScreen> launch = app.mDynamicLaunchView();
        QVERIFY(launch);
        QCOMPARE(app.rootViewController() == launch, downloaded);
        // Stops one millisecond short of the limit, so the picture must still be up; the single
        // millisecond added below must bring the tab bar. In the row without a picture the tab bar
        // is the root all along.
        QZ_Timing::advance(AppDelegate::kLaunchImageMsecs - 1);
        QCOMPARE(app.rootViewController() == launch, downloaded);
        QZ_Timing::advance(1);
        QVERIFY(qobject_cast<QZ_CustomTabbarViewController *>(app.rootViewController()) != nullptr);
        // Carries out any pending deleteLater. Without this step a screen already marked for
        // deletion would still be alive and the pointer check below would pass wrongly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(launch);
        QVERIFY(!launch->isVisible());
    }

    void lifeCycleReachesTheLaterSubsystems()
    {
        QZ_Preferences::standard().setValue("qz_everLaunched", true);
        QZ_Preferences::standard().setValue("qz_version", QZ_DeviceInfo::appShortVersion());
        // Installed before the launch, so that the second family's double is there to record the
        // launch call.
        fx.installSubsystems();
        AppDelegate app;
        app.applicationDidFinishLaunchingWithOptions({});
        QVERIFY(fx.family.launchedWith);
        QCOMPARE(fx.family.launchedWith, app.rootViewController());
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        app.applicationWillTerminate();
        fx.family.calls.removeAll("setAppRootController"); // the tab bar's hand-over, tested on its own
        QCOMPARE(fx.family.calls, (QStringList{"rx27DidFinishLaunching", "rx27DidEnterBackground",
                                               "rx27WillEnterForeground", "rx27WillTerminate"}));
        // The whole list is compared, so going to the background, returning and terminating
        // together cause exactly one call to this double.
        QCOMPARE(fx.accompany.calls, QStringList{"hangUpDistanceScan"});
    }

    // Follows the presenter handed to the second family: the selected tab's controller while the
    // tab bar is shown, and the facade's own navigation controller once it is hidden.
    void theTabBarHandsTheSecondFamilyItsPresenter()
    {
        QZ_Preferences::standard().setValue("qz_everLaunched", true);
        QZ_Preferences::standard().setValue("qz_version", QZ_DeviceInfo::appShortVersion());
        fx.installSubsystems();
        AppDelegate app;
        app.applicationDidFinishLaunchingWithOptions({});
        QZ_CustomTabbarViewController *tabs = app.mMainTabbar();
        QVERIFY(tabs && tabs->isVisible());
        QVERIFY(!fx.family.appRootController); // the selected tab is built after the window's first frame
        // Lets the event loop run until the hand-over has happened, since the launch call itself
        // returns before it.
        QTRY_VERIFY(fx.family.appRootController);
        QCOMPARE(fx.family.appRootController.data(), tabs->viewControllers().at(tabs->selectedIndex()));
        tabs->hide();
        QCOMPARE(fx.family.appRootController.data(), QZLib::shareQZ()->getLibNavi());
        // One call came from showing the tab bar and one from hiding it; a higher count would mean
        // a repeated hand-over.
        QCOMPARE(fx.family.calls.count("setAppRootController"), 2);

        // At exit the facade goes before the window: the tab bar closing then builds no new one.
        tabs->show();
        QZLib::destoryLib();
        tabs->hide();
        // Asks isCreated() because shareQZ() would build the facade and so spoil the check.
        QVERIFY(!QZLib::isCreated());
    }

    // The tab bar takes its home root from the screen registered under that root's name.
    void homeTabShowsTheNamedScreen()
    {
        QZ_Preferences::standard().setValue("qz_everLaunched", true);
        QZ_Preferences::standard().setValue("qz_version", QZ_DeviceInfo::appShortVersion());
        // Registered before the launch because the tab bar looks the name up while it builds its
        // home root. The object name marks the screen, so the check can tell it from any other
        // controller.
        QZ_ScreenFactoryTable::shared().registerNamedScreen("QZ_MainViewController", [](const QVariantMap &) {
            auto *home = new QZ_BaseViewController;
            home->setObjectName("home");
            return home;
        });
        AppDelegate app;
        app.applicationDidFinishLaunchingWithOptions({});
        QVERIFY(app.mMainTabbar());
        QCOMPARE(app.mMainTabbar()->viewControllers().first()->topViewController()->objectName(), QStringLiteral("home"));
    }

    void launchSetsUpTheServicesAndLogsInAfterHalfASecond()
    {
        // The name, the automatic login switch and the stored password must all be in place before
        // the launch, because the facade schedules the login when it is created.
        QZ_Preferences::standard().setValue("qz_loginName", "guardian");
        QZ_Preferences::standard().setValue("qz_autoLogin", true);
        fx.secrets.writeSecret("qz_loginPassword", "pw123456", {});
        AppDelegate app;
        app.applicationDidFinishLaunchingWithOptions({});
        // The facade installed the real connection; the test's stands in before the timer runs.
        QZ_SocketSession::setSessionSocket(&mSocket);
        // The automatic login is scheduled, not run, by the facade's creation.
        QVERIFY(mSocket.calls.isEmpty());
        QCOMPARE(QZ_SystemConfig::shareSystemConfig()->getVersionType(), QZ_SystemConfig::kEditionMain);
        // The deployment's main bundle: AMap with its key, and the share, analytics and push set-ups.
        QCOMPARE(QZ_SystemConfig::shareSystemConfig()->mapType(), QZ_SystemConfig::kMapTypeAMap);
        QVERIFY(QZ_MapServices::shared().mapsAvailable());
        // Compared with the application's own key map, so the test needs no key text of its own
        // and keeps holding when the key changes.
        QCOMPARE(QZ_MapServices::shared().aMapApiKey(), QZUILib::combineAllAppKeys().value("amap").toString());
        QVERIFY(QZ_AnalyticsService::shared().isStarted());
        QCOMPARE(QZ_AnalyticsService::shared().channelId(), QStringLiteral("APP_STORE"));
        QCOMPARE(QZ_PushService::shared()->registeredTypes(), 7);
        QCOMPARE(QZ_PushService::shared()->registeredActions().size(), 2);
        QVERIFY(QZ_ShareService::shared()->configuredPlatforms().contains("wechat"));
        // The chat service reports its start through the event loop, so its state is awaited and
        // not read at once.
        QTRY_VERIFY(QZ_CustomerServiceChat::shared()->isOnline());
        // The two steps enclose the deadline: with a delay of 500 ms they are 499 and 1. Nothing
        // may reach the socket after the first, and the connection must be opened by the second.
        QZ_Timing::advance(QZLib::kAutoLoginDelayMsecs - 1);
        QVERIFY(mSocket.calls.isEmpty());
        QZ_Timing::advance(1);
        // At this point the login has only asked for a connection, yet the user name is already in
        // the global data.
        QCOMPARE(mSocket.calls, QStringList{"connect"});
        QCOMPARE(QZ_GlobalData::shareQZData()->mUserNameStr, QStringLiteral("guardian"));
    }

    void facadeWiresTheCommandsAndTheCacheFollowUps()
    {
        QZLib::shareQZ();
        // Replies of every command family reach their parser in the running application.
        const QZ_SocketCommandTable &table = QZ_SocketEngine::shareQZSocket()->commandTable();
        // One word per command family; a missing parser fails with the word itself as the message.
        for (const char *word : {"ARE", "R_Q_WEARER", "R_Q_TLD", "R_Q_MUTE_RANGE", "R_G_ALERT_AREA"})
            QVERIFY2(table.parser(QString::fromLatin1(word)), word);
        // A fence alarm switched in the cache goes to the device server.
        QStringList sent;
        // Keeps only the text before the first '&', which is the command word, so the check
        // doesn't depend on the arguments that follow.
        QZ_SocketPackageSender::setSink([&sent](const QString &payload) {
            sent << payload.section(QLatin1Char('&'), 0, 0);
            return true;
        });
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // The fence alarm is stored under wearID 12 but switched by imei 86, so this entry, which
        // holds both, has to be saved first to connect the two.
        data->saveNewDeviceArray({QVariantMap{{"imei", "86"}, {"wearID", "12"}}});
        data->updateOneDeviceAlertDataWithAlertArr(12, {QVariantMap{{"areaID", 4}}});
        data->setCurDeviceAlertSwithWithImeiWithStatu("86", true);
        // The sink writes to a local list, so it is removed before the test returns. This comes
        // ahead of the comparison because a failing QCOMPARE leaves the function at once.
        QZ_SocketPackageSender::setSink({});
        QCOMPARE(sent, QStringList{"ENABLE_ALERT_AREA"});
    }

    void missingMapKeyLeavesTheApplicationWithoutMaps_data()
    {
        QTest::addColumn<int>("savedMapType");
        QTest::addColumn<QVariantMap>("keys");
        QTest::addColumn<QString>("reasonPart");
        QTest::newRow("AMap without key") << QZ_SystemConfig::kMapTypeAMap << QVariantMap{{"amap", ""}} << "Amap APIKey";
        // The maps key is present and only the web key is empty, so the reason must name the web
        // key. The next row reverses this and leaves the maps key out altogether: an absent key
        // counts like an empty one.
        QTest::newRow("Google without web key")
            << QZ_SystemConfig::kMapTypeGoogle << QVariantMap{{"googleMap", "gkey"}, {"googleWeb", ""}} << "GoogleWeb APIKey";
        QTest::newRow("Google without maps key")
            << QZ_SystemConfig::kMapTypeGoogle << QVariantMap{{"googleWeb", "wkey"}} << "GoogleMap APIKey";
    }

    void missingMapKeyLeavesTheApplicationWithoutMaps()
    {
        QFETCH(int, savedMapType);
        QFETCH(QVariantMap, keys);
        QFETCH(QString, reasonPart);
        // The saved type decides which keys initMap asks for, so it is stored before the call.
        QZ_SystemConfig::shareSystemConfig()->saveMapType(savedMapType);
        QVERIFY(!QZLib::shareQZ()->initMap(keys));
        QVERIFY(!QZ_MapServices::shared().mapsAvailable());
        // The reason has to name the entry point that takes the keys as well as the key that is
        // lacking, so both parts are checked.
        QVERIFY(QZ_MapServices::shared().disabledReason().contains("qzlibDidFinishLaunchingWithOptions"));
        QVERIFY2(QZ_MapServices::shared().disabledReason().contains(reasonPart),
                 qPrintable(QZ_MapServices::shared().disabledReason()));
    }

    void becomingActiveRenumbersScheduledNotifications()
    {
        for (const char *title : {"a", "b", "c"}) {
            QZ_LocalNotification notification;
            notification.title = QString::fromLatin1(title);
            // All three start with 9, a number that no correct result contains, so an entry left
            // untouched shows up. Becoming active turns 9, 9, 9 into 1, 2, 3 in the order of
            // scheduling, and the icon's 5 into 0.
            notification.badgeNumber = 9;
            fx.schedule.scheduleLocalNotification(notification);
        }
        fx.schedule.setApplicationIconBadgeNumber(5);
        fx.installSubsystems();
        // The alarm is set going first, because otherwise the later check that it has stopped
        // would prove nothing.
        QZ_AlertEnigne::shareQZAlert()->vibrateForAlert();
        QVERIFY(QZ_AlertEnigne::shareQZAlert()->isVibrating());

        QZLib::shareQZ()->qzlibDidBecomeActive();
        const QList<QZ_LocalNotification> scheduled = fx.schedule.scheduledLocalNotifications();
        QCOMPARE(scheduled.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(scheduled[i].title, QString(QChar('a' + i)));
            QCOMPARE(scheduled[i].badgeNumber, i + 1);
        }
        QCOMPARE(fx.schedule.applicationIconBadgeNumber(), 0);
        QVERIFY(!QZ_AlertEnigne::shareQZAlert()->isVibrating());
        QCOMPARE(fx.accompany.calls, QStringList{"activateDistanceScan"});

        // A local notification while running renumbers too, but leaves the alarm alone.
        QZ_LocalNotification received;
        // A number other than zero is put back, so that the zero below must come from this second
        // call.
        fx.schedule.setApplicationIconBadgeNumber(2);
        QZ_AlertEnigne::shareQZAlert()->vibrateForAlert();
        QZLib::shareQZ()->applicationDidReceiveLocalNotification(&received);
        QCOMPARE(fx.schedule.applicationIconBadgeNumber(), 0);
        QVERIFY(QZ_AlertEnigne::shareQZAlert()->isVibrating());
    }

    // Each row gives a payload and everything it may cause: an alert, opened addresses, a push for
    // subscribers, list reloads and new logins. Effects that should not occur are written as empty
    // or 0 and are checked too.
    void pushPayloads_data()
    {
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QString>("heard"); // the second family's push a subscriber hears, if any
        QTest::addColumn<int>("reloads");
        QTest::addColumn<int>("relogins");
        const QVariantMap aps{{"alert", "新消息"}};
        // Both parts of the payload count: aps gives the alert, and the text after the colon in
        // key2 becomes the imei of an approval, which also reloads the second family's list once.
        QTest::newRow("approval with imei")
            << QVariantMap{{"aps", aps}, {"key1", "go_custom"}, {"key2", "RX27Approval:860000000000001"}} << "新消息"
            << QStringList() << "approval 860000000000001" << 1 << 0;
        QTest::newRow("delete with imei") << QVariantMap{{"key1", "go_custom"}, {"key2", "RX27Delete:860000000000001"}} << ""
                                          << QStringList() << "delete 860000000000001" << 1 << 0;
        // Without a colon there is no value to pass on, so no push is sent and nothing is
        // reloaded. The next row shows the same command with a value, and 42 is passed on as it
        // stands.
        QTest::newRow("auth without colon") << QVariantMap{{"key1", "go_custom"}, {"key2", "RX27Auth"}} << ""
                                            << QStringList() << "" << 0 << 0;
        QTest::newRow("auth with value") << QVariantMap{{"key1", "go_custom"}, {"key2", "RX27Auth:42"}} << ""
                                         << QStringList() << "auth 42" << 1 << 0;
        // This command has no value and sends no push; its one effect is that the second family
        // logs in again.
        QTest::newRow("video") << QVariantMap{{"key1", "go_custom"}, {"key2", "RX27Video"}} << "" << QStringList() << ""
                               << 0 << 1;
        QTest::newRow("web address opened") << QVariantMap{{"key1", "go_url"}, {"key2", "https://news.example/a"}}
                                            << "" << QStringList{"https://news.example/a"} << "" << 0 << 0;
        QTest::newRow("other scheme refused") << QVariantMap{{"key1", "go_url"}, {"key2", "file:///etc/passwd"}} << ""
                                              << QStringList() << "" << 0 << 0;
        QTest::newRow("tel scheme refused") << QVariantMap{{"key1", "go_url"}, {"key2", "tel://110"}} << ""
                                            << QStringList() << "" << 0 << 0;
        QTest::newRow("alert only") << QVariantMap{{"aps", aps}} << "新消息" << QStringList() << "" << 0 << 0;
        // An alert text that is present but empty shows no box, and go_url without a key2 opens
        // nothing.
        QTest::newRow("empty alert") << QVariantMap{{"aps", QVariantMap{{"alert", ""}}}, {"key1", "go_url"}} << ""
                                     << QStringList() << "" << 0 << 0;
    }

    void pushPayloads()
    {
        QFETCH(QVariantMap, payload);
        QFETCH(QString, alert);
        QFETCH(QStringList, opened);
        QFETCH(QString, heard);
        QFETCH(int, reloads);
        QFETCH(int, relogins);
        fx.installSubsystems();
        QObject observer;
        QStringList pushes;
        // Subscribed before the payload is handled, so that a push sent during the call is heard.
        QZ_AppEvent<QZ_SecondFamilyPush>::subscribe(&observer, [&](const QZ_SecondFamilyPush &push) {
            pushes << pushText(push);
        });

        QZLib::shareQZ()->qzlibHandleApns(payload);
        QCOMPARE(fx.alerts().size(), alert.isEmpty() ? 0 : 1);
        if (!alert.isEmpty()) {
            QCOMPARE(fx.alerts().first().text, alert);
            QCOMPARE(fx.alerts().first().title, QStringLiteral("温馨提示"));
        }
        QStringList openedUrls;
        for (const QUrl &url : fx.opened)
            openedUrls << url.toString();
        QCOMPARE(openedUrls, opened);
        // Comparing the whole list also catches a push sent twice, or one sent where none is
        // expected.
        QCOMPARE(pushes, heard.isEmpty() ? QStringList() : QStringList{heard});
        // Only the named call is counted, so other calls to the same double don't disturb the
        // result.
        QCOMPARE(fx.family.calls.count("loadRX27Array"), reloads);
        QCOMPARE(fx.family.calls.count("reLoginEmob"), relogins);
    }

    // With go_custom a web address opens in the page registered with the screen table, whereas
    // go_url sends it to the opener that the previous test watches.
    void webPagePayloadOpensTheRegisteredPage()
    {
        QString pageUrl;
        QZ_ScreenFactoryTable::shared().registerWebPage([&](const QZ_WebPage &request) {
            pageUrl = request.url;
            auto *page = new QZ_BaseViewController;
            page->setTitle(request.title);
            return page;
        });
        // Goes first, while pageUrl is still empty: the javascript address must not reach the page
        // factory at all. The http address that follows must arrive unchanged, query included.
        QZLib::shareQZ()->qzlibHandleApns({{"key1", "go_custom"}, {"key2", "javascript:alert(1)"}});
        QVERIFY(pageUrl.isEmpty());
        QZLib::shareQZ()->qzlibHandleApns({{"key1", "go_custom"}, {"key2", "http://news.example/p?id=1"}});
        QCOMPARE(pageUrl, QStringLiteral("http://news.example/p?id=1"));
    }

    void launchFromPushHandlesThePayload()
    {
        // The remoteNotification entry must be a map. A plain text is turned down with false, and
        // the single alert counted at the end shows that only the second call raised one.
        QVERIFY(!QZLib::shareQZ()->applicationLaunchFromApns({{"remoteNotification", "text"}}));
        QVERIFY(QZLib::shareQZ()->applicationLaunchFromApns(
            {{"remoteNotification", QVariantMap{{"aps", QVariantMap{{"alert", "hi"}}}}}}));
        QCOMPARE(fx.alerts().size(), 1);
    }

    void deviceTokenIsStoredAsBareHex()
    {
        // Building the delegate is enough for the token to be received; no launch call is needed.
        AppDelegate app;
        // These 12 bytes must become 24 lower-case hex digits with no spaces or brackets, keeping
        // the leading 0 of 0a. The global data and the preferences hold that text, while the push
        // and chat services get the raw bytes.
        QZ_PushService::shared()->feedDeviceToken(QByteArray::fromHex("0a1b2c3dfeedbeef00112233"));
        QCOMPARE(QZ_GlobalData::shareQZData()->mDeviceTokenStr, QStringLiteral("0a1b2c3dfeedbeef00112233"));
        QCOMPARE(QZ_Preferences::standard().stringValue("deviceToken"), QStringLiteral("0a1b2c3dfeedbeef00112233"));
        QCOMPARE(QZ_PushService::shared()->registeredToken(), QByteArray::fromHex("0a1b2c3dfeedbeef00112233"));
        QCOMPARE(QZ_CustomerServiceChat::shared()->registeredToken(), QByteArray::fromHex("0a1b2c3dfeedbeef00112233"));
    }

    void customerServiceMessageVibrates()
    {
        QZLib::shareQZ();
        // The message is fed only once the service is online, which happens on the event loop
        // after the facade is created.
        QTRY_VERIFY(QZ_CustomerServiceChat::shared()->isOnline());
        QZ_CustomerServiceChat::shared()->feedNewMessage();
        QCOMPARE(fx.notifier.shownOfKind("vibrate").size(), 1);
    }

    void failedCustomerServiceStartStaysOffline()
    {
        // The error is scripted before the facade exists, because creating the facade is what
        // starts the service.
        QZ_CustomerServiceChat::shared()->scriptStartError("refused");
        QZLib::shareQZ();
        QCoreApplication::processEvents(); // the service answers on the event loop
        // Offline is also the state before the service has answered, so this check only means
        // something after the events above have been processed.
        QVERIFY(!QZ_CustomerServiceChat::shared()->isOnline());
    }
};

// The class uses Q_OBJECT inside a source file, so moc's output is included below, after the class
// definition it depends on.
QZ_TEST_REGISTER(TstQZLibStartup)
#include "tst_qzlib_startup.moc"
