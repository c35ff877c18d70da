/*
 * Checks the settings hub from outside: a test selects a watch, fills the shared caches and
 * compares the result with a written-out expectation. Menu tests call QZ_SettingMenu::build on the
 * device map, detail tests ask QZ_SettingRowRecords for a row's record, and the tests of titles,
 * silent ranges and cell reuse open a hub through HubFixture. Edition, host mode, registered
 * screens, update manager and cached settings are shared state, so order matters: init() resets
 * the world, the test sets its state, and only then does it build or open. Rows that open a screen
 * are left out until that screen is registered, hence the placeholders.
 */
#include "HubFixture.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_SettingId.h"
#include "QZ_SettingMenu.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingRoutes.h"
#include "QZ_SettingRowRecords.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchUpgradeManager.h"

#include <QWidget>
#include <memory>

using Menu = QList<QList<int>>;

// The settings hub's menu by model, edition and mode, and its rows' details from the settings
// cache and the work-mode record; the cells as the table reuses them. No server: the hub sends
// nothing without a connection.
class TstSettingMenu : public QObject {
    Q_OBJECT

    // An update manager that is always idle.
    class IdleUpgradeManager : public QZ_WatchUpgradeManager {
    public:
        int model() const override { return kStateIdle; }
        QString deviceName() const override { return {}; }
        void setDeviceName(const QString &) override {}
        void setHexName(const QString &) override {}
        void setWatchImei(const QString &) override {}
        void setImageDigest(const QString &) override {}
    };

    HubFixture mHub;
    // Installed by address, so it is a member that outlives each test function; cleanup()
    // uninstalls it again.
    IdleUpgradeManager mUpgrader;

    // The factory ignores its parameters and returns a bare controller. That is enough here,
    // because the menu depends on whether the name is registered, not on what the screen shows.
    static void registerPlaceholder(const QString &name)
    {
        QZ_ScreenFactoryTable::shared().registerNamedScreen(name, [](const QVariantMap &) { return new QZ_BaseViewController; });
    }
    // Every screen a row may open, with the update manager: the menu then follows the gates alone.
    void registerEveryRowScreen(const QVariantMap &device)
    {
        // Walks the row ids as consecutive integers, so a new id is covered only if it lies
        // between these two. route() gives no value for an id without a screen, and such ids are
        // skipped.
        for (int id = kSettingAllowAllCalls; id <= kSettingGames; ++id)
            if (const auto route = QZ_SettingRoutes::route(id, device, {}, {}))
                registerPlaceholder(route->screen);
        // These two are registered by their literal names, so they are present whatever route()
        // returns for this device map.
        registerPlaceholder("QZ_WatchUpgradeDetailViewController");
        registerPlaceholder("QZ_BlueToothAccompanyViewController");
        QZ_WatchUpgradeManager::install(&mUpgrader);
    }
    // Flattens the sections for tests that ask only whether a row is listed, not where.
    static QList<int> rowsOf(const Menu &menu)
    {
        QList<int> rows;
        for (const QList<int> &section : menu)
            rows << section;
        return rows;
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so a case starts
    // from a reset world with the key window shown. Without that window, the isVisible() checks on
    // cells could not succeed.
    void init()
    {
        QZTestWorld::reset();
        mHub.showKeyWindow();
    }
    void cleanup()
    {
        mHub.close();
        mHub.dropKeyWindow();
        // Runs after failed tests too. An update manager left installed would break
        // rowsLightUpOnceTheirScreenRegisters(), which expects the firmware row to be missing
        // until it installs one itself.
        QZ_WatchUpgradeManager::install(nullptr);
    }

    // Each inner list is one section, holding row ids in display order. The comparison is exact,
    // so a moved row fails as well as a missing one: 12 has to follow 16, for example.
    void menuByWatch_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("sVer");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("sdk");
        QTest::addColumn<Menu>("menu");
        // Row 22, the firmware check, closes section 4 for watches with Bluetooth.
        QTest::newRow("vq18w without sms, administrator")
            << "vq18w" << "VQ18W_SV30_20261201" << true << 20001 << false
            << Menu{{2, 3}, {6, 7}, {10, 11}, {16, 17, 22}, {20, 21}};
        // Differs from the case above only in the administrator flag, and loses only row 3.
        QTest::newRow("vq18w, member only") << "vq18w" << "VQ18W_SV30_20261201" << false << 20001 << false
                                            << Menu{{2}, {6, 7}, {10, 11}, {16, 17, 22}, {20, 21}};
        QTest::newRow("p3708: wishes, no restore, no firmware")
            << "p3708" << "P3708_SV10_20261201" << true << 20001 << false
            << Menu{{1, 2, 3, 5}, {6, 7, 8, 9}, {10, 11}, {16, 12}, {18, 20}};
        QTest::newRow("vq71 with sms") << "vq71" << "VQ71_SV74_SMS_20261201" << true << 20001 << false
                                       << Menu{{1, 2, 3, 4, 5}, {6, 7, 8, 9}, {10, 11}, {13, 14, 16, 12, 15, 17, 22}, {20}};
        // Same watch as the first case with edition 20002 instead of 20001. Rows 20 and 21 both
        // go, and their section goes with them rather than staying behind as an empty list.
        QTest::newRow("oversea vq18w: no section 5") << "vq18w" << "VQ18W_SV30_20261201" << true << 20002 << false
                                                     << Menu{{2, 3}, {6, 7}, {10, 11}, {16, 17, 22}};
        // Two gates act at once: host mode puts rows 23 to 32 in front, and the missing
        // administrator right takes row 3 out of the section that otherwise reads 1, 2, 3, 4, 5.
        QTest::newRow("SDK host: four sections in front")
            << "vq71" << "VQ71_SV74_SMS_20261201" << false << 20001 << true
            << Menu{{23}, {24, 25, 26}, {27, 28, 29, 30}, {31, 32}, {1, 2, 4, 5}, {6, 7, 8, 9}, {10, 11},
                    {13, 14, 16, 12, 15, 17, 22}, {20}};
        // Row 32 is the one missing from the front sections. The rest equals the p3708 menu
        // outside host mode, row 3 included, as this user is an administrator.
        QTest::newRow("SDK host, p3708: no games") << "p3708" << "P3708_SV10_20261201" << true << 20001 << true
                                                   << Menu{{23}, {24, 25, 26}, {27, 28, 29, 30}, {31}, {1, 2, 3, 5},
                                                           {6, 7, 8, 9}, {10, 11}, {16, 12}, {18, 20}};
    }
    void menuByWatch()
    {
        QFETCH(QString, productId);
        QFETCH(QString, sVer);
        QFETCH(bool, admin);
        QFETCH(int, edition);
        QFETCH(bool, sdk);
        QFETCH(Menu, menu);
        // Edition and host mode come from the shared configuration and not from the device map, so
        // they have to be set before the menu is built.
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        QZ_SystemConfig::shareSystemConfig()->setIsSdkVersion(sdk);
        const QVariantMap device = selectWatch("860000000000045", productId, sVer, admin);
        // Has to precede build(); otherwise the rows that open a screen would be missing and the
        // case would test registration instead of the model's gates.
        registerEveryRowScreen(device);
        QCOMPARE(QZ_SettingMenu::build(device), menu);
    }

    // A row whose screen is not registered is no dead tap: it is not listed, and it is listed as
    // soon as its screen registers under its name. The firmware row also wants the update manager.
    void rowsLightUpOnceTheirScreenRegisters()
    {
        // Nothing is registered here on purpose. The test relies on names registered by earlier
        // tests being gone by now.
        const QVariantMap device = selectWatch("860000000000011", "vq71", "VQ71_SV74_SMS_20261201");
        const QList<int> unregistered = rowsOf(QZ_SettingMenu::build(device));
        for (int id : {kSettingFamilyNumbers, kSettingMembers, kSettingBlueBuddy, kSettingFeeQuery, kSettingGoHome,
                       kSettingAlarms, kSettingFirmwareUpdate})
            QVERIFY2(!unregistered.contains(id), qPrintable(QString::number(id)));
        for (int id : {kSettingAllowAllCalls, kSettingSmsLocation, kSettingWristFlipAnswer, kSettingHelpDocument})
            QVERIFY(unregistered.contains(id)); // they act in the hub itself

        // This name is read from the route, so it follows a change in the route table; the two
        // below are spelled out and have to be kept in step by hand.
        registerPlaceholder(QZ_SettingRoutes::route(kSettingFamilyNumbers, device, {}, {})->screen);
        registerPlaceholder("QZ_AlarmViewController");
        registerPlaceholder("QZ_WatchUpgradeDetailViewController");
        const QList<int> registered = rowsOf(QZ_SettingMenu::build(device));
        QVERIFY(registered.contains(kSettingFamilyNumbers));
        QVERIFY(registered.contains(kSettingAlarms));
        QVERIFY(!registered.contains(kSettingFirmwareUpdate)); // no update manager yet
        // The screen is already registered, so the manager is the only thing that changes between
        // the two checks. build() is called afresh each time, since a list returned earlier does
        // not update itself.
        QZ_WatchUpgradeManager::install(&mUpgrader);
        QVERIFY(rowsOf(QZ_SettingMenu::build(device)).contains(kSettingFirmwareUpdate));
    }

    void titlesByModel()
    {
        // The watch is selected and the screens registered before the hub opens, so that the rows
        // are listed and cellOf() has a cell to find.
        registerEveryRowScreen(selectWatch("860000000000029", "p3708", "P3708_SV10_20261201"));
        mHub.open();
        QCOMPARE(mHub.hub->title(), "更多");
        QCOMPARE(mHub.hub->rowStore().getOneFunctionData(kSettingFamilyNumbers).value("title").toString(), "联系人");
        QCOMPARE(mHub.hub->rowStore().getOneFunctionData(kSettingSilentRanges).value("title").toString(), "静默时段");
        // metaObject() names the cell's runtime class, which shows that the wishes row gets the
        // custom cell although cellOf() returns a general cell pointer.
        QCOMPARE(mHub.cellOf(kSettingWishes)->metaObject()->className(), "QZ_SettingCustomTableCell");
        // The full build holds ids 1 to 22 outside SDK host mode.
        QVERIFY(!mHub.hub->rowStore().getOneFunctionData(21).isEmpty());
        // Row 21 is held above although the p3708 menu ends with 18 and 20: the store does not
        // follow the menu, so a stored record does not mean that the row is shown.
        QVERIFY(mHub.hub->rowStore().getOneFunctionData(kSettingWatchProfile).isEmpty());
    }

    void detailFromCache_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariantList>("settings");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QColor>("colour");
        const QColor grey(71, 71, 71);
        // An invalid colour, which is also what value<QColor>() yields for a missing key. Cases
        // with it expect the record to set no detail colour.
        const QColor none;
        // Builds a plain key and value record. The sleep period cases write their maps out,
        // because they also need the enabled flag.
        auto set = [](const char *key, const QVariant &value) { return QVariantMap{{"key", key}, {"value", value}}; };
        // Interval 0 with location on gives an empty text, not the off text. Intervals 1 and 2 are
        // raised to 3 minutes while 10 stays as it is, and the string "2" counts like a number.
        QTest::newRow("locInterval 0, on") << 7 << QVariantList{set("locInterval", 0), set("locSwh", 1)} << "" << grey;
        QTest::newRow("locInterval 1 raised to 3") << 7 << QVariantList{set("locInterval", 1), set("locSwh", 1)} << "3分钟" << grey;
        QTest::newRow("locInterval 2 raised to 3") << 7 << QVariantList{set("locInterval", "2"), set("locSwh", 1)} << "3分钟" << grey;
        QTest::newRow("locInterval 10") << 7 << QVariantList{set("locInterval", 10), set("locSwh", 1)} << "10分钟" << grey;
        // The switch outranks the interval: with locSwh at 0, both 0 and 10 read as off.
        QTest::newRow("locInterval 0, off") << 7 << QVariantList{set("locInterval", 0), set("locSwh", 0)} << "关闭" << grey;
        QTest::newRow("locInterval 10, off") << 7 << QVariantList{set("locInterval", 10), set("locSwh", "0")} << "关闭" << grey;
        // The value is two HHmm times in one string: "22000630" splits into 2200 and 0630 and
        // reads 22:00~06:30.
        QTest::newRow("sleep period of 8") << 10 << QVariantList{QVariantMap{{"key", "sleepPeriod"}, {"value", "22000630"}, {"enabled", 1}}}
                                           << "22:00~06:30" << grey;
        QTest::newRow("sleep period of 7") << 10 << QVariantList{QVariantMap{{"key", "sleepPeriod"}, {"value", "2200063"}, {"enabled", 1}}}
                                           << "" << grey;
        // The enabled flag is decided before the length. The same seven characters give an empty
        // text when enabled and the off text when disabled.
        QTest::newRow("sleep period of 7, off") << 10 << QVariantList{QVariantMap{{"key", "sleepPeriod"}, {"value", "2200063"}, {"enabled", 0}}}
                                                << "关闭" << grey;
        QTest::newRow("sleep period off") << 10 << QVariantList{QVariantMap{{"key", "sleepPeriod"}, {"value", "22000630"}, {"enabled", false}}}
                                          << "关闭" << grey;
        QTest::newRow("no sleep period") << 10 << QVariantList{} << "关闭" << grey;
        // A record without a value falls back to ring and vibrate, whereas the unknown mode 5
        // below gets an empty text and no fallback.
        QTest::newRow("ring mode without value") << 14 << QVariantList{QVariantMap{{"key", "ring_mode"}}} << "响铃和振动" << none;
        QTest::newRow("ring mode 3") << 14 << QVariantList{set("ring_mode", 3)} << "静音" << none;
        QTest::newRow("ring mode 5") << 14 << QVariantList{set("ring_mode", 5)} << "" << none;
        QTest::newRow("connect mode 2") << 13 << QVariantList{set("connect_mode", "2")} << "短信+长连接方式" << none;
        QTest::newRow("location mode 2") << 6 << QVariantList{set("locMode", 2)} << "省电定位" << none;
        QTest::newRow("location mode 7") << 6 << QVariantList{set("locMode", 7)} << "" << none;
    }
    void detailFromCache()
    {
        QFETCH(int, id);
        QFETCH(QVariantList, settings);
        QFETCH(QString, detail);
        QFETCH(QColor, colour);
        const QVariantMap device = selectWatch("860000000000011", "vq71", "VQ71_SV74_SMS_20261201");
        // Saved under the IMEI of the watch selected above, so that the record built for that
        // device finds these settings.
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr("860000000000011", settings);
        const QVariantMap record = QZ_SettingRowRecords::fullRecord(id, device);
        // toString() gives an empty string for a missing key too, so an expected "" covers both an
        // absent detail and an empty one.
        QCOMPARE(record.value("detail").toString(), detail);
        QCOMPARE(record.value("detailColor").value<QColor>(), colour);
    }

    void collisionAndBelt_data()
    {
        QTest::addColumn<QVariantList>("settings");
        QTest::addColumn<QString>("collision");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("belt");
        auto set = [](const char *key, const QVariant &value) { return QVariantMap{{"key", key}, {"value", value}}; };
        QTest::newRow("nothing cached") << QVariantList{} << "关闭" << QColor(190, 190, 190) << "关闭";
        // Text and colour have separate sources: level 0 has no wording, yet the colour is the
        // dark grey of active detection. With cillSwh at 0, the same level reads as off in light
        // grey.
        QTest::newRow("level 0, detection on") << QVariantList{set("cillSwh", 1), set("cillLevel", 0), set("beltSwh", 1)}
                                               << "" << QColor(71, 71, 71) << "开启";
        QTest::newRow("level 3, detection on") << QVariantList{set("cillSwh", "1"), set("cillLevel", "3")} << "严重"
                                               << QColor(71, 71, 71) << "关闭";
        QTest::newRow("level 0, detection off") << QVariantList{set("cillSwh", 0), set("cillLevel", 0)} << "关闭"
                                                << QColor(190, 190, 190) << "关闭";
    }
    void collisionAndBelt()
    {
        QFETCH(QVariantList, settings);
        QFETCH(QString, collision);
        QFETCH(QColor, colour);
        QFETCH(QString, belt);
        const QVariantMap device = selectWatch("860000000000011", "vq71", "VQ71_SV74_SMS_20261201");
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr("860000000000011", settings);
        // Both rows are built from the one settings list saved above, so a case without beltSwh
        // also shows that a missing belt switch reads as off.
        const QVariantMap record = QZ_SettingRowRecords::fullRecord(kSettingCollision, device);
        QCOMPARE(record.value("detail").toString(), collision);
        QCOMPARE(record.value("detailColor").value<QColor>(), colour);
        QCOMPARE(QZ_SettingRowRecords::fullRecord(kSettingBelt, device).value("detail").toString(), belt);
    }

    // The work-mode record counts its interval in seconds and the row shows minutes: 120 becomes 2
    // and is raised to 3, 600 becomes 10. Sleep comes as two separate HHmm strings, not as one of
    // eight characters.
    void workModeRows_data()
    {
        QTest::addColumn<QVariantMap>("workMode");
        QTest::addColumn<bool>("locSwh");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("sleep");
        QTest::newRow("120 s raised to 3 minutes")
            << QVariantMap{{"interval", 120}, {"mode", 1}, {"sleepStartTime", "2130"}, {"sleepEndTime", "0700"}, {"sleepEnabled", 1}}
            << true << "3分钟" << "正常定位" << "21:30~07:00";
        // The end time "070" has three characters, so the enabled sleep period gives an empty
        // text.
        QTest::newRow("600 s") << QVariantMap{{"interval", "600"}, {"mode", 0}, {"sleepStartTime", "2130"}, {"sleepEndTime", "070"}, {"sleepEnabled", 1}}
                               << true << "10分钟" << "精确定位" << "";
        QTest::newRow("0 s, sleep off") << QVariantMap{{"interval", 0}, {"mode", 9}, {"sleepStartTime", "2130"}, {"sleepEndTime", "0700"}, {"sleepEnabled", 0}}
                                        << true << "" << "" << "关闭";
        // The switch turns the interval row off but leaves the mode text alone. Without
        // sleepEnabled, the sleep row reads as off.
        QTest::newRow("600 s, location off") << QVariantMap{{"interval", 600}, {"mode", 2}} << false << "关闭" << "省电定位" << "关闭";
    }
    void workModeRows()
    {
        QFETCH(QVariantMap, workMode);
        QFETCH(bool, locSwh);
        QFETCH(QString, interval);
        QFETCH(QString, mode);
        QFETCH(QString, sleep);
        const QVariantMap device = selectWatch("860000000000011", "vq71", "VQ71_SV74_SMS_20261201");
        // Only locSwh goes into the settings cache. Interval, mode and sleep texts can therefore
        // come from nowhere but the work-mode record passed in.
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr("860000000000011", {QVariantMap{{"key", "locSwh"}, {"value", locSwh}}});
        QCOMPARE(QZ_SettingRowRecords::workModeRecord(7, device, workMode).value("detail").toString(), interval);
        QCOMPARE(QZ_SettingRowRecords::workModeRecord(6, device, workMode).value("detail").toString(), mode);
        QCOMPARE(QZ_SettingRowRecords::workModeRecord(10, device, workMode).value("detail").toString(), sleep);
    }

    void silentRangesRefresh_data()
    {
        QTest::addColumn<QVariantList>("ranges");
        QTest::addColumn<QString>("detail");
        // The disabled 08:00 range is skipped and the first enabled one wins, so 13:00~15:00 is
        // shown and the 16:00 range is not.
        QTest::newRow("first enabled after a disabled one")
            << QVariantList{QVariantMap{{"enabled", 0}, {"range", "08001200"}}, QVariantMap{{"enabled", 1}, {"range", "13001500"}},
                            QVariantMap{{"enabled", 1}, {"range", "16001700"}}}
            << "13:00~15:00";
        // A seven-character range reads as off here, unlike the sleep period row, which goes blank
        // when its enabled value is too short.
        QTest::newRow("enabled range too short") << QVariantList{QVariantMap{{"enabled", "1"}, {"range", "1300150"}}} << "关闭";
        QTest::newRow("all disabled") << QVariantList{QVariantMap{{"enabled", false}, {"range", "08001200"}}} << "关闭";
        QTest::newRow("none") << QVariantList{} << "关闭";
    }
    void silentRangesRefresh()
    {
        QFETCH(QVariantList, ranges);
        QFETCH(QString, detail);
        registerEveryRowScreen(selectWatch("860000000000011", "vq71", "VQ71_SV74_SMS_20261201"));
        // Has to be cached before open(), because the refresh on appearance reads the ranges from
        // there.
        QZ_GlobalData::shareQZData()->saveOneDeviceSilentTimeWithSilentArr("860000000000011", ranges);
        mHub.open();
        // The full build leaves row 11 to the refresh that every appearance runs.
        QCOMPARE(QZ_SettingRowRecords::fullRecord(11, QZ_GlobalData::shareQZData()->mCurDeviceInfo()).value("detail").toString(), "");
        // Checks the store and then the label, so a refresh that updated the record without
        // redrawing the cell would fail.
        QCOMPARE(mHub.detailOf(kSettingSilentRanges), detail);
        QCOMPARE(mHub.cellOf(kSettingSilentRanges)->mDetailLabel()->text(), detail);
    }

    void reusedCellsKeepNothingStale()
    {
        // SDK host mode brings row 25, whose detail is light grey while detection is off.
        QZ_SystemConfig::shareSystemConfig()->setIsSdkVersion(true);
        registerEveryRowScreen(selectWatch("860000000000011", "vq71", "VQ71_SV74_SMS_20261201"));
        // Gives each cell something that could go stale: row 1 a visible switch, the collision row
        // a light grey detail.
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(
            "860000000000011", {QVariantMap{{"key", "enable_fn_wl"}, {"value", 1}}, QVariantMap{{"key", "cillSwh"}, {"value", 0}}});
        mHub.open();
        // The cell objects are kept, not looked up again later. After the update the same two
        // objects serve other rows, and that is what the checks below inspect.
        QZ_SettingTableViewCell *switchCell = mHub.cellOf(kSettingAllowAllCalls);
        QZ_SettingTableViewCell *greyCell = mHub.cellOf(kSettingCollision);
        QVERIFY(switchCell->mSwitch()->isVisible());
        QCOMPARE(greyCell->mDetailLabel()->palette().color(QPalette::WindowText), QColor(190, 190, 190));

        mHub.hub->duetoBlueUpdateView(); // every shown cell goes back for reuse, then rows take them
        // The table reuses the last cell handed back first: both cells now show arrow rows.
        QCOMPARE(switchCell->mTitleLabel()->text(), "一键回家");
        QCOMPARE(greyCell->mTitleLabel()->text(), "手表恢复出厂设置");
        QVERIFY(!switchCell->mSwitch()->isVisible());
        QVERIFY(switchCell->mAccesoryImgview()->isVisible());
        // click() works on a hidden button as long as it is enabled, so it would still reach a
        // handler left over from row 1.
        switchCell->mSwitch()->click(); // a hidden switch that kept row 1's action would ask
        QVERIFY(QZTestWorld::notifier().shownOfKind("alert").isEmpty());
        QCOMPARE(greyCell->mDetailLabel()->palette().color(QPalette::WindowText), QColor(71, 71, 71));
    }
};

QZ_TEST_REGISTER(TstSettingMenu)
#include "tst_settingmenu.moc"
