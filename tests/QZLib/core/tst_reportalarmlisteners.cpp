/*
 * Checks when the alarm engine's listeners act on a report: the low battery one by the notices it
 * shows, the fence and arrival mark ones by the lookups they cause. init() gives the engine a
 * CountingSource and lists one watch, whose name the battery texts need. Each test then hands a
 * report straight to a listener, with no network or decoder in between, and reads the recording
 * notifier or the source's counters.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AlertEnigne.h"
#include "QZ_ApplicationState.h"
#include "QZ_ArrivalMarkListener.h"
#include "QZ_FenceJudgementListener.h"
#include "QZ_GlobalData.h"
#include "QZ_GlobalDataAlertSource.h"
#include "QZ_LowBatteryListener.h"

#include <memory>

namespace {
const QString kReportingImei = "860000000000011";

// The cache's devices, and a count of the fences and marks the alarm engine asks for.
class CountingSource : public QZ_GlobalDataAlertSource {
public:
    // Mutable because the overridden lookups are const. Both return empty lists, so a judgement
    // ends at the lookup and only the count matters.
    mutable int fenceLookups = 0;
    mutable int markLookups = 0;
    QList<QZ_GeoArea> fencesOfWearer(const QVariant &) const override
    {
        ++fenceLookups;
        return {};
    }
    QVariantList enabledArrivalMarks(const QVariant &) const override
    {
        ++markLookups;
        return {};
    }
};

// The stored record carries a position, so that a missing lookup in the position tests can only
// come from the push flag.
QZ_LatestReport report(int previousPower, std::optional<int> power, bool push = true)
{
    QZ_LatestReport report;
    report.imei = kReportingImei;
    report.stored = {{"imei", kReportingImei}, {"loc", QVariantMap{{"lat", 22.5}, {"lon", 114.0}}}};
    report.power = power;
    report.previousPower = previousPower;
    report.push = push;
    return report;
}
} // namespace

// The alarm engine's listeners of each latest-data report, on hand-made reports.
class TstReportAlarmListeners : public QObject {
    Q_OBJECT

    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    CountingSource source;

private slots:
    void init()
    {
        QZTestWorld::reset();
        source.fenceLookups = source.markLookups = 0;
        // The engine gets the address of a member of this object. cleanup() destroys the engine
        // after each test, so it never outlives the source, and the next init() has to set the
        // source again.
        QZ_AlertEnigne::shareQZAlert()->setDataSource(&source);
        QZ_GlobalData::shareQZData()->saveNewDeviceArray(
            {QVariantMap{{"wearID", 5001}, {"imei", kReportingImei}, {"wearName", "小明"}}});
    }

    void cleanup() { QZ_AlertEnigne::destroyShareQZAlert(); }

    // An alarm belongs to the step across a limit, and the limit itself counts as below: 21 to 20
    // alarms, 20 to 19 does not. A fall from 50 to 7 crosses both limits but gives only the lower
    // alarm. A previous power of -1 means that none is known, so there is no step to judge.
    void lowBattery_data()
    {
        QTest::addColumn<QString>("wearName");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("power"); // -1: the report carries none
        QTest::addColumn<bool>("background");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");

        const QString below20 = QStringLiteral("\"小明\"的手表电量低于20%");
        const QString below10 = QStringLiteral("\"小明\"的手表电量低于10%");
        QTest::newRow("21 to 20: the 20 alarm") << "小明" << 21 << 20 << false << "alert" << below20;
        QTest::newRow("20 to 19: already below 20") << "小明" << 20 << 19 << false << "" << "";
        QTest::newRow("11 to 10: the 10 alarm") << "小明" << 11 << 10 << false << "alert" << below10;
        QTest::newRow("10 to 9: already below 10") << "小明" << 10 << 9 << false << "" << "";
        QTest::newRow("50 to 7: the 10 alarm alone") << "小明" << 50 << 7 << false << "alert" << below10;
        QTest::newRow("21 to 20 in the background: a notice") << "小明" << 21 << 20 << true << "local" << below20;
        QTest::newRow("first report of the watch") << "小明" << -1 << 5 << false << "" << "";
        QTest::newRow("report without a battery") << "小明" << 30 << -1 << false << "" << "";
        QTest::newRow("watch without a name") << "" << 21 << 20 << false << "" << "";
    }

    void lowBattery()
    {
        QFETCH(QString, wearName);
        QFETCH(int, previous);
        QFETCH(int, power);
        QFETCH(bool, background);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QZ_GlobalData::shareQZData()->updateOneDeviceInfoWithImei({{"imei", kReportingImei}, {"wearName", wearName}}, kReportingImei);
        QZ_ApplicationState::shared()->setForcedBackground(background);
        // The table's -1 becomes an empty optional here, because a report without a battery has no
        // power value at all.
        QZ_LowBatteryListener().latestReportArrived(report(previous, power < 0 ? std::nullopt : std::optional<int>(power)));

        QStringList alarms;
        // Comparing the whole list of alerts and local notices also catches a second alarm, not
        // just a wrong one.
        for (const auto &shown : notifier.shown())
            if (shown.kind == "alert" || shown.kind == "local")
                alarms << shown.kind + ":" + shown.text;
        QCOMPARE(alarms, kind.isEmpty() ? QStringList() : QStringList{kind + ":" + text});
    }

    void positionJudgementsComeOnlyWithThePush_data()
    {
        QTest::addColumn<bool>("fences"); // else the arrival marks
        QTest::addColumn<bool>("push");
        QTest::newRow("fences: push judged") << true << true;
        QTest::newRow("fences: reply not judged") << true << false;
        QTest::newRow("marks: push judged") << false << true;
        QTest::newRow("marks: reply not judged") << false << false;
    }

    // Each listener must ask for its own kind of place once on a push and not at all on a reply,
    // and never for the other kind.
    void positionJudgementsComeOnlyWithThePush()
    {
        QFETCH(bool, fences);
        QFETCH(bool, push);
        std::unique_ptr<QZ_LatestReportListener> listener;
        if (fences)
            listener = std::make_unique<QZ_FenceJudgementListener>();
        else
            listener = std::make_unique<QZ_ArrivalMarkListener>();
        listener->latestReportArrived(report(80, 80, push));
        QCOMPARE(fences ? source.fenceLookups : source.markLookups, push ? 1 : 0);
        QCOMPARE(fences ? source.markLookups : source.fenceLookups, 0);
    }
};

QZ_TEST_REGISTER(TstReportAlarmListeners)
#include "tst_reportalarmlisteners.moc"
