/*
 * Drives the home tab through a shared fixture and checks what a tap, push or link change leads
 * to. A test sets up its devices, login or toy state, shows the tab, picks a page in the tab
 * strip, and then reads the fixture's records: screens in f.opened, chats and the scan flag in
 * f.family, calls in f.toy. The private helpers cover the steps for the second family's page,
 * while the story toy tests go through storyToyPanel(). Tests with a _data partner run once per
 * row, and the expected result is part of the row.
 */
#include "HomeTabFixture.h"
#include "QZTest.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_MMShortcutView.h"
#include "QZ_NewsWebHost.h"
#include "QZ_SecondFamily.h"
#include "QZ_ShortcutButton.h"
#include "QZTestDeployment.h"
#include "QZ_AppEvent.h"

#include <QJsonObject>

// What the home tab opens for the second family's grid and push, and for the story toy's panel.
class TstHomeTabRouting : public QObject {
    Q_OBJECT

    HomeTabFixture f;
    static inline const QString kDevice = QStringLiteral("869000000000001");

    QZ_MainViewController *home() const { return f.home; }
    static QVariantMap device(const QVariant &approval)
    {
        // The approval value decides what a grid tap does: 1 opens screens, 0 and 2 give an
        // explanation, and 7 stands for a state the tab doesn't know.
        return {{"imei", kDevice}, {"wearName", "飞飞"}, {"relationshipEnable", approval}};
    }
    // Logged in without watches: the add-watch placeholder, then the device's page (current).
    void showDevice(const QVariant &approval)
    {
        // The device list is filled before the login and before the tab is shown, so page 1 is
        // this device. With an empty list the same index is the scan placeholder, as
        // placeholderStartsTheSecondFamilyScan uses it.
        f.family.devices = {device(approval)};
        HomeTabFixture::logIn({});
        f.show();
        f.tabs().at(1)->click();
    }
    // Finds the button by object name on the page currently selected, for example rx27_2202 for
    // tag 2202. The tag must have a button there, because findChild returns null otherwise; 2209
    // has none and is tested through the handler.
    void tapGrid(int tag)
    {
        home()->mShortcutViewArr().at(home()->mCurWearIndex())->widget()->findChild<QPushButton *>(QStringLiteral("rx27_%1").arg(tag))->click();
    }
    QStringList alertTexts() const
    {
        return QZTestWorld::notifier().textsOfKind("alert");
    }
    // A presented flow is a second navigation controller in the same window, so the tab's own
    // stack is skipped. Returns null when nothing is presented.
    QZ_NavigationController *presentedFlow() const
    {
        const auto flows = f.window->findChildren<QZ_NavigationController *>();
        for (QZ_NavigationController *flow : flows)
            if (flow != f.navigation && flow->isPresented())
                return flow;
        return nullptr;
    }

private slots:
    // Qt Test runs init and cleanup around each data row too, so f.opened and the alerts are
    // compared as the result of one row alone.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void unapprovedDevicesOnlyExplain_data()
    {
        QTest::addColumn<QVariant>("approval");
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("awaiting approval") << QVariant(0) << QStringList{"请联系管理员审核您的绑定请求"};
        QTest::newRow("rejected") << QVariant(2) << QStringList{"您的绑定请求管理员未通过"};
        // An unknown state gives no alert, yet must still open nothing: an empty alert list does
        // not mean the tap was let through.
        QTest::newRow("unknown state") << QVariant(7) << QStringList{};
    }

    void unapprovedDevicesOnlyExplain()
    {
        QFETCH(QVariant, approval);
        QFETCH(QStringList, alerts);
        showDevice(approval);
        tapGrid(2202);
        QCOMPARE(alertTexts(), alerts);
        QVERIFY(f.opened.isEmpty());
        // A refused tap must leave the function id at 0, the same value the panel has after
        // returning from a screen.
        QCOMPARE(home()->secondFamilyPanel()->mRX27FunctionId(), 0);
    }

    void approvedDeviceOpensByTag_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("screen");
        QTest::newRow("relations") << 2202 << "QZ_RX27RelationViewController";
        QTest::newRow("messages") << 2203 << "QZ_RX27MsgViewController";
        QTest::newRow("anti-addiction") << 2204 << "QZ_RX27SettingViewController";
        QTest::newRow("habits") << 2205 << "QZ_RX27HabitListViewController";
        QTest::newRow("usage log") << 2206 << "QZ_RX27OperateLogViewController";
        QTest::newRow("plans") << 2207 << "QZ_RX27PlanViewController";
        QTest::newRow("instructions") << 2208 << "page " + QZ_NewsWebHost::pageUrl("rx_instructions.html");
    }

    void approvedDeviceOpensByTag()
    {
        QFETCH(int, tag);
        QFETCH(QString, screen);
        showDevice(1);
        tapGrid(tag);
        QCOMPARE(f.openedNames(), QStringList{screen});
        QCOMPARE(f.navigation->topViewController(), f.opened.first().data());
        QVERIFY(f.opened.first()->hidesBottomBarWhenPushed());
        // The instructions are a web page, so they carry a title where the other screens carry the
        // device map.
        if (tag != 2208)
            QCOMPARE(f.opened.first()->args.value("device").toMap().value("imei").toString(), kDevice);
        else
            QCOMPARE(f.opened.first()->args.value("title").toString(), "使用说明");
        // The panel keeps the tag plus one: tapping 2202 leaves 2203 here.
        QCOMPARE(home()->secondFamilyPanel()->mRX27FunctionId(), tag + 1);
        QCOMPARE(QZ_GlobalData::shareQZData()->mCurDeviceInfo().value("imei").toString(), kDevice);
    }

    // The grid has no button for the contact list; the handler still opens it for its id.
    void theContactListIdOpensContactsWithoutAButton()
    {
        showDevice(1);
        QVERIFY(!home()->mShortcutViewArr().at(home()->mCurWearIndex())->widget()->findChild<QPushButton *>("rx27_2209"));
        home()->QZ_RX27ShortcutView_SelectFunctionIDWithBtn(2209, nullptr);
        QCOMPARE(f.openedNames(), QStringList{"QZ_RX27ContactListViewController"});
        QCOMPARE(f.opened.first()->args.value("device").toMap().value("imei").toString(), kDevice);
    }

    void chatsStartWithTheTabsStack()
    {
        showDevice(1);
        tapGrid(2200);
        tapGrid(2201);
        QCOMPARE(f.family.chats.size(), 2);
        // The chat kind follows the button: 2200 starts kind 1 and 2201 starts kind 2, both for
        // the current device.
        QCOMPARE(f.family.chats.at(0).second, 1);
        QCOMPARE(f.family.chats.at(1).second, 2);
        QCOMPARE(f.family.chats.at(1).first.value("imei").toString(), kDevice);
        QCOMPARE(f.family.appRootController.data(), static_cast<QWidget *>(f.navigation.data()));
    }

    void placeholderStartsTheSecondFamilyScan()
    {
        HomeTabFixture::logIn({});
        f.show();
        f.tabs().at(1)->click();
        tapGrid(2205);
        QVERIFY(f.family.scanAdd);
        QCOMPARE(f.openedNames(), QStringList{"function 1"});
    }

    void loggedOutGridShowsTheLogin()
    {
        f.show();
        f.tabs().at(1)->click();
        tapGrid(2200);
        QCOMPARE(f.openedNames(), QStringList{"login"});
        QVERIFY(f.family.chats.isEmpty());
    }

    // The relations screen opened from the grid answers the push itself until the tab shows again.
    void authorisationPush()
    {
        showDevice(1);
        const auto push = [](QZ_SecondFamilyPush::Kind kind, const QString &imei) {
            QZ_AppEvent<QZ_SecondFamilyPush>::publish({kind, imei});
        };
        using Kind = QZ_SecondFamilyPush::Kind;
        tapGrid(2202);
        push(Kind::Auth, kDevice);
        // The relations screen from the tap is still on top, so the push adds no second one and
        // the count stays at 1.
        QCOMPARE(f.opened.size(), 1);
        f.navigation->popViewController();
        // Popping back to the tab resets the function id from 2203 to 0, and from here the tab
        // answers pushes again.
        QCOMPARE(home()->secondFamilyPanel()->mRX27FunctionId(), 0);
        push(Kind::Delete, kDevice);
        push(Kind::Auth, "869999999999999");
        // Neither a Delete for this device nor an Auth for another imei opens a screen: kind and
        // imei must both match.
        QCOMPARE(f.opened.size(), 1);
        push(Kind::Auth, kDevice);
        QCOMPARE(f.openedNames(), (QStringList{"QZ_RX27RelationViewController", "QZ_RX27RelationViewController"}));
        QCOMPARE(f.opened.last()->args.value("device").toMap().value("isAdmin"), QVariant(true));
        // Unlike a grid tap, the push shows the screen in a presented flow of its own, with
        // isAdmin added to the device map.
        QVERIFY(presentedFlow());
        QCOMPARE(presentedFlow()->topViewController(), f.opened.last().data());
    }

    void unregisteredScreensOpenNothing()
    {
        // With no factories registered the tap on an approved device finds no screen to build, so
        // the stack keeps just the home tab.
        QZ_ScreenFactoryTable::shared().clear();
        showDevice(1);
        tapGrid(2204);
        QCOMPARE(f.navigation->viewControllers().size(), 1);
    }

    void storyPanelOpens_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("moduleStarted");
        QTest::newRow("connect starts the module") << 1100 << QStringList{} << true;
        QTest::newRow("radio") << 1101 << QStringList{"page https://radio.test/fm.html"} << false;
        QTest::newRow("stories with no page deployed") << 1102 << QStringList{} << false;
        QTest::newRow("habit guide") << 1103 << QStringList{"BTMachineGuideViewController"} << false;
        QTest::newRow("squat game starts the module") << 1104 << QStringList{"BTMachineLuoboDunViewController"} << true;
        QTest::newRow("statue game starts the module") << 1105 << QStringList{"BTMachineMuTouRenViewController"} << true;
    }

    void storyPanelOpens()
    {
        QFETCH(int, id);
        QFETCH(QStringList, opened);
        QFETCH(bool, moduleStarted);
        QJsonObject deployment = HomeTabFixture::testDeployment();
        // insert replaces a whole partnerPages object, so the radio is the one partner page here
        // and 1102 has no address to open.
        deployment.insert("partnerPages", QJsonObject{{"storyRadio", "https://radio.test/fm.html"}});
        QVERIFY(loadTestDeployment(QZTestWorld::path(), deployment));
        HomeTabFixture::logIn({});
        f.show();
        // The link is set directly, without changeLink, so the toy is already connected before the
        // tab is selected and the button tapped.
        f.toy.link = ScriptedStoryToy::Connected;
        f.tabs().at(2)->click();
        home()->storyToyPanel()->mMMFunctionView()->buttonForId(id)->click();
        QCOMPARE(f.openedNames(), opened);
        QCOMPARE(home()->storyToyPanel()->mHasInitVedeveve(), moduleStarted);
        QCOMPARE(f.toy.calls.contains("initVedeVeve"), moduleStarted);
        // The panel becomes the toy's delegate when the module starts; for the radio, stories and
        // guide rows the delegate stays null.
        QCOMPARE(f.toy.delegate, moduleStarted ? static_cast<QZ_StoryToyDelegate *>(home()->storyToyPanel()) : nullptr);
        if (id == 1101)
            QCOMPARE(f.opened.first()->args, (QVariantMap{{"title", "点播电台"}, {"showType", 3}}));
        // The config is a shared object outside the fixture, so the defaults are loaded again
        // after the row's checks.
        QZ_DeploymentConfig::shared().loadDefaults();
    }

    void loggedOutPanelShowsTheLogin()
    {
        f.show();
        f.tabs().at(2)->click();
        // For a logged-in user 1104 starts the module and opens the game; here the login is the
        // one screen opened.
        home()->storyToyPanel()->mMMFunctionView()->buttonForId(1104)->click();
        QCOMPARE(f.openedNames(), QStringList{"login"});
    }

    // Once started, the module follows the link while the tab shows and on coming to the front.
    void startedModuleFollowsTheLink()
    {
        HomeTabFixture::logIn({});
        f.show();
        home()->storyToyPanel()->initVedeveveSDK();
        // The second call must add nothing: the recorded calls stay at one init and one monitor.
        home()->storyToyPanel()->initVedeveveSDK();
        QCOMPARE(f.toy.calls, (QStringList{"initVedeVeve", "monitorVedeVeve"}));
        f.toy.changeLink(ScriptedStoryToy::Connecting);
        QCOMPARE(home()->storyToyPanel()->mMMFunctionView()->mConnectBtn()->text(), "连接中");
        f.toy.calls.clear();
        f.navigation->hide();
        QCOMPARE(f.toy.calls, QStringList{"unmonitorVedeVeve"});
        // Called directly in place of a real return to the front. The list still holds the
        // unmonitor from hiding, and the call adds monitor and then autoConn.
        home()->storyToyPanel()->appWillEnterForegroundNotification();
        QCOMPARE(f.toy.calls, (QStringList{"unmonitorVedeVeve", "monitorVedeVeve", "autoConn"}));
    }

    // A story screen above the tab lets go of the toy's link when it leaves; the tab takes the
    // link back whenever it shows again, not only on coming to the front.
    void theTabHearsTheToyAgainAfterAScreenAbove()
    {
        HomeTabFixture::logIn({});
        f.show();
        home()->storyToyPanel()->initVedeveveSDK();
        f.toy.calls.clear();
        f.navigation->pushViewController(new QZ_BaseViewController);
        f.navigation->popViewController();
        // The push gives the unmonitor and the pop the monitor. There is no autoConn, which
        // belongs to coming to the front.
        QCOMPARE(f.toy.calls, (QStringList{"unmonitorVedeVeve", "monitorVedeVeve"}));
        // The new text on the button shows that link changes reach the panel again, beyond the
        // monitor call being recorded.
        f.toy.changeLink(ScriptedStoryToy::Connected);
        QCOMPARE(home()->storyToyPanel()->mMMFunctionView()->mConnectBtn()->text(), "连接成功");
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included below, after the
// class.
QZ_TEST_REGISTER(TstHomeTabRouting)
#include "tst_hometabrouting.moc"
