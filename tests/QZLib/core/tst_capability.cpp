/*
 * Checks which functions each watch model, software version and edition is granted, by comparing
 * the real answers of QZ_SystemConfig and QZ_WatchCapabilities with expected ones. The largest
 * test is table-driven: a data row gives a watch and an edition, the test stores that watch in the
 * shared device list, sets the edition, then runs a table of named checks against the row's list
 * of names. Smaller tests cover the allowed-list matcher, lookup by IMEI, the router's model check
 * and the default shortcut ids. The configuration and device list are shared between tests, so
 * each test stores its own watches before asking.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_GlobalData.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchCapabilities.h"

#include <algorithm>
#include <functional>

namespace {
// The IMEI given to the checks that look a watch up in the saved device list; it must equal the
// one stored in the row's record, or those checks find no watch.
const QString kCheckedImei = QStringLiteral("860000000000001");

using Check = std::function<bool(const QZ_SystemConfig &, const QVariantMap &record, const QString &imei)>;

// Every yes/no capability check, by its own name.
const QList<std::pair<QString, Check>> &allChecks()
{
    using C = QZ_SystemConfig;
    using R = const QVariantMap &;
    using I = const QString &;
    // Each lambda takes both record and IMEI and uses just the one its check needs, so one loop
    // can run them all. The strings are the keys used by the rows' lists. A new entry here is
    // expected to answer NO in every row until its name is added to the right lists.
    static const QList<std::pair<QString, Check>> checks{
        {"watchHasBluetoothAccompanyFunction", [](const C &c, R, I i) { return c.watchHasBluetoothAccompanyFunction(i); }},
        {"watchHasVoiceChatFunction", [](const C &c, R, I i) { return c.watchHasVoiceChatFunction(i); }},
        {"watchHasGameFunction", [](const C &c, R, I i) { return c.watchHasGameFunction(i); }},
        {"watchHasArrivalMarkFunction", [](const C &c, R, I i) { return c.watchHasArrivalMarkFunction(i); }},
        {"watchNotHasWifiLocFunction", [](const C &c, R r, I) { return c.watchNotHasWifiLocFunction(r); }},
        {"watchHasIssuranceFunction", [](const C &c, R r, I) { return c.watchHasIssuranceFunction(r); }},
        {"watchHasStepSyncFunction", [](const C &c, R r, I) { return c.watchHasStepSyncFunction(r); }},
        {"watchHasChatEmoFunction", [](const C &c, R r, I) { return c.watchHasChatEmoFunction(r); }},
        {"watchHasCaptureToUploadFunction", [](const C &c, R r, I) { return c.watchHasCaptureToUploadFunction(r); }},
        {"watchHasBlueBuddyFunction", [](const C &c, R r, I) { return c.watchHasBlueBuddyFunction(r); }},
        {"watchHasFnsSwitchFunction", [](const C &c, R r, I) { return c.watchHasFnsSwitchFunction(r); }},
        {"watchHasFeeChargeFunction", [](const C &c, R r, I) { return c.watchHasFeeChargeFunction(r); }},
        {"watchHasGoHomeFunction", [](const C &c, R r, I) { return c.watchHasGoHomeFunction(r); }},
        {"watchHasSmsUploadLocFunction", [](const C &c, R r, I) { return c.watchHasSmsUploadLocFunction(r); }},
        {"watchHasPalmingAnswerFunction", [](const C &c, R r, I) { return c.watchHasPalmingAnswerFunction(r); }},
        {"watchHasSetRingTypeFunction", [](const C &c, R r, I) { return c.watchHasSetRingTypeFunction(r); }},
        {"watchHas12HourTimeFunction", [](const C &c, R r, I) { return c.watchHas12HourTimeFunction(r); }},
        {"watchShowForbideRangeContent", [](const C &c, R r, I) { return c.watchShowForbideRangeContent(r); }},
        {"watchHasForbidRangeWeeklyFunction", [](const C &c, R r, I) { return c.watchHasForbidRangeWeeklyFunction(r); }},
        {"watchUseNewWorkModeForLocWeekly", [](const C &c, R r, I) { return c.watchUseNewWorkModeForLocWeekly(r); }},
        {"watchHasSignalAndPowerData", [](const C &c, R r, I) { return c.watchHasSignalAndPowerData(r); }},
        {"watchHasAlarmFucntion", [](const C &c, R r, I) { return c.watchHasAlarmFucntion(r); }},
        {"watchHasRestoreFunction", [](const C &c, R r, I) { return c.watchHasRestoreFunction(r); }},
        {"noNeedCalculateFenceAlert", [](const C &c, R r, I) { return c.noNeedCalculateFenceAlert(r); }},
        {"noNeedCalculateNormalArrivalAlert", [](const C &c, R r, I) { return c.noNeedCalculateNormalArrivalAlert(r); }},
        {"watchHasSmsConnectFunction", [](const C &c, R r, I) { return c.watchHasSmsConnectFunction(r); }},
        {"watchHasSelectMapFunction", [](const C &c, R r, I) { return c.watchHasSelectMapFunction(r); }},
        {"watchHasSetAutoPowerFunction", [](const C &c, R r, I) { return c.watchHasSetAutoPowerFunction(r); }},
    };
    return checks;
}

// What any watch that is not a p3708 gets outside the oversea editions.
const QStringList kEveryWatch{"watchHasBluetoothAccompanyFunction", "watchHasRestoreFunction",
                              "watchHasSelectMapFunction"};
// A vq71 of software 74: every list that names the vq71.
const QStringList kVq71Newest = kEveryWatch + QStringList{
    "watchHasVoiceChatFunction", "watchHasGameFunction", "watchHasArrivalMarkFunction", "watchHasStepSyncFunction",
    "watchHasChatEmoFunction", "watchHasBlueBuddyFunction", "watchHasFnsSwitchFunction", "watchHasFeeChargeFunction",
    "watchHasGoHomeFunction", "watchHasSmsUploadLocFunction", "watchHasPalmingAnswerFunction",
    "watchHasSetRingTypeFunction", "watchHas12HourTimeFunction", "watchShowForbideRangeContent",
    "watchHasForbidRangeWeeklyFunction", "watchUseNewWorkModeForLocWeekly", "watchHasSignalAndPowerData",
    "watchHasAlarmFucntion"};
// A vq71 below every version threshold (71..74).
const QStringList kVq71Oldest = kEveryWatch + QStringList{
    "watchHasVoiceChatFunction", "watchHasGameFunction", "watchHasArrivalMarkFunction", "watchHasChatEmoFunction",
    "watchHasFeeChargeFunction", "watchHasGoHomeFunction", "watchHasSmsUploadLocFunction",
    "watchHasPalmingAnswerFunction", "watchHasSetRingTypeFunction", "watchHasSignalAndPowerData"};

// Takes the list by value, so the shared constants stay intact. A name that is not in the list is
// ignored, so a misspelled removal shows up only as a failing check later.
QStringList without(QStringList list, const QStringList &removed)
{
    for (const QString &name : removed)
        list.removeAll(name);
    return list;
}
} // namespace

// Qt Test runs the private slots as tests, pairs each one with the slot of the same name ending in
// _data, and treats init specially. Since this Q_OBJECT class is defined in a .cpp file, the moc
// output has to be included after it, at the end.
class TstCapability : public QObject {
    Q_OBJECT

    static QZ_SystemConfig *config() { return QZ_SystemConfig::shareSystemConfig(); }

private slots:
    // Runs before every data row, not once per test function. Tests that set no edition, such as
    // the IMEI and router ones, depend on the state left here.
    void init()
    {
        QZTestWorld::reset();
    }

    void checksAndVariants_data()
    {
        QTest::addColumn<bool>("known");   // NO: no record, and the IMEI is not in the device list
        // productId and sVer are QVariant so that a row can pass an invalid value to leave the key
        // out, or a number where text is usual.
        QTest::addColumn<QVariant>("productId");
        QTest::addColumn<QVariant>("sVer");
        QTest::addColumn<int>("edition");
        QTest::addColumn<QStringList>("yes"); // the checks that answer YES; every other check answers NO
        QTest::addColumn<int>("helpDoc");
        QTest::addColumn<int>("fns");
        QTest::addColumn<int>("relationHead");

        // Fills in known as true for every row about a listed watch. The values must be streamed
        // in the order and with the types of the columns above, because Qt Test checks them by
        // position.
        auto row = [](const char *name, const QVariant &productId, const QVariant &sVer, int edition,
                      const QStringList &yes, int helpDoc, int fns, int head) {
            QTest::newRow(name) << true << productId << sVer << edition << yes << helpDoc << fns << head;
        };

        row("vq71 at software 74", "vq71", "VQ71_SV74_0102", 20001, kVq71Newest, 30002, 40002, 50003);
        // 72 meets the minimums up to 72 and fails those of 73 and 74. So four names join the
        // oldest list, while 12-hour time, weekly forbidden ranges, the new work mode and the
        // alarm stay out.
        row("upper-case VQ71 at X_SV72_01 has step sync but no 12-hour time", "VQ71", "X_SV72_01", 20001,
            kVq71Oldest + QStringList{"watchHasStepSyncFunction", "watchHasBlueBuddyFunction",
                                      "watchHasFnsSwitchFunction", "watchShowForbideRangeContent"},
            30002, 40002, 50003);
        // 73 brings three more names than 72 does, leaving just the alarm, which needs 74. The
        // lower-case sv also shows that the marker is found in any case.
        row("vq71 at software 73 lacks only the alarm", "vq71", "sv73_1", 20001,
            without(kVq71Newest, {"watchHasAlarmFucntion"}), 30002, 40002, 50003);
        // Version 0 still passes entries whose minimum is 0, so the watch keeps the oldest list
        // instead of dropping to kEveryWatch.
        row("vq71 without the letters sv counts as version 0", "vq71", "VQ71_0102", 20001, kVq71Oldest, 30002,
            40002, 50002);
        // This row and the next fix the boundary: 65 gives head type 50003 and 64 gives 50002,
        // while the checks answer alike for both.
        row("vq71 at software 65 gets the newest relation heads", "vq71", "Sv65_2", 20001, kVq71Oldest, 30002,
            40002, 50003);
        row("vq71 at software 64 keeps the middle relation heads", "vq71", "SV64_2", 20001, kVq71Oldest, 30002,
            40002, 50002);
        // QString::toInt yields 0 on overflow, which would give the oldest list and head type
        // 50002; this row demands the answers of a very high version instead.
        row("vq71 whose version overflows an int counts as the largest", "vq71", "SV99999999999999999999_1", 20001,
            kVq71Newest, 30002, 40002, 50003);
        row("vq71 with blanks before the version number", "vq71", "SV  73_1", 20001,
            without(kVq71Newest, {"watchHasAlarmFucntion"}), 30002, 40002, 50003);
        // With -3 no vq71 entry matches, so the watch is treated like a model no list names, head
        // type included: 50003, not the 50002 that versions 0 and 64 get. A plain "below 65" test
        // for the heads would break this row.
        row("vq71 with a negative version fails even minimum 0", "vq71", "SV-3_1", 20001, kEveryWatch, 30002,
            40002, 50003);
        // The number 74 must not be read as software 74; the expected values are those of the row
        // without the letters sv.
        row("vq71 whose sVer is a number counts as version 0", "vq71", 74, 20001, kVq71Oldest, 30002, 40002, 50002);
        // At version 1 a vq71 would get the oldest list. This model gets nearly the newest one, so
        // its own entries apply, and go-home is the one name it lacks.
        row("vq71se is not matched by the vq71 entries", "vq71se", "VQ71SE_SV1_2", 20001,
            without(kVq71Newest, {"watchHasGoHomeFunction"}), 30002, 40002, 50003);
        row("p3902", "P3902", "P3902_SV10_1", 20001, kVq71Newest, 30002, 40002, 50003);
        row("p3704c captures photos and has its own help page", "P3704C", "P3704C_SV3_1", 20001,
            without(kVq71Newest, {"watchHasAlarmFucntion"}) + QStringList{"watchHasCaptureToUploadFunction"},
            30003, 40002, 50003);
        // Written out in full because kEveryWatch does not hold here: Bluetooth accompany and
        // restore are both missing, and only the map choice remains of it.
        row("p3708 judges its own fences and keeps a contact list", "p3708", "P3708_SV2_1", 20001,
            QStringList{"watchHasSelectMapFunction", "watchHasVoiceChatFunction", "watchHasArrivalMarkFunction",
                        "watchHasStepSyncFunction", "watchHasChatEmoFunction", "watchHasFnsSwitchFunction",
                        "watchHasFeeChargeFunction", "watchHasGoHomeFunction", "watchHasSmsUploadLocFunction",
                        "watchHas12HourTimeFunction", "watchShowForbideRangeContent",
                        "watchHasForbidRangeWeeklyFunction", "watchUseNewWorkModeForLocWeekly",
                        "watchHasSignalAndPowerData", "watchHasAlarmFucntion", "noNeedCalculateFenceAlert",
                        "noNeedCalculateNormalArrivalAlert"},
            30002, 40003, 50003);
        row("p3702", "p3702", "SV1", 20001,
            kEveryWatch + QStringList{"watchHasVoiceChatFunction", "watchHasGameFunction",
                                      "watchHasArrivalMarkFunction", "watchHasBlueBuddyFunction"},
            30001, 40002, 50003);
        row("vq18w offers insurance", "vq18w", "SV1", 20001,
            kEveryWatch + QStringList{"watchHasVoiceChatFunction", "watchHasGameFunction",
                                      "watchHasArrivalMarkFunction", "watchHasIssuranceFunction"},
            30001, 40001, 50001);
        // watchNotHasWifiLocFunction is a negated check, so its name in the list means that the
        // watch lacks the function.
        row("vq18s", "vq18s", "SV1", 20001,
            kEveryWatch + QStringList{"watchHasVoiceChatFunction", "watchNotHasWifiLocFunction"}, 30001, 40001,
            50001);
        row("vq18l", "VQ18L", "SV1", 20001, kEveryWatch + QStringList{"watchNotHasWifiLocFunction"}, 30001, 40001,
            50001);
        row("vq18", "vq18", "", 20001, kEveryWatch + QStringList{"watchNotHasWifiLocFunction"}, 30001, 40001, 50001);
        row("a model no list names", "vq99", "VQ99_SV80_1", 20001, kEveryWatch, 30002, 40002, 50003);
        // vq7 is a prefix of vq71, so a prefix or substring match would wrongly grant the vq71
        // functions. Version 80 is above every vq71 threshold, which rules out the version as the
        // cause of the NO answers.
        row("a model code must equal the whole productId", "vq7", "SV80", 20001, kEveryWatch, 30002, 40002, 50003);
        row("a record without productId", QVariant(), "SV80_1", 20001, kEveryWatch, 30002, 40002, 50003);
        row("sms in any case in sVer allows SMS connect mode", "vq99", "VQ99_SmS_SV2", 20001,
            kEveryWatch + QStringList{"watchHasSmsConnectFunction"}, 30002, 40002, 50003);
        row("sms needs no productId", QVariant(), "X_SMS", 20001,
            kEveryWatch + QStringList{"watchHasSmsConnectFunction"}, 30002, 40002, 50003);
        // Same watch as the first row, so the six removed names are due to the edition alone.
        row("edition 20004 closes games, go-home, SMS location, palming and the oversea gates", "vq71",
            "VQ71_SV74_0102", 20004,
            without(kVq71Newest, {"watchHasGameFunction", "watchHasGoHomeFunction", "watchHasSmsUploadLocFunction",
                                  "watchHasPalmingAnswerFunction", "watchHasFeeChargeFunction",
                                  "watchHasSelectMapFunction"}),
            30002, 40002, 50003);
        row("edition 20002 closes fee charge and the map choice", "vq71", "VQ71_SV74_0102", 20002,
            without(kVq71Newest, {"watchHasFeeChargeFunction", "watchHasSelectMapFunction"}), 30002, 40002, 50003);
        // The list is written out because the map choice, part of kEveryWatch, is closed here
        // along with insurance.
        row("edition 20002 closes insurance", "vq18w", "SV1", 20002,
            QStringList{"watchHasBluetoothAccompanyFunction", "watchHasRestoreFunction", "watchHasVoiceChatFunction",
                        "watchHasGameFunction", "watchHasArrivalMarkFunction"},
            30001, 40001, 50001);
        row("edition 20003 closes SMS connect mode", "vq99", "VQ99_SMS", 20003,
            QStringList{"watchHasBluetoothAccompanyFunction", "watchHasRestoreFunction"}, 30002, 40002, 50003);
        // The version number and the SMS marker are both read from the same sVer text, and neither
        // hides the other.
        row("edition 20005 keeps every gate open", "vq71", "VQ71_SV74_SMS", 20005,
            kVq71Newest + QStringList{"watchHasSmsConnectFunction"}, 30002, 40002, 50003);

        // Bypasses the row helper because known must be false: the record stays empty and nothing
        // is saved, so the IMEI checks look for a watch that is not listed.
        QTest::newRow("no record and an IMEI not in the device list")
            << false << QVariant() << QVariant() << 20001 << kEveryWatch << 30002 << 40002 << 50003;
    }

    void checksAndVariants()
    {
        QFETCH(bool, known);
        QFETCH(QVariant, productId);
        QFETCH(QVariant, sVer);
        QFETCH(int, edition);
        QFETCH(QStringList, yes);

        QVariantMap record;
        if (known) {
            record.insert("imei", kCheckedImei);
            // An invalid value leaves the key out altogether, which is the case the rows without
            // productId are meant to cover.
            if (productId.isValid())
                record.insert("productId", productId);
            if (sVer.isValid())
                record.insert("sVer", sVer);
            // A second watch is saved ahead of the checked one. If an IMEI check took the first
            // entry instead of matching the IMEI, it would answer for a p3708, for instance NO to
            // Bluetooth accompany.
            QVariantMap other{{"imei", "860000000000002"}, {"productId", "p3708"}, {"sVer", "SV9"}};
            QZ_GlobalData::shareQZData()->saveNewDeviceArray({other, record});
        }
        QZ_SystemConfig *c = config();
        // Must come before the checks, since several answers depend on the edition as well as on
        // the watch.
        c->setVersionType(edition);

        // Walks the whole table, not just the names in the row, so a function granted by mistake
        // fails as surely as one that is missing.
        for (const auto &[name, check] : allChecks())
            QVERIFY2(check(*c, record, kCheckedImei) == yes.contains(name),
                     qPrintable(QString("%1 should answer %2").arg(name, yes.contains(name) ? "YES" : "NO")));
        // Guards the expectations themselves: a misspelled name would match no check above, and
        // the real check would silently be expected to answer NO.
        for (const QString &name : yes)
            QVERIFY2(std::any_of(allChecks().begin(), allChecks().end(), [&](auto &c) { return c.first == name; }),
                     qPrintable("unknown check " + name));
        // QTEST compares with the row's column of that name, which is why these three values are
        // not fetched above.
        QTEST(c->checkWatchHelpDocType(record), "helpDoc");
        QTEST(c->checkWatchFnsType(record), "fns");
        QTEST(c->checkWatchRelationHeadType(record), "relationHead");
    }

    void allowedListMatchesAnyEntryWithItsTextMinimum()
    {
        const QVariantMap vq71at72{{"productId", "VQ71"}, {"sVer", "A_SV72_B"}};
        // Neither entry fits: the p3708 minimum is met but the model differs, and the vq71 model
        // fits but 72 is below 73. Model and minimum must hold within one entry. The minimums are
        // text here, not numbers.
        const QVariantList needs73{QVariantMap{{"productId", "p3708"}, {"verNum", "0"}},
                                   QVariantMap{{"productId", "vq71"}, {"verNum", "73"}}};
        QVERIFY(!QZ_WatchCapabilities::watchIsInAllowedVersionArrWithDeviceInfo(needs73, vq71at72));
        QVariantList needs72 = needs73;
        // The same model may appear twice. The entry asking for 73 still fails, and the search
        // must go on to the one asking for 72.
        needs72.append(QVariantMap{{"productId", "vq71"}, {"verNum", "72"}});
        QVERIFY(QZ_WatchCapabilities::watchIsInAllowedVersionArrWithDeviceInfo(needs72, vq71at72));
        QVERIFY(!QZ_WatchCapabilities::watchIsInAllowedVersionArrWithDeviceInfo({}, vq71at72));
        QVERIFY(!QZ_WatchCapabilities::watchIsInAllowedVersionArrWithDeviceInfo(needs72, {}));

        // The minimum is inclusive in spite of the method's name: version 72 passes 72 and fails
        // 73.
        QVERIFY(QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo("vq71", 72, vq71at72));
        QVERIFY(!QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo("vq71", 73, vq71at72));
        // An empty model code must not match a record that has no productId, even though version 1
        // meets minimum 0.
        QVERIFY(!QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo("", 0, {{"sVer", "SV1"}}));
    }

    void imeiChecksReadTheWatchOfThatImei()
    {
        // The two models disagree on both functions asked about below, so an answer for the wrong
        // watch is noticed. Neither record has an sVer, and the vq71 must still have games.
        QZ_GlobalData::shareQZData()->saveNewDeviceArray(
            {QVariantMap{{"imei", "1"}, {"productId", "p3708"}}, QVariantMap{{"imei", "2"}, {"productId", "vq71"}}});
        QZ_SystemConfig *c = config();
        QVERIFY(!c->watchHasBluetoothAccompanyFunction("1"));
        QVERIFY(c->watchHasBluetoothAccompanyFunction("2"));
        QVERIFY(!c->watchHasGameFunction("1"));
        QVERIFY(c->watchHasGameFunction("2"));
        QVERIFY(!c->watchHasVoiceChatFunction(QString())); // an empty IMEI names no watch
    }

    // The model check the router makes by function id: only games, voice chat, arrival marks and
    // home-school depend on the model; Bluetooth accompany is left to its connection.
    void routerModelCheckByFunction_data()
    {
        QTest::addColumn<QString>("productId");
        // Function numbers that must be refused; every other number that maps to a function must
        // be allowed.
        QTest::addColumn<QList<int>>("refused");
        QTest::newRow("vq71 has everything") << "vq71" << QList<int>{};
        QTest::newRow("p3708: no games (nor accompany, which is not refused here)") << "p3708" << QList<int>{7};
        QTest::newRow("unknown model") << "x999" << QList<int>{7, 8, 11, 12};
    }

    void routerModelCheckByFunction()
    {
        QFETCH(QString, productId);
        QFETCH(QList<int>, refused);
        QZ_GlobalData::shareQZData()->saveNewDeviceArray({QVariantMap{{"imei", kCheckedImei}, {"productId", productId}}});
        // Numbers that map to no function are skipped, so a number in the refused list is tested
        // only if it maps to one. For p3708, 7 must answer false and 8 must answer true.
        for (int number = 0; number <= 40; ++number) {
            const std::optional<QZ_FunctionId> function = qzFunctionFromNumber(number);
            if (function)
                QVERIFY2(config()->watchCanOpenFunction(*function, kCheckedImei) != refused.contains(number),
                         qPrintable(QString::number(number)));
        }
    }

    void defaultShortcutList_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QList<int>>("hook");
        QTest::addColumn<QList<int>>("ids");
        // Order counts, since the lists are compared element by element.
        QTest::newRow("main edition") << 20001 << QList<int>{} << QList<int>{2, 3, 4, 5, 6, 8, 13, 12, 7, 11, 9, 10, 14, 15};
        // The main list with 7 taken out and the order of the rest unchanged.
        QTest::newRow("edition 20004 has no game") << 20004 << QList<int>{} << QList<int>{2, 3, 4, 5, 6, 8, 13, 12, 11, 9, 10, 14, 15};
        // The configured list contains 7 although this edition drops it from the built-in list, so
        // a configured list must not be filtered by edition.
        QTest::newRow("a configured list is returned unchanged") << 20004 << QList<int>{15, 2, 7} << QList<int>{15, 2, 7};
    }

    void defaultShortcutList()
    {
        QFETCH(int, edition);
        QFETCH(QList<int>, hook);
        QZ_SystemConfig *c = config();
        c->setVersionType(edition);
        // Assigned in every row, also when empty: an empty list selects the built-in ids, and the
        // value sits on the shared object, where it would otherwise outlast the row that set it.
        c->mMainFunctionIDs = hook;
        QTEST(c->getDefaultShortcutFunctionIds(), "ids");
    }
};

QZ_TEST_REGISTER(TstCapability)
#include "tst_capability.moc"
