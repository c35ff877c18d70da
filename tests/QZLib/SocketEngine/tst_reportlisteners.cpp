/*
 * Passes reports built by hand straight to the status, collision and report-settings listeners,
 * with no socket involved, and checks the alarms shown, the cached settings and the number of
 * device-changed events. init() caches the watch whose name appears in the alarm texts and starts
 * an observer that counts the events. The alarm tests cache the belt or collision switch before
 * the report arrives. cleanup() detaches the observer and destroys the shared alert object, so
 * neither carries over into the next row.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AlertEnigne.h"
#include "QZ_ApplicationState.h"
#include "QZ_CollisionListener.h"
#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_NotificationCenter.h"
#include "QZ_ReportSettingsListener.h"
#include "QZ_StatusSettingsListener.h"

namespace {
const QString kImei = "860000000000011";

// A status string with the given collision switch, belt switch and taken-off flag.
QString statusWithFlags(char collision, char belt, char takenOff)
{
    // The flags sit at fixed places behind a constant prefix, so collision '0', belt '1' and taken
    // off '1' give a string ending in "010110".
    return QStringLiteral("000000000000085000") + QLatin1Char(collision) + "10" + QLatin1Char(belt) + QLatin1Char(takenOff) + "0";
}

// Fills only the parts common to the tests; status, hit and settings stay at their defaults until
// a test sets the one its listener is to read.
QZ_LatestReport report(bool push)
{
    QZ_LatestReport report;
    report.imei = kImei;
    report.stored = {{"imei", kImei}};
    report.push = push;
    return report;
}

QZ_GlobalData *data()
{
    return QZ_GlobalData::shareQZData();
}

QVariant setting(const QString &key)
{
    // A missing entry gives an invalid QVariant, which lets the tests tell "nothing cached" from a
    // cached false.
    return data()->getOneDeviceSetWithKey(kImei, key).value("value");
}
} // namespace

// The protocol's listeners of each latest-data report, on hand-made reports.
class TstReportListeners : public QObject {
    Q_OBJECT

    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    QObject observer;
    int deviceUpdates = 0;

    QStringList alarms() const
    {
        QStringList shown;
        // Other kinds of recorded notices are left out. The prefix keeps a foreground alert
        // ("alert:") apart from a background notice ("local:") with the same text.
        for (const auto &item : notifier.shown())
            if (item.kind == "alert" || item.kind == "local")
                shown << item.kind + ":" + item.text;
        return shown;
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        deviceUpdates = 0;
        // The watch is stored before the observer subscribes, so this save cannot add to the
        // count.
        data()->saveNewDeviceArray({QVariantMap{{"wearID", 5001}, {"imei", kImei}, {"wearName", "小明"}}});
        QZ_AppEvent<QZ_DeviceChanged>::subscribe(&observer, [this](const QZ_DeviceChanged &) { ++deviceUpdates; });
    }

    void cleanup()
    {
        QZ_NotificationCenter::defaultCenter()->removeObserver(&observer);
        QZ_AppEvent<QZ_DeviceChanged>::unsubscribe(&observer);
        QZ_AlertEnigne::destroyShareQZAlert();
    }

    void statusSettingsAndStrapDrop_data()
    {
        QTest::addColumn<QString>("st");
        QTest::addColumn<bool>("push");
        QTest::addColumn<QStringList>("expectedAlarms");
        QTest::addColumn<QVariant>("worn"); // the cached "beltStatus"; invalid: none cached

        const QStringList dropped{"alert:\"小明\"的手表脱落了"};
        // The cached value is the reverse of the flag: taken off '1' gives beltStatus false, and
        // '0' gives true.
        QTest::newRow("push taken off: strap-drop alarm and settings") << statusWithFlags('0', '1', '1') << true << dropped << QVariant(false);
        // The same status as the row above, but as a reply: the setting is still cached, and only
        // the alarm depends on the push.
        QTest::newRow("reply taken off: settings only") << statusWithFlags('0', '1', '1') << false << QStringList() << QVariant(false);
        QTest::newRow("push worn: settings only") << statusWithFlags('0', '1', '0') << true << QStringList() << QVariant(true);
        QTest::newRow("short status: nothing") << QString("0000000000000850") << true << QStringList() << QVariant();
        QTest::newRow("no status: nothing") << QString() << true << QStringList() << QVariant();
    }

    void statusSettingsAndStrapDrop()
    {
        QFETCH(QString, st);
        QFETCH(bool, push);
        QFETCH(QStringList, expectedAlarms);
        QFETCH(QVariant, worn);
        // The belt alarm is switched on, as a reply before this one would have left it.
        data()->saveOneDeviceSetWithSetArr(kImei, {QVariantMap{{"key", "beltSwh"}, {"value", true}}});
        QZ_AlertEnigne::shareQZAlert()->initWatchDropInfo({QVariantMap{{"imei", kImei}}});
        QZ_LatestReport arrived = report(push);
        arrived.status = st;
        QZ_StatusSettingsListener().latestReportArrived(arrived);
        QCOMPARE(alarms(), expectedAlarms);
        QCOMPARE(setting("beltStatus"), worn);
        // A status that was cached raises exactly one event; one that is short or absent raises
        // none.
        QCOMPARE(deviceUpdates, worn.isValid() ? 1 : 0);
    }

    void collision_data()
    {
        QTest::addColumn<bool>("push");
        QTest::addColumn<QVariant>("collisionSwitch"); // as cached
        QTest::addColumn<QString>("hit");
        QTest::addColumn<bool>("background");
        QTest::addColumn<QStringList>("expectedAlarms");

        const QString text = QStringLiteral("\"小明\"的手表发生了碰撞");
        QTest::newRow("push, switch on: alarm") << true << QVariant(true) << "20261213083000-3" << false << QStringList{"alert:" + text};
        QTest::newRow("push, switch off: nothing") << true << QVariant(false) << "20261213083000-3" << false << QStringList();
        // The switch may be cached as a bool or as text, and "1" must count as on just like true.
        QTest::newRow("push, switch kept as text by a screen") << true << QVariant("1") << "1-2" << false << QStringList{"alert:" + text};
        QTest::newRow("push, no switch cached: nothing") << true << QVariant() << "1-2" << false << QStringList();
        QTest::newRow("reply repeating a collision: nothing") << false << QVariant(true) << "1-2" << false << QStringList();
        // A collision needs two pieces joined by "-", as in "1-2"; a lone time stamp without the
        // second piece raises no alarm.
        QTest::newRow("one piece is no collision") << true << QVariant(true) << "20261213083000" << false << QStringList();
        QTest::newRow("background: notice") << true << QVariant(true) << "1-2" << true << QStringList{"local:" + text};
    }

    void collision()
    {
        QFETCH(bool, push);
        QFETCH(QVariant, collisionSwitch);
        QFETCH(QString, hit);
        QFETCH(bool, background);
        QFETCH(QStringList, expectedAlarms);
        // An invalid value means no cache entry at all, which is a different case from a switch
        // cached as false.
        if (collisionSwitch.isValid())
            data()->saveOneDeviceSetWithSetArr(kImei, {QVariantMap{{"key", "cillSwh"}, {"value", collisionSwitch}}});
        QZ_ApplicationState::shared()->setForcedBackground(background);
        QZ_LatestReport arrived = report(push);
        arrived.hit = hit;
        QZ_CollisionListener().latestReportArrived(arrived);
        QCOMPARE(alarms(), expectedAlarms);
        // The sound is expected only when an alarm is raised in the background; the foreground
        // alert stays silent.
        QCOMPARE(QZTestWorld::audio().isPlaying(), background && !expectedAlarms.isEmpty()); // the alarm sound
        QZ_AlertEnigne::shareQZAlert()->stopAlarm();
    }

    void reportSettingsAreSavedGroupByGroup()
    {
        QZ_LatestReport arrived = report(false);
        // Two groups, of one and of two entries. All three settings must arrive, so a listener
        // that stopped after the first group or the first entry would fail.
        arrived.settings = {QVariantList{QVariantMap{{"key", "ring_mode"}, {"value", "2"}}},
                            QVariantList{QVariantMap{{"key", "paType"}, {"value", 2}}, QVariantMap{{"key", "hourTime24"}, {"value", true}}}};
        QZ_ReportSettingsListener().latestReportArrived(arrived);
        QCOMPARE(setting("ring_mode"), QVariant("2"));
        QCOMPARE(setting("paType"), QVariant(2));
        QCOMPARE(setting("hourTime24"), QVariant(true));
        // Unlike the status listener, this one saves without announcing a device change.
        QCOMPARE(deviceUpdates, 0);
    }
};

QZ_TEST_REGISTER(TstReportListeners)
#include "tst_reportlisteners.moc"
