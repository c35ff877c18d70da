/*
 * Checks which requests go out when the device cache takes in a watch, and that switching
 * continuous location off waits for the answer to an alert. A sink set before each test collects
 * the payloads in mSent, so a test reads them straight after the call that caused them, with no
 * event loop between.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_GlobalData.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketSession.h"

namespace {
const QString kImei = "861234567890123";

QZ_GlobalData *data()
{
    return QZ_GlobalData::shareQZData();
}
} // namespace

// What the session sends for a watch: the queries of a watch new to the cache and the question
// before continuous location is switched off.
class TstSessionWatch : public QObject {
    Q_OBJECT

    QZ_RecordingNotifier &mNotifier = QZTestWorld::notifier();
    QStringList mSent; // request words, in order

private slots:
    void init()
    {
        QZTestWorld::reset();
        QZ_SocketSession::install(QZ_SocketCommandTable::shared());
        mSent.clear();
        QZ_SocketPackageSender::setSink([this](const QString &payload) {
            mSent << payload;
            return true;
        });
    }

    // The empty sink replaces a lambda that holds a pointer to this object and would otherwise
    // stay in place after the test.
    void cleanup() { QZ_SocketPackageSender::setSink({}); }

    void aNewWatchGetsEveryQueryItsModelOffers_data()
    {
        QTest::addColumn<QVariantMap>("device");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("p3708 with a fence")
            << QVariantMap{{"imei", "222"}, {"wearID", 12}, {"wearName", "A"}, {"productId", "P3708"},
                           {"areas", QVariantList{QVariantMap{{"id", 77}}}}}
            << QStringList{"Q_LOC_MARK", "G_ALERT_AREA", "Q_FORBID_RANGE", "Q_WISHES"};
        // Without "areas" no G_ALERT_AREA is expected. The wearID is text here and a number in the
        // row above; both must count as an id.
        QTest::newRow("old model, no fence")
            << QVariantMap{{"imei", "333"}, {"wearID", "13"}, {"wearName", "B"}, {"productId", "vq18w"}}
            << QStringList{"Q_LOC_MARK"};
        // The version in "X_SV73_B" sits exactly on the limit, so a check for versions above 73
        // would lose Q_FORBID_RANGE here.
        QTest::newRow("vq71 from version 73 has weekly ranges")
            << QVariantMap{{"imei", "444"}, {"wearID", 14}, {"wearName", "C"}, {"productId", "vq71"}, {"sVer", "X_SV73_B"}}
            << QStringList{"Q_LOC_MARK", "Q_FORBID_RANGE"};
        QTest::newRow("no wearer id: nothing of its own to ask") << QVariantMap{{"imei", "555"}} << QStringList{};
    }

    void aNewWatchGetsEveryQueryItsModelOffers()
    {
        QFETCH(QVariantMap, device);
        QFETCH(QStringList, words);
        data()->updateOneDeviceInfoWithImei(device, device.value("imei").toString());
        QStringList sentWords;
        // A payload's fields are joined by '&' and the first is the request word: "A&1&2" gives
        // "A".
        for (const QString &payload : std::as_const(mSent))
            sentWords << payload.section('&', 0, 0);
        QCOMPARE(sentWords, words);

        // A watch the cache knows by name is not asked again.
        mSent.clear();
        data()->updateOneDeviceInfoWithImei({{"imei", device.value("imei")}, {"height", 120}},
                                            device.value("imei").toString());
        // A watch without a name would be asked again, but the nameless row's word list is empty,
        // so 0 is expected there too.
        QCOMPARE(mSent.size(), device.contains("wearName") ? 0 : words.size());
    }

    void continuousLocationSwitchOffAsksFirst_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("cancel sends nothing") << 0 << QStringList{};
        // The imei goes out twice, once as the third '&' field and once inside the '*' text.
        QTest::newRow("confirm switches the current watch off")
            << 1 << QStringList{"CMD&8011&" + kImei + "&vq*wzgz*gb*" + kImei + "*"};
    }

    void continuousLocationSwitchOffAsksFirst()
    {
        QFETCH(int, button);
        QFETCH(QStringList, sent);
        data()->setMCurDeviceInfo({{"imei", kImei}, {"wearID", "123"}});
        data()->closeContLocSwh();
        const auto alerts = mNotifier.shownOfKind("alert");
        QCOMPARE(alerts.size(), 1);
        // The position in this list is the index pressed below: 0 cancels, 1 confirms.
        QCOMPARE(alerts.first().buttons, (QStringList{"取消", "确定"}));
        // Checked before the button is pressed; otherwise a command sent too early would pass in
        // the confirm row.
        QVERIFY(mSent.isEmpty());
        QVERIFY(mNotifier.pressAlertButton(button));
        QCOMPARE(mSent, sent);
    }
};

QZ_TEST_REGISTER(TstSessionWatch)
#include "tst_sessionwatch.moc"
