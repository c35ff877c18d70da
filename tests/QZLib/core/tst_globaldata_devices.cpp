/*
 * Tests the device list of QZ_GlobalData: merging records by imei, the current watch, look-ups
 * between imei and wearer id, and the removal of one watch. A merge or removal changes the cached
 * list, can change the current watch, and is announced through events that RecordingCacheEvents
 * notes as short texts. The list and the current watch are shared state, so init() resets the test
 * world before each test. The last test reads the list from a second thread while the main thread
 * replaces it.
 */
#include "GlobalDataDoubles.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_GlobalData.h"
#include "QZ_Paths.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_Preferences.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <atomic>

namespace {
QVariantMap watch(const QString &imei, const QVariant &wearId, const QString &name = QString())
{
    QVariantMap record{{"imei", imei}, {"wearID", wearId}};
    // Without a name the key is left out, since a record lacking wearName counts as not yet known.
    if (!name.isEmpty())
        record.insert("wearName", name);
    return record;
}
} // namespace

class TstGlobalDataDevices : public QObject {
    Q_OBJECT

    QZ_GlobalData *data() { return QZ_GlobalData::shareQZData(); }

private slots:
    void init()
    {
        QZTestWorld::reset();
    }

    void mergingAKnownWatchKeepsOldKeysAndAsksNothing()
    {
        RecordingCacheEvents events;
        data()->updateOneDeviceInfoWithImei(
            {{"imei", "111"}, {"wearID", "9"}, {"wearName", "Ann"}, {"height", 120}, {"productId", "vq71"}}, "111");
        // The first save announces events of its own; they are dropped so that the list below
        // holds those of the merge alone.
        events.calls.clear();

        // The name is replaced, height and productId are absent here and stay, and the birthday
        // text null000000 is stored as empty.
        data()->updateOneDeviceInfoWithImei({{"imei", "111"}, {"wearName", "Anna"}, {"birthDay", "null000000"}},
                                            "111");

        const QVariantMap stored = data()->getOneDeviceInfoByImei("111");
        QCOMPARE(stored.value("wearName").toString(), QString("Anna"));
        QCOMPARE(stored.value("height").toInt(), 120);
        QCOMPARE(stored.value("productId").toString(), QString("vq71"));
        QCOMPARE(stored.value("birthDay").toString(), QString(""));
        QCOMPARE(events.calls, QStringList{"stored:111"});
        QCOMPARE(data()->getTotalDeviceArray().size(), 1);
    }

    // A record without a name (as the login reply gives) is not yet known: naming it joins it.
    void aWatchJoinsOnceWhenItFirstHasAName()
    {
        RecordingCacheEvents events;
        data()->updateOneDeviceInfoWithImei({{"imei", "222"}}, "222");
        // The record held at this point still has no name, so this save announces joined a second
        // time; the next one finds the name Bo and announces stored alone.
        data()->updateOneDeviceInfoWithImei(watch("222", 12, "Bo"), "222");
        data()->updateOneDeviceInfoWithImei({{"imei", "222"}, {"height", 130}}, "222");
        QCOMPARE(events.calls,
                 (QStringList{"joined:222", "stored:222", "joined:222", "stored:222", "stored:222"}));
    }

    void theFirstWatchBecomesCurrentAndASecondDoesNotReplaceIt()
    {
        data()->updateOneDeviceInfoWithImei(watch("1", 1, "A"), "1");
        QCOMPARE(data()->mCurDeviceInfo().value("imei").toString(), QString("1"));
        data()->updateOneDeviceInfoWithImei(watch("2", 2, "B"), "2");
        QCOMPARE(data()->mCurDeviceInfo().value("imei").toString(), QString("1"));
        // A merge of the current watch refreshes the current record too.
        data()->updateOneDeviceInfoWithImei({{"imei", "1"}, {"wearName", "A2"}}, "1");
        QCOMPARE(data()->mCurDeviceInfo().value("wearName").toString(), QString("A2"));
    }

    void replacingTheListMovesOrDropsTheCurrentWatch_data()
    {
        QTest::addColumn<QVariantList>("newList");
        QTest::addColumn<QString>("currentName");
        // The current watch is found by imei, not by position: it moves from first to second
        // place, and its record becomes the new one.
        QTest::newRow("current still listed") << QVariantList{watch("3", 3, "C"), watch("1", 1, "A-new")} << "A-new";
        // Replacing the list does not pick another current watch: with imei 1 gone the current
        // record becomes empty, although watch 3 is there. In contrast, deleteOneDeviceInfo moves
        // on to a remaining watch.
        QTest::newRow("current gone") << QVariantList{watch("3", 3, "C")} << "";
    }

    void replacingTheListMovesOrDropsTheCurrentWatch()
    {
        QFETCH(QVariantList, newList);
        data()->updateOneDeviceInfoWithImei(watch("1", 1, "A"), "1");
        data()->saveNewDeviceArray(newList);
        QTEST(data()->mCurDeviceInfo().value("wearName").toString(), "currentName");
        QCOMPARE(data()->getTotalDeviceArray(), newList);
    }

    void theListHandedOutIsASnapshot()
    {
        data()->saveNewDeviceArray({watch("1", 1, "A")});
        QVariantList copy = data()->getTotalDeviceArray();
        copy.clear();
        QCOMPARE(data()->getTotalDeviceArray().size(), 1);
    }

    void lookUpsCompareWearerIdsAsNumbers()
    {
        // 4200000000 is above 2147483647, the highest signed 32-bit value, so ids must be compared
        // as wider numbers. One id is stored as a number and one as text, and the look-ups below
        // use the other type.
        data()->saveNewDeviceArray({watch("860001", qlonglong(4200000000LL), "A"), watch("860002", "17", "B"),
                                    QVariantMap{{"imei", "860003"}}});
        QCOMPARE(data()->wearIdToImei("4200000000"), QString("860001"));
        QCOMPARE(data()->wearIdToImei(17), QString("860002"));
        QCOMPARE(data()->wearIdToImei(0), QString()); // the record without wearer id never matches
        QCOMPARE(data()->wearIdToImei(QVariant()), QString());
        QCOMPARE(data()->imeiToWearID(qlonglong(860001)), QString("4200000000"));
        QCOMPARE(data()->imeiToWearID("nope"), QString());
        QVERIFY(data()->hasConnectThisDevive("860002"));
        QVERIFY(!data()->hasConnectThisDevive(""));
        // The list is the same in both checks; the login flag alone turns the answer to true.
        QVERIFY(!data()->hasConnectDevice()); // not logged in
        data()->mLoginSuccess = true;
        QVERIFY(data()->hasConnectDevice());
        data()->checkCurHandleDeviceInfo("17");
        QCOMPARE(data()->mCurDeviceInfo().value("imei").toString(), QString("860002"));
        data()->checkCurHandleDeviceInfo(99); // unknown: a set current watch stays
        QCOMPARE(data()->mCurDeviceInfo().value("imei").toString(), QString("860002"));
    }

    void forgettingAWatchRemovesItsEntriesEverywhereAndKeepsTheOthers()
    {
        RecordingCacheEvents events;
        data()->mLoginUidStr = "U1";
        data()->saveNewDeviceArray({watch("111", 5, "A"), watch("222", 6, "B")});
        // Watch 111 is made current so that removing it has to choose a new current watch.
        data()->checkCurHandleDeviceInfo(5);
        for (const QString imei : {"111", "222"}) {
            // The stores differ in their key: latest data, settings, silent time, charge results,
            // portraitId and shortcutData go by imei, while areas, arrival marks, qz_customrs,
            // head images and portrait files go by wearer id. A removal that used one key for both
            // kinds would leave entries behind.
            const QString key = imei == "111" ? "5" : "6";
            data()->saveOneDeviceLatestDataWithImei({{"imei", imei}, {"power", 50}}, imei);
            data()->saveOneDeviceSetWithSetArr(imei, {QVariantMap{{"key", "locMode"}, {"value", 1}}});
            data()->updateOneDeviceAlertDataWithAlertArr(key, {QVariantMap{{"areaID", 1}, {"enabled", true}}});
            data()->addDeviceArrivalMarkDataWithWearId({QVariantMap{{"enabled", true}}}, key);
            data()->saveOneDeviceSilentTimeWithSilentArr(imei, {QVariantMap{{"s", 1}}});
            data()->saveDeviceTeleChargeWithImeiWithTypeWithContentWithTime(imei, 0, "ok", "t");
            data()->saveDeviceTeleChargeWithImeiWithTypeWithContentWithTime(imei, 1, "ok", "t");
            QZ_PreferenceDictionary("portraitId").setValue(imei, 3);
            QZ_PreferenceDictionary("qz_customrs").setValue(key, "name");
            QZ_PreferenceDictionary("shortcutData").setValue(imei, QVariantList{1, 2});
            data()->headImageStore().mDevicePortraitImgDic.insert(key, QImage(1, 1, QImage::Format_RGB32));
        }
        const QString heads = QZ_Paths::documentsFolder() + "/qzPortrait/";
        QDir().mkpath(heads);
        QFile(heads + "5").open(QIODevice::WriteOnly);
        QFile(heads + "6").open(QIODevice::WriteOnly);
        events.calls.clear();
        // Those who hear the removal still find the watch and its data in the cache.
        QObject observer;
        QStringList cachedAtRemoval;
        // The removal has to be announced before the data goes. Announced afterwards, this
        // subscriber would note an empty name, -1 for the power and 0 areas instead of A, 50 and
        // 1.
        QZ_AppEvent<QZ_WatchRemoved>::subscribe(&observer, [&](const QZ_WatchRemoved &removed) {
            cachedAtRemoval << data()->getOneDeviceInfoByImei(removed.imei).value("wearName").toString()
                            << QString::number(data()->getDeviceLatestPower(removed.imei))
                            << QString::number(data()->getOneDeviceAlertData(removed.wearerKey).size());
        });

        // The argument is the wearer id, not the imei. The imei 111 has to be looked up from it
        // while the device record still exists, because half of the stores go by imei.
        data()->deleteOneDeviceInfo("5");

        QCOMPARE(events.calls, QStringList{"removed:111/5"});
        QCOMPARE(cachedAtRemoval, (QStringList{"A", "50", "1"}));
        QVERIFY(data()->getOneDeviceInfoByImei("111").isEmpty());
        QCOMPARE(data()->mCurDeviceInfo().value("imei").toString(), QString("222"));
        QCOMPARE(data()->getDeviceLatestPower("111"), -1);
        QVERIFY(data()->getOneDeviceSetWithKey("111", "locMode").isEmpty());
        QVERIFY(data()->getOneDeviceAlertData(5).isEmpty());
        QVERIFY(!data()->hasArrivalMarks(5));
        QVERIFY(!QZ_Preferences::standard().contains("arrivalMarkState5U1"));
        QVERIFY(!data()->getOneDeviceSlientTime("111").isValid());
        QVERIFY(!data()->getDeviceLastChargeContentWithType("111", 0).isValid());
        QVERIFY(!data()->getDeviceLastChargeContentWithType("111", 1).isValid());
        QVERIFY(!QZ_PreferenceDictionary("qz_fenceSwh").contains("5"));
        QVERIFY(!QZ_PreferenceDictionary("portraitId").contains("111"));
        QVERIFY(!QZ_PreferenceDictionary("qz_customrs").contains("5"));
        QVERIFY(!QZ_PreferenceDictionary("shortcutData").contains("111"));
        QVERIFY(!data()->headImageStore().mDevicePortraitImgDic.contains("5"));
        QVERIFY(!QFile::exists(heads + "5"));
        // The other watch keeps everything.
        QCOMPARE(data()->getDeviceLatestPower("222"), 50);
        QVERIFY(!data()->getOneDeviceSetWithKey("222", "locMode").isEmpty());
        QVERIFY(data()->getCurDeviceAlertSwithWithImei("222"));
        QVERIFY(data()->hasArrivalMarks(6));
        QVERIFY(QZ_Preferences::standard().contains("arrivalMarkState6U1"));
        QVERIFY(data()->getOneDeviceSlientTime("222").isValid());
        QVERIFY(QZ_PreferenceDictionary("portraitId").contains("222"));
        QVERIFY(QZ_PreferenceDictionary("shortcutData").contains("222"));
        QVERIFY(QFile::exists(heads + "6"));
    }

    void forgettingAnUnknownWearerOnlyChoosesACurrentWatch()
    {
        RecordingCacheEvents events;
        data()->saveNewDeviceArray({watch("111", 5, "A")});
        // With no current watch set, the choice becomes visible: id 404 removes nothing and
        // announces nothing, yet watch 111 becomes current.
        data()->setMCurDeviceInfo({});
        data()->deleteOneDeviceInfo(404);
        QVERIFY(events.calls.isEmpty());
        QCOMPARE(data()->getTotalDeviceArray().size(), 1);
        QCOMPARE(data()->mCurDeviceInfo().value("imei").toString(), QString("111"));
    }

    void theFenceWorkerReadsWhileTheListIsReplaced()
    {
        data()->updateOneDeviceAlertDataWithAlertArr(7, {QVariantMap{{"areaID", 1}, {"enabled", true}}});
        // Both lists hold watch 700 with wearer 7, at different places, and they have 2 and 3
        // entries. Whichever list the worker meets, another size or a fence switch that reads off
        // means that it saw a half-replaced list.
        const QVariantList listA{watch("700", 7, "A"), watch("701", 8, "B")};
        const QVariantList listB{watch("701", 8, "B"), watch("700", 7, "A"), watch("702", 9, "C")};
        data()->saveNewDeviceArray(listA);
        std::atomic<bool> stop{false};
        std::atomic<int> wrongAnswers{0};
        std::atomic<int> reads{0};
        QZ_GlobalData *shared = data();
        QThread *worker = QThread::create([&] {
            // The worker counts mistakes and leaves the check to the main thread, because a
            // failing QVERIFY in here would return from the lambda alone.
            while (!stop) {
                const QVariantList seen = shared->getTotalDeviceArray();
                if (seen.size() != 2 && seen.size() != 3)
                    ++wrongAnswers;
                if (!shared->getCurDeviceAlertSwithWithImei("700"))
                    ++wrongAnswers;
                ++reads;
            }
        });
        worker->start();
        // At least 2000 replacements run, and more until the worker has read 100 times, so a
        // thread that starts late cannot pass without reading. The loop begins with listB because
        // listA is already stored.
        for (int i = 0; i < 2000 || reads < 100; ++i)
            data()->saveNewDeviceArray(i % 2 ? listA : listB);
        // The worker uses locals by reference, and a running QThread must not be deleted, so it is
        // told to stop and waited for first.
        stop = true;
        worker->wait();
        delete worker;
        QCOMPARE(wrongAnswers.load(), 0);
    }
};

QZ_TEST_REGISTER(TstGlobalDataDevices)
#include "tst_globaldata_devices.moc"
