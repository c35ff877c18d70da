/*
 * Tests the caches that QZ_GlobalData keeps per watch, such as latest reports, settings, wishes
 * and fence areas, and what logout leaves of them. The cache object is shared by the whole
 * process, so init() resets the test world before each test function and each data row. The tests
 * fill the caches through save and update calls and read them back through getters, often passing
 * an id as a number in one call and as text in the other. Some caches go by imei and others by
 * wearer id, so several tests first store a device record that links the two.
 */
#include "GlobalDataDoubles.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_GlobalData.h"
#include "QZ_LatestReportListener.h"
#include "QZ_LatestReportListeners.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_Preferences.h"

namespace {
// The stage before storage: each record it hears, with the battery the cache held for the watch
// at that moment.
class BeforeStoredRecorder : public QZ_LatestReportListener {
public:
    QList<QVariantMap> records;
    QList<int> cachedPower;

    void latestReportArrived(const QZ_LatestReport &report) override
    {
        records << report.stored;
        // Reading the cache from inside the callback is what proves the order: if storing came
        // first, this would give the power of the report being announced instead of the earlier
        // one.
        cachedPower << QZ_GlobalData::shareQZData()->getDeviceLatestPower(report.imei);
    }
};
} // namespace

// The recorder is a member because its address goes into the shared listener list and no test here
// takes it out again; a local would be gone once its test function returned.
class TstGlobalDataCaches : public QObject {
    Q_OBJECT

    BeforeStoredRecorder beforeStored;

    QZ_GlobalData *data() { return QZ_GlobalData::shareQZData(); }

private slots:
    void init()
    {
        QZTestWorld::reset();
    }

    void latestDataMerge_data()
    {
        QTest::addColumn<QVariantMap>("update");
        QTest::addColumn<double>("lat");
        QTest::addColumn<int>("power");
        const QVariantMap oldLoc{{"lat", 22.5}, {"lon", 113.9}, {"radius", 30}};
        QTest::newRow("position at 0,0 keeps the old position")
            << QVariantMap{{"loc", QVariantMap{{"lat", 0}, {"lon", 0}}}, {"power", 40}} << 22.5 << 40;
        QTest::newRow("position with null coordinates keeps the old position")
            << QVariantMap{{"loc", QVariantMap{{"lat", QVariant::fromValue(nullptr)}}}, {"power", 41}} << 22.5 << 41;
        QTest::newRow("no position keeps the old one") << QVariantMap{{"power", 42}} << 22.5 << 42;
        // Longitude 0 alone does not disqualify a position here: 23.1,0 is taken, while 0,0 in the
        // first row is not. Power arrives as the text "43" and is read back as the number 43.
        QTest::newRow("a new position replaces it")
            << QVariantMap{{"loc", QVariantMap{{"lat", 23.1}, {"lon", 0}}}, {"power", "43"}} << 23.1 << 43;
    }

    void latestDataMerge()
    {
        QFETCH(QVariantMap, update);
        // The same recorder serves all four rows, so what it heard in the previous row has to be
        // dropped, or the comparison with two records would fail.
        beforeStored = BeforeStoredRecorder();
        QVERIFY(QZ_LatestReportListeners::shared().add(QZ_LatestReportStage::HomeSchoolEvents, &beforeStored));
        const QVariantMap first{{"imei", "9"}, {"loc", QVariantMap{{"lat", 22.5}, {"lon", 113.9}}}, {"power", 80}, {"step", 100}};
        data()->saveOneDeviceLatestDataWithImei(first, "9");
        // The update has no imei of its own, so the recorder can look up the cached 80 only if the
        // report takes its imei from the second argument. Keys absent from the update, such as
        // step, keep their old value.
        data()->saveOneDeviceLatestDataWithImei(update, "9");
        QTEST(data()->getDeviceLatestLocation("9").value("lat").toDouble(), "lat");
        QTEST(data()->getDeviceLatestPower("9"), "power");
        QCOMPARE(data()->getOneDeviceLatestData("9").value("step").toInt(), 100);
        // The stages before storage hear every record as it came, while the cache holds the one before.
        QCOMPARE(beforeStored.records, (QList<QVariantMap>{first, update}));
        QCOMPARE(beforeStored.cachedPower, (QList<int>{-1, 80}));
    }

    void powerOfAWatchWithoutDataIsMinusOne()
    {
        QCOMPARE(data()->getDeviceLatestPower("nothing"), -1);
        data()->saveOneDeviceLatestDataWithImei({{"imei", "9"}}, "9");
        QCOMPARE(data()->getDeviceLatestPower("9"), -1);
    }

    void replacingTheCachedPosition_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("latAfter");
        QTest::addColumn<double>("lonAfter");
        QTest::newRow("both moved") << 23.0 << 114.0 << 23.0 << 114.0;
        QTest::newRow("only latitude moved") << 23.0 << 113.9 << 23.0 << 113.9;
        QTest::newRow("only longitude moved") << 22.5 << 114.0 << 22.5 << 114.0;
        // A zero latitude rejects the whole pair: longitude 114.0 is not taken either, and
        // 22.5,113.9 stays.
        QTest::newRow("zero latitude ignored") << 0.0 << 114.0 << 22.5 << 113.9;
    }

    void replacingTheCachedPosition()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        data()->saveOneDeviceLatestDataWithImei(
            {{"loc", QVariantMap{{"lat", 22.5}, {"lon", 113.9}, {"address", "A"}}}, {"power", 80}}, "9");
        // The call returns false in all four rows, moved or not, and for the unknown imei below,
        // so its result does not tell whether the position changed.
        QVERIFY(!data()->updateOneDeviceLatestLocationWithLatWithLon("9", lat, lon));
        QTEST(data()->getDeviceLatestLocation("9").value("lat").toDouble(), "latAfter");
        QTEST(data()->getDeviceLatestLocation("9").value("lon").toDouble(), "lonAfter");
        QCOMPARE(data()->getDeviceLatestPower("9"), 80);
        QVERIFY(!data()->updateOneDeviceLatestLocationWithLatWithLon("unknown", 1, 1));
        QVERIFY(data()->getOneDeviceLatestData("unknown").isEmpty());
    }

    void settingsReplaceByKeyAndRebuildByImei()
    {
        data()->saveOneDeviceSetWithSetArr("1", {QVariantMap{{"key", "locMode"}, {"value", 1}},
                                                 QVariantMap{{"key", "ring_mode"}, {"value", 2}}});
        // Saving for one watch merges by the key field: locMode goes from 1 to 3, and ring_mode
        // stays at 2 although the second array does not name it.
        data()->saveOneDeviceSetWithSetArr("1", {QVariantMap{{"key", "locMode"}, {"value", 3}}});
        QCOMPARE(data()->getOneDeviceSetWithKey("1", "locMode").value("value").toInt(), 3);
        QCOMPARE(data()->getOneDeviceSetWithKey("1", "ring_mode").value("value").toInt(), 2);
        // This call rebuilds the whole cache from a flat list, grouping entries by imei, so the
        // settings of watch 1 disappear. Of the two beltSwh entries the later one wins, and the
        // entry without an imei belongs to no watch.
        data()->saveAllDeviceSetData({QVariantMap{{"imei", "2"}, {"key", "beltSwh"}, {"value", 0}},
                                      QVariantMap{{"imei", "2"}, {"key", "beltSwh"}, {"value", 1}},
                                      QVariantMap{{"key", "orphan"}}});
        QVERIFY(data()->getOneDeviceSetWithKey("1", "locMode").isEmpty());
        QCOMPARE(data()->getOneDeviceSetWithKey("2", "beltSwh").value("value").toInt(), 1);
    }

    void familyNumbers_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QStringList>("indexes");
        // Entries: {no 1, mobile}, {index 5, no mobile}, {nothing: position 2}
        QTest::newRow("plain form keeps entries without mobile") << "vq18w" << QStringList{"1", "5", "3"};
        QTest::newRow("other forms drop them") << "vq71" << QStringList{"1"};
    }

    void familyNumbers()
    {
        QFETCH(QString, productId);
        QFETCH(QStringList, indexes);
        // The device record has to be stored before the numbers, because the product id that
        // selects the form is found there through the imei.
        data()->saveNewDeviceArray({QVariantMap{{"imei", "86"}, {"wearID", 1}, {"productId", productId}}});
        // The index of an entry comes from no, from index or, with neither, from its position plus
        // one: the empty third entry stands at position 2 and gets 3.
        data()->addOneDeviceFamilyNumWithImei({QVariantMap{{"no", 1}, {"mobile", "13800000000"}},
                                               QVariantMap{{"index", 5}}, QVariantMap{}},
                                              qlonglong(86));
        const QVariantList stored = data()->queryOneDeviceFamilyNumWithImei("86").toList();
        QStringList seen;
        for (const QVariant &entry : stored)
            seen << entry.toMap().value("index").toString();
        QCOMPARE(seen, indexes);
        if (stored.size() > 1)
            QCOMPARE(stored.at(1).toMap().value("mobile").toString(), QString(""));
        QCOMPARE(data()->queryOneDeviceFamilyNumWithImei(QVariant()).toList(), QVariantList());
    }

    void contactsOnAFamilyNumberSlotStartANewRecord()
    {
        data()->addOneDeviceFamilyNumWithImei({QVariantMap{{"mobile", "1"}}}, "86");
        // The family numbers saved above must not end up in the contact record, which starts again
        // with ctts alone. An invalid QVariant means that this part is not given, so no friends
        // key appears.
        data()->updateOneDeviceContactInfoWithFnsWithBuddyArr("86", QVariantList{QVariantMap{{"n", "a"}}}, QVariant());
        QVariantMap record = data()->queryOneDeviceContactInfo("86").toMap();
        QCOMPARE(record.keys(), QStringList{"ctts"});
        data()->updateOneDeviceContactInfoWithFnsWithBuddyArr("86", QVariant(), QVariantList{1});
        record = data()->queryOneDeviceContactInfo("86").toMap();
        QCOMPARE(record.value("ctts").toList().size(), 1);
        QCOMPARE(record.value("friends").toList(), QVariantList{1});
    }

    void wishes()
    {
        data()->saveWishesListWithImei({{"list", QVariantList{QVariantMap{{"id", 1}}, QVariantMap{{"id", "2"}}}},
                                        {"imageServerUrl", "u1"}},
                                       "86");
        // Ids are matched across types: "1" is the wish already stored as 1, so two stored and two
        // pushed entries give 3. The push carries no imageServerUrl, and the stored u1 stays.
        data()->addOnePushListWithImei({{"list", QVariantList{QVariantMap{{"id", "1"}}, QVariantMap{{"id", 3}}}}}, "86");
        const QVariantMap stored = data()->getOneDeviceWishes("86");
        QCOMPARE(stored.value("list").toList().size(), 3);
        QCOMPARE(stored.value("imageServerUrl").toString(), QString("u1"));
        QCOMPARE(data()->getOneDeviceWishesNum("86"), 3);
        // The number counts unread wishes, so marking id 2 as read takes it from 3 to 2. The mark
        // is set with a number and found with text.
        data()->setOneWishReadWithImei(2, "86");
        QCOMPARE(data()->getOneDeviceWishesNum("86"), 2);
        QVERIFY(data()->isReadThisWishForImei("2", "86"));
        data()->readAllWishesList("86");
        QCOMPARE(data()->getOneDeviceWishesNum("86"), 0);
        QCOMPARE(data()->getOneDeviceWishesNum("none"), 0);
    }

    void fenceSwitchFollowsTheLastArea()
    {
        RecordingCacheEvents events;
        data()->saveNewDeviceArray({QVariantMap{{"imei", "86"}, {"wearID", "12"}}});
        // The areas are filed under wearer id 12, while the switch is asked for by imei 86; the
        // device record saved above joins them. Area 4 is enabled and area 5, the last, is not, so
        // the switch reads off.
        data()->updateOneDeviceAlertDataWithAlertArr(
            12, {QVariantMap{{"areaID", 4}, {"enabled", true}}, QVariantMap{{"areaID", 5}, {"enabled", false}}});
        QVERIFY(!data()->getCurDeviceAlertSwithWithImei("86"));
        data()->setCurDeviceAlertSwithWithImeiWithStatu("86", true);
        QVERIFY(data()->getCurDeviceAlertSwithWithImei("86"));
        QCOMPARE(events.calls, QStringList{"fenceSwitch:1/4/12"});
        QVERIFY(QZ_PreferenceDictionary("qz_fenceSwh").value("12").toBool());
        // Without cached areas the switch is stored but no command goes out.
        data()->deleteOneDeviceAlertData(12);
        data()->setCurDeviceAlertSwithWithImeiWithStatu("86", false);
        QCOMPARE(events.calls.size(), 1);
        QVERIFY(!data()->getCurDeviceAlertSwithWithImei("86"));
        QVERIFY(!data()->getCurDeviceAlertSwithWithImei(""));
        data()->saveWithWearIDWithAreaID(12, qlonglong(4));
        QCOMPARE(data()->getWearIDFromAreaID("4").toInt(), 12);
    }

    void enabledArrivalMarksArePersistedPerAccount()
    {
        // The account id is part of the preference key, so it has to be set before the marks are
        // saved: wearer 77 and account U9 give arrivalMarkState77U9.
        data()->mLoginUidStr = "U9";
        const QVariantList marks{QVariantMap{{"id", 1}, {"enabled", true}},
                                 QVariantMap{{"id", 2}, {"enabled", false}, {"notice", QVariantMap{{"enabled", 1}}}},
                                 QVariantMap{{"id", 3}, {"enabled", false}}};
        // Mark 1 is saved for its own enabled flag and mark 2 for the one inside notice. Mark 3
        // has neither and stays out of the preferences, while the cache keeps all three.
        data()->addDeviceArrivalMarkDataWithWearId(marks, qlonglong(77));
        const QVariantList saved = QZ_Preferences::standard().value("arrivalMarkState77U9").toList();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(1).toMap().value("id").toInt(), 2);
        QCOMPARE(data()->getOneDeviceArrivaMark("77").size(), 3);
        data()->addDeviceArrivalMarkDataWithWearId(marks, QVariant());
        QVERIFY(!data()->hasArrivalMarks(QVariant()));
    }

    void softwareVersionNumber_data()
    {
        QTest::addColumn<QVariant>("sVer");
        QTest::addColumn<int>("number");
        // The digits after sv end at the underscore, so neither the 71 before them nor the date
        // after them gets into the number. Case does not matter, as the last row finds a
        // lower-case sv.
        QTest::newRow("number after sv") << QVariant("VQ71_SV73_20190101") << 73;
        QTest::newRow("no sv") << QVariant("VQ71_V73") << -1;
        QTest::newRow("empty") << QVariant("") << -1;
        QTest::newRow("missing") << QVariant() << -1;
        // Here sv is found but no digit follows, which gives 0; the rows without any sv give -1.
        QTest::newRow("no digits after sv") << QVariant("abc_svx_1") << 0;
    }

    void softwareVersionNumber()
    {
        QFETCH(QVariant, sVer);
        QVariantMap device{{"imei", "1"}};
        if (sVer.isValid())
            device.insert("sVer", sVer);
        QTEST(QZ_GlobalData::getDeviceSVerNum(device), "number");
    }

    void logoutEmptiesWhatThePersistenceTableSays()
    {
        QZ_GlobalData *d = data();
        d->mUserNameStr = "guardian";
        d->mPasswordStr = "pw";
        d->mLoginUidStr = "U1";
        d->mLoginSuccess = true;
        d->saveNewDeviceArray({QVariantMap{{"imei", "86"}, {"wearID", 1}, {"wearName", "A"}}});
        d->setMNewDeviceInfo({{"imei", "87"}});
        d->saveOneDeviceLatestDataWithImei({{"power", 5}}, "86");
        d->saveOneDeviceSetWithSetArr("86", {QVariantMap{{"key", "locMode"}}});
        d->updateOneDeviceAlertDataWithAlertArr(1, {QVariantMap{{"areaID", 3}, {"enabled", true}}});
        d->saveWithWearIDWithAreaID(1, 3);
        d->addDeviceArrivalMarkDataWithWearId({QVariantMap{{"enabled", true}}}, 1);
        d->addOneDeviceFamilyNumWithImei({QVariantMap{{"mobile", "1"}}}, "86");
        d->saveWishesListWithImei({{"list", QVariantList{QVariantMap{{"id", 1}}}}}, "86");
        d->setOneWishReadWithImei(1, "86");
        d->saveOneDeviceSilentTimeWithSilentArr("86", {1});
        d->saveDeviceTeleChargeWithImeiWithTypeWithContentWithTime("86", 0, "r", "t");
        d->headImageStore().mDevicePortraitImgDic.insert("1", QImage(1, 1, QImage::Format_RGB32));

        // The calls above put something into each store first, so that an empty answer below
        // proves that logout cleared it and not that it was never filled.
        d->resetLoginInfo();

        QVERIFY(!d->mLoginSuccess);
        QVERIFY(d->getTotalDeviceArray().isEmpty());
        QVERIFY(d->mCurDeviceInfo().isEmpty());
        QVERIFY(d->mNewDeviceInfo().isEmpty());
        QVERIFY(d->getOneDeviceLatestData("86").isEmpty());
        QVERIFY(d->getOneDeviceSetWithKey("86", "locMode").isEmpty());
        QVERIFY(d->getOneDeviceAlertData(1).isEmpty());
        QVERIFY(!d->getWearIDFromAreaID(3).isValid());
        QVERIFY(!d->queryOneDeviceFamilyNumWithImei("86").isValid());
        QVERIFY(d->getOneDeviceWishes("86").isEmpty());
        QVERIFY(d->headImageStore().mDevicePortraitImgDic.isEmpty());
        // Kept: arrival marks, the login names, and everything in the preferences.
        QVERIFY(d->hasArrivalMarks(1));
        QCOMPARE(d->mUserNameStr, QString("guardian"));
        QCOMPARE(d->mPasswordStr, QString("pw"));
        QCOMPARE(d->mLoginUidStr, QString("U1"));
        QVERIFY(QZ_PreferenceDictionary("qz_fenceSwh").value("1").toBool());
        QVERIFY(QZ_Preferences::standard().contains("arrivalMarkState1U1"));
        QVERIFY(d->getOneDeviceSlientTime("86").isValid());
        QVERIFY(d->getDeviceLastChargeContentWithType("86", 0).isValid());
        QVERIFY(QZ_PreferenceDictionary("qz_wishread").contains("86"));
    }
};

QZ_TEST_REGISTER(TstGlobalDataCaches)
#include "tst_globaldata_caches.moc"
