/*
 * Checks how the alert engine judges a watch that leaves its fences, reaches a marked place or is
 * taken off, and which alerts, notices, sounds and vibrations follow. The engine reads watches,
 * fences, marks and switches from a FakeSource that init() fills with one watch, Tom's; a test
 * changes it and then feeds records in. Location records are judged asynchronously, so the helpers
 * wait for judgementDone, while drop records are read back right after the call. The clock is
 * fixed and moved by hand, and the recording notifier keeps what would have been shown. The engine
 * is a shared object holding a pointer to the source, so cleanup() destroys it after each test.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AlertDataSource.h"
#include "QZ_AlertEnigne.h"
#include "QZ_AlertJudge.h"
#include "QZ_Clock.h"
#include "QZ_GlobalData.h"
#include "QZ_Preferences.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"

#include <QSignalSpy>
#include <cmath>

namespace {
const QString kImei = "861234567890123";
const QString kWearId = "77";
constexpr double kMarkLat = 22.5;
constexpr double kMarkLon = 113.9;

// Answers from plain maps that a test may change between two judgements. A missing key gives the
// default value: no device, no fences, no marks, switch off.
class FakeSource : public QZ_AlertDataSource {
public:
    QHash<QString, QVariantMap> devices;
    QHash<QString, QVariantList> fences;
    QHash<QString, bool> fenceSwitch;
    QHash<QString, QVariantList> marks;
    // Looked up by the dropKey the engine passes; the tests fill it under the plain imei.
    QHash<QString, bool> beltSwitch;
    bool background = false;

    QVariantMap deviceInfoByImei(const QString &imei) const override { return devices.value(imei); }
    QList<QZ_GeoArea> fencesOfWearer(const QVariant &wearId) const override
    {
        // The id is looked up as text, so 77 and "77" find the same fences. The records go through
        // the real conversion, not ready-made areas.
        return QZ_GeoArea::fromFenceRecords(fences.value(wearId.toString()));
    }
    bool fenceAlarmSwitch(const QString &imei) const override { return fenceSwitch.value(imei); }
    QVariantList enabledArrivalMarks(const QVariant &wearId) const override { return marks.value(wearId.toString()); }
    bool beltAlarmSwitch(const QString &dropKey) const override { return beltSwitch.value(dropKey); }
    bool isInBackground() const override { return background; }

    // The default product is one the phone judges for. Pass another, such as p3708, for a watch
    // that judges itself.
    void addWatch(const QString &imei, const QString &wearId, const QString &name, const QString &productId = "vq71")
    {
        devices.insert(imei, {{"imei", imei}, {"wearID", wearId}, {"wearName", name}, {"productId", productId}});
    }
};

// Corners as (lat, lon) in degrees, in order around the edge. The first is not repeated at the
// end, so the polygon closes itself.
QVariantList square(double lat, double lon, double size)
{
    return {QVariantList{lat, lon}, QVariantList{lat, lon + size}, QVariantList{lat + size, lon + size},
            QVariantList{lat + size, lon}};
}

QVariantMap fence(const QVariantList &cors)
{
    // enabled is 0 and the tests still expect alarms from this fence: what turns them on or off
    // here is fenceSwitch, kept per watch.
    return {{"name", "school"}, {"areaID", 1}, {"wearID", kWearId}, {"cors", cors}, {"enabled", 0}};
}

// The deviation is the radius in metres within which the watch counts as having arrived.
QVariantMap mark(qint64 id, const QString &name, double deviation, double lat = kMarkLat, double lon = kMarkLon)
{
    return {{"locationMarkID", id}, {"name", name}, {"lat", lat}, {"lon", lon},
            {"notice", QVariantMap{{"enabled", 1}, {"deviation", deviation}}}};
}

QVariantMap tld(double lat, double lon, const QString &imei = kImei)
{
    return {{"imei", imei}, {"loc", QVariantMap{{"lat", lat}, {"lon", lon}}}};
}

// A place the given distance north of the mark.
double latNorthOfMark(double meters)
{
    // Distance over the earth's radius is an angle in radians, turned into degrees here: 120 m
    // gives about 0.00108 degrees.
    return kMarkLat + meters / 6371007.2 * 180.0 / M_PI;
}
} // namespace

class TstAlertEnigne : public QObject {
    Q_OBJECT

    QZ_RecordingNotifier &mRec = QZTestWorld::notifier();
    // init() assigns a new value to this member instead of creating another object, so its
    // address, which the engine is given, stays the same.
    FakeSource mSource;

    // Fetched anew each time and not stored, because cleanup() and the restart test destroy the
    // instance.
    QZ_AlertEnigne *engine() { return QZ_AlertEnigne::shareQZAlert(); }

    // Hands one record to a judgement and waits until it has been evaluated and raised.
    void judge(void (QZ_AlertEnigne::*judgement)(const QVariantMap &), const QVariantMap &record)
    {
        // The spy has to exist before the judgement is requested, or a quick signal would be
        // missed.
        QSignalSpy done(engine(), &QZ_AlertEnigne::judgementDone);
        (engine()->*judgement)(record);
        // wait() looks for a signal that comes after the call has returned. A record the engine
        // ignores sends none and would time out, so such records must not go through judge().
        QVERIFY(done.wait(QZTest::kEventMsecs));
    }
    void judgeFence(double lat, double lon) { judge(&QZ_AlertEnigne::accordingToTLDJudgeWarnings, tld(lat, lon)); }
    void judgeMark(double lat, double lon) { judge(&QZ_AlertEnigne::accordingToTLDJudgeLocMark, tld(lat, lon)); }
    // Counts every alert raised since the reset, including those already closed or still waiting
    // behind another.
    int alerts() const { return int(mRec.shownOfKind("alert").size()); }

private slots:
    void init()
    {
        QZTestWorld::reset();
        // A fixed time makes fire dates and the pauses between arrivals exact.
        QZ_Clock::setFixedNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
        // A fresh source drops the marks, switches and extra watches of the test before.
        mSource = FakeSource();
        mSource.addWatch(kImei, kWearId, "Tom");
        mSource.fences.insert(kWearId, {fence(square(0, 0, 10))});
        mSource.fenceSwitch.insert(kImei, true);
        engine()->setDataSource(&mSource);
    }
    void cleanup()
    {
        QZ_AlertEnigne::destroyShareQZAlert(); // it reads this test's source
    }

    void pointInPolygon_data()
    {
        // The expected result is 1 for inside and -1 for outside.
        QTest::addColumn<QVariantList>("cors");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("expected");
        const QVariantList sq = square(0, 0, 10);
        QTest::newRow("square centre") << sq << 5.0 << 5.0 << 1;
        // The upper edges count as outside and the lower lat edge as inside, so a point on the
        // line between two fences stacked by latitude belongs to just one of them.
        QTest::newRow("square upper lat edge") << sq << 10.0 << 5.0 << -1;
        QTest::newRow("square upper lon edge") << sq << 5.0 << 10.0 << -1;
        QTest::newRow("square lower lat edge") << sq << 0.0 << 5.0 << 1;
        QTest::newRow("square beyond") << sq << 11.0 << 5.0 << -1;
        QTest::newRow("no points") << QVariantList{} << 0.0 << 0.0 << -1;
        // Fewer than three corners enclose no area, even when the point lies on the line between
        // them.
        QTest::newRow("two points") << QVariantList{QVariantList{0, 0}, QVariantList{10, 10}} << 5.0 << 5.0 << -1;
        // A square with a V cut from its upper lat edge down to (4, 5). At lat 8 the cut runs from
        // lon 4.33 to 5.67, so 5.5 is outside although it is within the outer square.
        const QVariantList notched{QVariantList{0, 0}, QVariantList{0, 10}, QVariantList{10, 10},
                                   QVariantList{10, 6},  QVariantList{4, 5},  QVariantList{10, 4},
                                   QVariantList{10, 0}};
        QTest::newRow("concave notch") << notched << 8.0 << 5.5 << -1;
        QTest::newRow("concave body") << notched << 2.0 << 3.0 << 1;
        // Entries that are not points are skipped; the four that remain form the 0 to 10 square.
        QTest::newRow("numeric texts and junk entries")
            << QVariantList{QVariantList{"0", "0"}, QVariantList{"0", "10"}, "junk", QVariantList{},
                            QVariantList{"10", "10"}, QVariantList{"10", "0"}}
            << 5.0 << 5.0 << 1;
        QTest::newRow("three-element points use first and last")
            << QVariantList{QVariantList{0, 99, 0}, QVariantList{0, 99, 10}, QVariantList{10, 99, 10},
                            QVariantList{10, 99, 0}}
            << 5.0 << 5.0 << 1;
        // A fence a metre across: single precision cannot tell these points apart from its edge.
        const QVariantList small = square(22.5431200, 113.9412300, 0.00001);
        // Neighbouring single precision values are about 0.0000019 apart near 22.5 and 0.0000076
        // near 113.9, while the offsets tested here are 0.0000005 and less.
        QTest::newRow("tiny fence inside") << small << 22.5431205 << 113.9412305 << 1;
        QTest::newRow("tiny fence half a micro-degree beyond") << small << 22.5431305 << 113.9412305 << -1;
        QTest::newRow("tiny fence just below") << small << 22.5431199 << 113.9412305 << -1;
    }
    void pointInPolygon()
    {
        QFETCH(QVariantList, cors);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, expected);
        // The x of the point is the latitude and the y the longitude.
        QCOMPARE(QZ_AlertEnigne::isPointInPolygonPositions(QPointF(lat, lon), cors), expected);
    }

    void fenceAlarmOncePerDeparture_data()
    {
        QTest::addColumn<QString>("path"); // i: inside the fence, o: outside
        QTest::addColumn<int>("alarms");
        // With no earlier state the watch is treated as if it had been inside, so a first report
        // from outside raises the alarm.
        QTest::newRow("outside on the first judgement") << "o" << 1;
        QTest::newRow("still outside") << "oo" << 1;
        QTest::newRow("inside only") << "ii" << 0;
        QTest::newRow("leaving once") << "iioo" << 1;
        // The first o alarms, i arms the alarm again, and the second o alarms once more: 2.
        QTest::newRow("re-armed by coming back") << "oio" << 2;
        QTest::newRow("three departures") << "ioioio" << 3;
    }
    void fenceAlarmOncePerDeparture()
    {
        QFETCH(QString, path);
        QFETCH(int, alarms);
        // The fence covers 0 to 10 degrees, so latitude 5 is inside and 20 outside.
        for (QChar step : path)
            judgeFence(step == 'i' ? 5 : 20, 5);
        QCOMPARE(alerts(), alarms);
    }

    void fenceAlertInFrontSaysWhoLeft()
    {
        judgeFence(20, 5);
        const auto shown = mRec.shownOfKind("alert");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QString("温馨提示"));
        QCOMPARE(shown.first().text, QString("\"Tom\"不在区域内"));
        QCOMPARE(shown.first().buttons, QStringList{"确定"});
        // With the app in front the alert is enough: the alarm sound and the vibration belong to
        // the background case.
        QVERIFY(QZTestWorld::audio().calls.isEmpty());
        QVERIFY(!engine()->isVibrating());
    }

    void insideEitherOfTwoFencesCountsAsInside()
    {
        mSource.fences.insert(kWearId, {fence(square(0, 0, 10)), fence(square(30, 30, 10))});
        judgeFence(35, 35);
        judgeFence(5, 5);
        QCOMPARE(alerts(), 0);
        // (20, 20) lies between the squares 0 to 10 and 30 to 40, so this is the first report
        // outside both.
        judgeFence(20, 20);
        QCOMPARE(alerts(), 1);
    }

    // With the switch off the departure is stored without an alarm. Switching on while the watch
    // is still outside raises nothing, since that departure is already recorded; only coming back
    // and leaving again does.
    void switchOffStillRecordsTheDeparture()
    {
        mSource.fenceSwitch.insert(kImei, false);
        judgeFence(5, 5);
        judgeFence(20, 5);
        mSource.fenceSwitch.insert(kImei, true);
        judgeFence(20, 5);
        QCOMPARE(alerts(), 0);
        judgeFence(5, 5);
        judgeFence(20, 5);
        QCOMPARE(alerts(), 1);
    }

    void fenceAlarmInTheBackgroundRingsAndVibratesUntilStopped_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QStringList>("played");
        QTest::addColumn<QStringList>("sounds"); // system sounds through the notifier
        QTest::newRow("alarm sound looping") << int(QZ_SystemConfig::kEditionMain)
                                             << QStringList{"loop::/sounds/alert.wav"} << QStringList{};
        QTest::newRow("oversea: the light system sound") << int(QZ_SystemConfig::kEditionOversea) << QStringList{}
                                                         << QStringList{"1012"};
    }

    void fenceAlarmInTheBackgroundRingsAndVibratesUntilStopped()
    {
        QFETCH(int, edition);
        QFETCH(QStringList, played);
        QFETCH(QStringList, sounds);
        // The edition and the background flag must be set before the judgement, which picks the
        // sound and the kind of notice from them.
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        QZ_RecordingAudioPlayer &audio = QZTestWorld::audio();
        mSource.background = true;
        mRec.clear();
        judgeFence(20, 5);
        QVERIFY(mRec.shownOfKind("alert").isEmpty());
        const auto local = mRec.shownOfKind("local");
        QCOMPARE(local.size(), 1);
        QCOMPARE(local.first().text, QString("\"Tom\"不在区域内"));
        // The notice is set five seconds ahead; the comparison can be exact because the clock
        // stands still.
        QCOMPARE(local.first().fireDate, QZ_Clock::now().addSecs(5));
        QCOMPARE(audio.calls, played);
        QStringList systemSounds;
        for (const auto &sound : mRec.shownOfKind("sound"))
            systemSounds << sound.text;
        QCOMPARE(systemSounds, sounds);
        QCOMPARE(mRec.shownOfKind("vibrate").size(), 1);
        QZ_Timing::advance(2000); // the vibration repeats every second
        // One vibration at the start and one for each of the two seconds gives 3.
        QCOMPARE(mRec.shownOfKind("vibrate").size(), 3);
        engine()->stopAlarm();
        QVERIFY(!audio.isPlaying());
        QVERIFY(!engine()->isVibrating());
        // Five more seconds without a new vibration show that the repeating timer itself has
        // stopped.
        QZ_Timing::advance(5000);
        QCOMPARE(mRec.shownOfKind("vibrate").size(), 3);
    }

    void recordsThatCannotBeJudgedAreIgnored_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::newRow("no loc") << QVariantMap{{"imei", kImei}};
        QTest::newRow("empty loc") << QVariantMap{{"imei", kImei}, {"loc", QVariantMap{}}};
        // Where coordinates are given they lie outside the fence, so a record judged by mistake
        // would look like a departure.
        QTest::newRow("no lon") << QVariantMap{{"imei", kImei}, {"loc", QVariantMap{{"lat", 20}}}};
        QTest::newRow("lat not a number") << QVariantMap{{"imei", kImei}, {"loc", QVariantMap{{"lat", "north"}, {"lon", 5}}}};
        QTest::newRow("unknown watch") << tld(20, 5, "869999999999999");
        // This watch shares wearer 77 with Tom's, so fences and a mark exist for it; its product
        // is what keeps it from being judged.
        QTest::newRow("watch that judges itself") << tld(20, 5, "860000000003708");
    }
    void recordsThatCannotBeJudgedAreIgnored()
    {
        QFETCH(QVariantMap, record);
        mSource.addWatch("860000000003708", kWearId, "Ann", "p3708");
        mSource.marks.insert(kWearId, {mark(1, "home", 100)});
        // Made before the ignored records, so a judgement queued for one of them would be counted
        // as well.
        QSignalSpy done(engine(), &QZ_AlertEnigne::judgementDone);
        engine()->accordingToTLDJudgeWarnings(record);
        engine()->accordingToTLDJudgeLocMark(record);
        judgeFence(5, 5); // judgements run in order: one done signal means nothing else was queued
        QCOMPARE(done.size(), 1);
        QCOMPARE(alerts(), 0);
    }

    void judgementsRunInTheOrderRequested()
    {
        QSignalSpy done(engine(), &QZ_AlertEnigne::judgementDone);
        // Requested without waiting, so up to 20 judgements queue up. Even steps are inside and
        // odd ones outside, giving 10 departures; in another order two outside reports could meet
        // and count as one.
        for (int i = 0; i < 20; ++i)
            engine()->accordingToTLDJudgeWarnings(tld(i % 2 ? 20 : 5, 5));
        QTRY_COMPARE(done.size(), 20);
        QCOMPARE(alerts(), 10);
    }

    void arrivalAlarm_data()
    {
        QTest::addColumn<double>("deviation");
        QTest::addColumn<QList<int>>("minutes");       // clock of each report
        QTest::addColumn<QList<double>>("metresAway"); // distance of each report from the mark
        QTest::addColumn<int>("alarms");
        QTest::newRow("first arrival") << 100.0 << QList<int>{0} << QList<double>{50} << 1;
        QTest::newRow("far away") << 100.0 << QList<int>{0} << QList<double>{150} << 0;
        QTest::newRow("staying inside") << 100.0 << QList<int>{0, 5, 10} << QList<double>{50, 20, 10} << 1;
        // The alarm at 0 silences the return at 30 even though the watch had left at 10. Leaving
        // alone does not arm it again; enough time since the last alarm is needed too.
        QTest::newRow("back after 30 minutes") << 100.0 << QList<int>{0, 10, 30} << QList<double>{50, 500, 50} << 1;
        QTest::newRow("back after 60 minutes") << 100.0 << QList<int>{0, 10, 60} << QList<double>{50, 500, 50} << 2;
        // The silent return at 30 does not restart the pause. At 70 the last alarm, raised at 0,
        // is 70 minutes old, so the second one is due.
        QTest::newRow("back after 30 then again after 70")
            << 100.0 << QList<int>{0, 10, 30, 40, 70} << QList<double>{50, 500, 50, 500, 50} << 2;
        // 180 m is inside the 200 m used when no positive deviation is set, and the 220 m of the
        // next row is outside.
        QTest::newRow("no deviation means 200 m") << 0.0 << QList<int>{0} << QList<double>{180} << 1;
        QTest::newRow("negative deviation means 200 m") << -5.0 << QList<int>{0} << QList<double>{220} << 0;
    }
    void arrivalAlarm()
    {
        QFETCH(double, deviation);
        QFETCH(QList<int>, minutes);
        QFETCH(QList<double>, metresAway);
        QFETCH(int, alarms);
        mSource.marks.insert(kWearId, {mark(31, "school", deviation)});
        // Read once before the loop, because the loop moves the clock. The minutes count from this
        // start: 30 means 1800 seconds after it, whatever the step before.
        const QDateTime start = QZ_Clock::now();
        for (int i = 0; i < minutes.size(); ++i) {
            QZ_Clock::setFixedNow(start.addSecs(minutes.at(i) * 60));
            judgeMark(latNorthOfMark(metresAway.at(i)), kMarkLon);
            // The result is not checked, since a report without an alarm has no button to press.
            mRec.pressAlertButton(0); // read at once: an alarm repeated while it is on show is merged
        }
        QCOMPARE(alerts(), alarms);
        if (alarms > 0)
            QCOMPARE(mRec.shownOfKind("alert").first().text, QString("\"Tom\"到达了\"school\""));
    }

    void distanceOfExactlyTheRadiusIsInside()
    {
        // Shifted along both axes: 120 m north and about 51 m east give some 130 m, which the
        // range check below confirms.
        const QPointF watch(latNorthOfMark(120), kMarkLon + 0.0005);
        const double radius = QZ_GeoArea::distanceMeters(watch, QPointF(kMarkLat, kMarkLon));
        QVERIFY(radius > 120 && radius < 140);
        // The radius is the computed distance itself, so the alarm comes only if equality counts
        // as inside.
        mSource.marks.insert(kWearId, {mark(31, "school", radius)});
        judgeMark(watch.x(), watch.y());
        QCOMPARE(alerts(), 1);
    }

    void onlyTheFirstMarkHoldingTheWatchCounts()
    {
        // B alone: arrival at B.
        mSource.marks.insert(kWearId, {mark(2, "B", 300)});
        judgeMark(kMarkLat, kMarkLon);
        QCOMPARE(alerts(), 1);
        // A and B both hold the watch; A comes first: A alarms, B is no longer "inside".
        mSource.marks.insert(kWearId, {mark(1, "A", 300), mark(2, "B", 300)});
        // The watch has not moved. A is now first in the list and takes the arrival, so the order
        // of the marks decides, not the distance.
        judgeMark(kMarkLat, kMarkLon);
        QCOMPARE(alerts(), 2);
        QCOMPARE(mRec.shownOfKind("alert").last().text, QString("\"Tom\"到达了\"A\""));
        // The arrival state is kept in the preferences under the imei and then the mark id as
        // text. The date must outlive the status, as the pause between two alarms is measured from
        // it.
        const QVariantMap states = QZ_Preferences::standard().value("arrivePrompt").toMap().value(kImei).toMap();
        QCOMPARE(states.value("1").toMap().value("status").toBool(), true);
        QCOMPARE(states.value("2").toMap().value("status").toBool(), false);
        QVERIFY(states.value("2").toMap().value("date").toDateTime().isValid()); // its last alarm is kept
    }

    void arrivalStateSurvivesARestart()
    {
        mSource.marks.insert(kWearId, {mark(31, "school", 100)});
        judgeMark(kMarkLat, kMarkLon);
        // The new engine starts with nothing in memory, so what it knows of the earlier arrival
        // has to come from the preferences. It also needs its source set again.
        QZ_AlertEnigne::destroyShareQZAlert();
        engine()->setDataSource(&mSource);
        // Two hours is past the pause between arrival alarms, so only the stored inside status can
        // hold back a second one.
        QZ_Clock::advance(2 * 3600 * 1000);
        judgeMark(kMarkLat, kMarkLon);
        QCOMPARE(alerts(), 1); // still inside since the last alarm: no second one
    }

    void arrivalInTheBackgroundIsANoticeWithoutAlarmSound()
    {
        mSource.background = true;
        mSource.marks.insert(kWearId, {mark(31, "school", 100)});
        judgeMark(kMarkLat, kMarkLon);
        QCOMPARE(mRec.shownOfKind("local").size(), 1);
        QCOMPARE(mRec.shownOfKind("local").first().text, QString("\"Tom\"到达了\"school\""));
        // Unlike a departure in the background, an arrival does not start the looping sound or the
        // vibration.
        QVERIFY(QZTestWorld::audio().calls.isEmpty());
        QVERIFY(!engine()->isVibrating());
    }

    void dropAlarmOncePerDrop()
    {
        mSource.beltSwitch.insert(kImei, true);
        // Registers the watch as worn, so the first drop report already raises an alarm; without
        // this it would only be registered.
        engine()->initWatchDropInfo({mSource.devices.value(kImei)});
        const QVariantMap drop{{"imei", kImei}, {"value", true}, {"key", "drop"}};
        const QVariantMap worn{{"imei", kImei}, {"value", false}, {"key", "drop"}};
        engine()->handleWatchDropInfo(drop);
        QCOMPARE(alerts(), 1);
        QCOMPARE(mRec.shownOfKind("alert").first().text, QString("\"Tom\"的手表脱落了"));
        // Closing the alert takes away the other reason for silence, an alert still open. The next
        // drop then stays silent only because the watch was not worn again.
        QVERIFY(mRec.pressAlertButton(0));
        engine()->handleWatchDropInfo(drop);
        QCOMPARE(alerts(), 1); // not worn again since
        engine()->handleWatchDropInfo(worn);
        engine()->handleWatchDropInfo(drop);
        QCOMPARE(alerts(), 2);
    }

    // A watch that leaves and comes back again and again while the guardian looks away: its
    // departures wait as one alert, and the drop alarm raised after them waits ahead of it.
    void departureFloodWaitsAsOneBehindTheDropAlarm()
    {
        // With an alert already on show, the ones raised later have to wait in the queue.
        mRec.showAlert("温馨提示", "on show", {"确定"});
        for (int n = 0; n < 50; ++n) {
            judgeFence(20, 5);
            judgeFence(5, 5);
        }
        // The alert shown first plus 50 departures; this counts what was raised, before equal ones
        // are merged.
        QCOMPARE(alerts(), 51); // every departure was raised
        mSource.beltSwitch.insert(kImei, true);
        engine()->initWatchDropInfo({mSource.devices.value(kImei)});
        engine()->handleWatchDropInfo({{"imei", kImei}, {"value", true}, {"key", "drop"}});
        QStringList waiting;
        for (const QZ_AlertQueue::Alert &alert : mRec.alerts().waiting())
            waiting << alert.message;
        // The 50 equal departures have become one entry, and the drop alarm stands before it
        // although it was raised last.
        QCOMPARE(waiting, (QStringList{"\"Tom\"的手表脱落了", "\"Tom\"不在区域内"}));
    }

    void dropWhileTheAlertIsOpenRaisesNothing()
    {
        mSource.beltSwitch.insert(kImei, true);
        engine()->initWatchDropInfo({mSource.devices.value(kImei)});
        engine()->handleWatchDropInfo({{"imei", kImei}, {"value", true}});
        // Worn again would normally arm the next alarm, but the first alert is still open, so the
        // drop after it adds none.
        engine()->handleWatchDropInfo({{"imei", kImei}, {"value", false}});
        engine()->handleWatchDropInfo({{"imei", kImei}, {"value", true}});
        QCOMPARE(alerts(), 1);
        QVERIFY(mRec.pressAlertButton(0));
        // Pressing the button clears alertIsOn, the flag that held back further alarms for this
        // watch.
        QCOMPARE(engine()->watchDropInfo().value(kImei).toMap().value("alertIsOn").toBool(), false);
    }

    void dropWithTheBeltSwitchOffChangesNothing()
    {
        engine()->initWatchDropInfo({mSource.devices.value(kImei)});
        // A copy taken beforehand, so the comparison covers the whole entry and not just one flag.
        const QVariantMap before = engine()->watchDropInfo();
        engine()->handleWatchDropInfo({{"imei", kImei}, {"value", true}});
        QCOMPARE(alerts(), 0);
        QCOMPARE(engine()->watchDropInfo(), before);
    }

    void dropOfAnUnregisteredWatchArmsItWithoutAlarm()
    {
        mSource.beltSwitch.insert(kImei, true);
        // The watch was never registered through initWatchDropInfo(), so its first report creates
        // the entry and arms it.
        engine()->handleWatchDropInfo({{"imei", kImei}, {"value", false}});
        QCOMPARE(alerts(), 0);
        engine()->handleWatchDropInfo({{"imei", kImei}, {"value", true}});
        QCOMPARE(alerts(), 1);
        QVERIFY(mRec.pressAlertButton(0));
        QCOMPARE(engine()->watchDropInfo().value(kImei).toMap().value("alertIsOn").toBool(), false);
    }

    // An alert must be traced back to its watch by more than the end of the imei, or closing Ann's
    // alert could clear Ben's entry.
    void dropAlertButtonFindsItsOwnWatch()
    {
        // Two watches whose imeis end in the same five digits.
        const QString first = "861234500012345", second = "869999900012345";
        mSource.addWatch(first, "1", "Ann");
        mSource.addWatch(second, "2", "Ben");
        mSource.beltSwitch.insert(first, true);
        mSource.beltSwitch.insert(second, true);
        engine()->initWatchDropInfo({mSource.devices.value(first), mSource.devices.value(second)});
        engine()->handleWatchDropInfo({{"imei", first}, {"value", true}});
        engine()->handleWatchDropInfo({{"imei", second}, {"value", true}});
        // Both count as raised, though only the first is on show.
        QCOMPARE(alerts(), 2);
        QVERIFY(mRec.pressAlertButton(0)); // Ann's, on show; Ben's waits behind it
        QCOMPARE(engine()->watchDropInfo().value(first).toMap().value("alertIsOn").toBool(), false);
        QCOMPARE(engine()->watchDropInfo().value(second).toMap().value("alertIsOn").toBool(), true);
        QVERIFY(mRec.pressAlertButton(0)); // Ben's
        QCOMPARE(engine()->watchDropInfo().value(second).toMap().value("alertIsOn").toBool(), false);
    }

    void fenceAlertButtonLeavesDropEntriesAlone()
    {
        mSource.beltSwitch.insert(kImei, true);
        engine()->initWatchDropInfo({mSource.devices.value(kImei)});
        judgeFence(20, 5);
        engine()->handleWatchDropInfo({{"imei", kImei}, {"value", true}});
        const QVariantMap before = engine()->watchDropInfo();
        // The drop alert is still waiting behind this one, so its entry must keep alertIsOn.
        QVERIFY(mRec.pressAlertButton(0)); // the fence alert, shown first
        QCOMPARE(engine()->watchDropInfo(), before);
        // The fence tag must not be taken for a watch's tag, or closing a fence alert would reach
        // a drop entry.
        QVERIFY(!engine()->isWatchDropAlert(QZ_AlertEnigne::kFenceAlertTag));
    }

    void dropInTheBackgroundPostsANotice()
    {
        mSource.background = true;
        mSource.beltSwitch.insert(kImei, true);
        engine()->initWatchDropInfo({mSource.devices.value(kImei)});
        engine()->handleWatchDropInfo({{"imei", kImei}, {"value", true}});
        QCOMPARE(mRec.shownOfKind("local").size(), 1);
        QCOMPARE(mRec.shownOfKind("local").first().text, QString("\"Tom\"的手表脱落了"));
        QCOMPARE(alerts(), 0);
    }

    void readsTheGlobalDataCacheByDefault()
    {
        // A null source makes the engine read QZ_GlobalData, which the following lines fill
        // through its own setters.
        engine()->setDataSource(nullptr);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->mLoginUidStr = "1001";
        // The wearer id is a number here, as in the calls below; the fake source used text.
        const QVariantMap device{{"imei", kImei}, {"wearID", 77}, {"wearName", "Tom"}, {"productId", "vq71"}};
        data->updateOneDeviceInfoWithImei(device, kImei); // a new watch: also registered for drop alarms
        QVERIFY(engine()->watchDropInfo().contains(kImei));
        data->updateOneDeviceAlertDataWithAlertArr(77, {fence(square(0, 0, 10))});
        data->setCurDeviceAlertSwithWithImeiWithStatu(kImei, true);
        data->addDeviceArrivalMarkDataWithWearId({mark(31, "school", 100)}, 77);
        // The belt switch is stored as the device setting beltSwh, with the text "1" for on.
        data->saveOneDeviceSetWithSetArr(kImei, {QVariantMap{{"key", "beltSwh"}, {"value", "1"}}});

        judgeFence(20, 5);
        judgeMark(kMarkLat, kMarkLon);
        engine()->handleWatchDropInfo({{"imei", kImei}, {"value", true}, {"key", "drop"}});
        // Each alarm has a different text, so the list shows that all three came from cached data
        // and in the order they were caused.
        const QStringList texts = mRec.textsOfKind("alert");
        QCOMPARE(texts, (QStringList{"\"Tom\"不在区域内", "\"Tom\"到达了\"school\"", "\"Tom\"的手表脱落了"}));
    }

    void badgeCountsTheNotificationsAlreadyScheduled()
    {
        engine()->localNotificationWithAlertAction("one", {});
        engine()->localNotificationWithAlertAction("two", {});
        QVERIFY(engine()->localNotificationWithAlertAction("three", {}));
        // The badge is the number of notices still pending plus the new one: 2 + 1 = 3.
        QCOMPARE(mRec.shownOfKind("local").last().badgeNumber, 3);
        // Six seconds is past the five-second delay of the notices, so nothing is pending and the
        // next badge starts again at 1.
        QZ_Clock::advance(6000); // all three have fired
        engine()->localPushNotificationWithPushStr("four");
        QCOMPARE(mRec.shownOfKind("local").last().badgeNumber, 1);
    }
};

QZ_TEST_REGISTER(TstAlertEnigne)
#include "tst_alertenigne.moc"
