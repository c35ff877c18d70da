// The home-school engine: 10,000 latest-data records of 5 fully configured wearers handed to the
// manager as the watch cache hands them (each record judged, its events stored, the
// configurations written to the preferences store after each), against the same records through
// the period, position and decision functions alone. Prints the medians of several rounds and the
// ratio engine / functions alone (lower is better). Goal: at most 2, storing adding no more than
// the judging itself costs.
#include "BenchVerdict.h"
#include "BenchTiming.h"
#include "BenchWorld.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolDecision.h"
#include "QZ_HomeSchoolDates.h"
#include "QZ_NewHomeSchoolManager.h"
#include "QZ_SocketLocMark.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>

namespace {
constexpr double kGoal = 2; // engine / functions alone
// The number of wearers is also the stride of the record list: record i belongs to wearer i %
// kWearers, which timeFunctions relies on to pick a configuration without looking it up.
constexpr int kWearers = 5;
constexpr int kDefaultRecords = 10000; // a count on the command line replaces it
constexpr int kRounds = 5;
const double kSchoolLat = 22.5431, kSchoolLon = 114.0580;

// Thirteen fixed digits and a two-digit wearer number make 15 digits, so wearer 3 gets
// 860000000000103. Devices, configurations and records all take their imei from here, which is
// what ties them together.
QString imeiOf(int wearer)
{
    return QStringLiteral("8600000000001%1").arg(wearer, 2, 10, QLatin1Char('0'));
}

QString wearerOf(int wearer)
{
    return QString::number(7000 + wearer);
}

// Every wearer's school, two homes (one with WiFi) and four periods, on every day.
QByteArray configurationReply()
{
    QVariantList items;
    for (int w = 0; w < kWearers; ++w) {
        const QVariantMap owner{{"wearerId", wearerOf(w)}, {"imei", imeiOf(w)}};
        // Takes the record by value and adds the owner's wearerId and imei to that copy, so each
        // place and period names its wearer.
        auto with = [&owner](QVariantMap record) {
            record.insert(owner);
            return record;
        };
        const auto period = [&](int id, int type, const char *start, const char *end) {
            return with({{"id", id}, {"type", type}, {"startTime", start}, {"endTime", end}, {"weekType", "1111111"},
                         {"enabled", "1"}, {"eachEnabled", "1"}});
        };
        // Ids are spaced by wearer to stay distinct within each list: wearer 4 has places 41 to 43
        // and periods 401 to 404. The periods run without a gap from 0800 to 1630, though the one
        // from 1130 to 1400 is listed last, and the one from 1800 has no end time.
        items << QVariantMap{
            {"locationInfos",
             QVariantList{with({{"id", 10 * w + 1}, {"type", 2}, {"latitude", kSchoolLat}, {"longitude", kSchoolLon}}),
                          with({{"id", 10 * w + 2}, {"type", 1}, {"name", "家"}, {"latitude", 22.5462}, {"longitude", 114.0549},
                                {"mac", "A4:5E:60:C1:22:07"}}),
                          with({{"id", 10 * w + 3}, {"type", 1}, {"name", "奶奶家"}, {"latitude", 22.5525}, {"longitude", 114.0430}})}},
            {"locationTimes", QVariantList{period(100 * w + 1, 1, "0800", "1130"), period(100 * w + 2, 2, "1400", "1630"),
                                           period(100 * w + 3, 3, "1800", ""), period(100 * w + 4, 4, "1130", "1400")}},
            {"pushNewHomeSchool", "false"}};
    }
    return "R_Q_LOCATION_DATA&0&1_8090&" + QJsonDocument::fromVariant(items).toJson(QJsonDocument::Compact);
}

// A school day of each wearer in turn: home, school, away, home again, one record a few minutes on.
QVariantList records(int count)
{
    // Each point holds latitude in x and longitude in y. The first, second and fourth repeat
    // coordinates from configurationReply and must change with them; the third matches no
    // configured place.
    const QPointF places[] = {{22.5462, 114.0549}, {kSchoolLat, kSchoolLon}, {22.5500, 114.0700}, {22.5525, 114.0430}};
    QVariantList all;
    const QDateTime start(QDate::currentDate(), QTime(6, 0), QTimeZone::systemTimeZone());
    for (int i = 0; i < count; ++i) {
        const int wearer = i % kWearers;
        const int step = i / kWearers;
        // A wearer stays 25 steps at each place, 25 * 32 s = 13 min 20 s, and is back at the first
        // after 100 steps. Record 130 is step 26 of wearer 0, so it lies at the school.
        const QPointF at = places[(step / 25) % 4];
        // The default 10,000 records make 2,000 steps per wearer, the last at 23:46:08. From
        // record 10,125 on, the times run into the next day.
        const QDateTime time = start.addSecs(qint64(step) * 32);
        all << QVariantMap{{"imei", imeiOf(wearer)},
                           {"time", time.toString(QStringLiteral("yyMMddHHmmss"))},
                           {"loc", QVariantMap{{"lat", at.x()}, {"lon", at.y()}}}};
    }
    return all;
}

double timeEngine(QZ_NewHomeSchoolManager *manager, const QVariantList &all, int *events)
{
    // The reset is left out of the timing. The count returned below stands for this round alone
    // only if the event lists start empty.
    for (int w = 0; w < kWearers; ++w)
        manager->resetHomeShoolManagerOf(manager->getConfigDicByWearId(wearerOf(w)));
    QElapsedTimer timer;
    timer.start();
    for (const QVariant &record : all)
        manager->trakerLocationUpdate({record});
    // The clock is read before the events are counted, so the lookups below cost the engine
    // nothing.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    *events = 0;
    for (int w = 0; w < kWearers; ++w)
        *events += int(manager->getConfigDicByWearId(wearerOf(w)).eventArray.size());
    return ms;
}

// The same judgements on copies of the configurations, with no store, notice or report.
double timeFunctions(const QZ_NewHomeSchoolManager *manager, const QVariantList &all, int *events)
{
    QList<QZ_NewHomeSchoolConfigModel> configs;
    for (int w = 0; w < kWearers; ++w) {
        // The configurations must already have been taken by the manager, since the pointer found
        // is dereferenced unchecked. They are added in wearer order, so the index in the list is
        // the wearer number.
        configs << *manager->findConfigByWearId(wearerOf(w));
        // The engine's run just before left its events in the manager's configurations. Without
        // clearing them in the copies, the two counts main compares would not match.
        configs.last().eventArray.clear();
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < all.size(); ++i) {
        const QVariantMap record = all.at(i).toMap();
        QZ_NewHomeSchoolConfigModel &config = configs[i % kWearers];
        // Records carry a two-digit year, so the century is put in front: 240613080000 becomes
        // 20240613080000.
        const QDateTime time = QZ_HomeSchoolDates::strToDate(QStringLiteral("20") + record.value("time").toString(),
                                                             QZ_HomeSchoolDates::kStamp);
        const int period = QZ_HomeSchoolDecision::periodStatus(config, time);
        const QZ_HomeSchoolDecision::PositionResult place = QZ_HomeSchoolDecision::positionStatus(config, record);
        // Not every record yields an event. One that does is added to the same configuration the
        // wearer's next record is judged against, so the records must be taken in order.
        if (const auto event = QZ_HomeSchoolDecision::statusControlTable(config, place.status, period, time, place.home))
            config.addEvent(*event);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    *events = 0;
    for (const QZ_NewHomeSchoolConfigModel &config : configs)
        *events += int(config.eventArray.size());
    return ms;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    useBenchWorld(dir);
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->setMLoginUidStr(QStringLiteral("bench"));
    QVariantList devices;
    for (int w = 0; w < kWearers; ++w)
        devices << QVariantMap{{"imei", imeiOf(w)}, {"wearID", wearerOf(w)}, {"wearName", QStringLiteral("孩子%1").arg(w)}};
    data->saveNewDeviceArray(devices);
    QZ_NewHomeSchoolManager *manager = QZ_NewHomeSchoolManager::shareManager();
    QZ_SocketLocMark::responseQueryLacationData(QString::fromUtf8(configurationReply()));
    // Without configurations in place there would be nothing to judge, so the run stops before any
    // timing.
    if (manager->serverManagerMode() || manager->managerStatus() != 1) {
        std::fprintf(stderr, "the configurations were not taken\n");
        return 1;
    }
    // An argument that is not a number reads as 0 and is raised to 5, which leaves every wearer at
    // least one record.
    const int count = argc > 1 ? std::max(kWearers, QByteArray(argv[1]).toInt()) : kDefaultRecords;
    const QVariantList all = records(count);
    std::vector<double> engineMs, functionsMs;
    int engineEvents = 0, functionEvents = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The engine goes first in each round because timeFunctions copies the configurations it
        // leaves behind. Taking turns also spreads a slow spell of the machine over both sides.
        engineMs.push_back(timeEngine(manager, all, &engineEvents));
        functionsMs.push_back(timeFunctions(manager, all, &functionEvents));
    }
    // Equal counts show that both sides reached the same number of events, and two zeros would
    // agree without proving anything. The counts are overwritten each round, so the last one is
    // checked.
    if (engineEvents != functionEvents || engineEvents == 0) {
        std::fprintf(stderr, "the engine made %d events, the functions %d\n", engineEvents, functionEvents);
        return 1;
    }
    const double engine = median(engineMs);
    const double functions = median(functionsMs);
    std::printf("%d records of %d wearers through the engine: %.1f ms (median of %d), %d events\n", count, kWearers,
                engine, kRounds, engineEvents);
    std::printf("the same records through the status and decision functions alone: %.1f ms\n", functions);
    printVerdict(engine / functions <= kGoal, "engine / status and decision functions alone <= %.0f (%.2f)", kGoal,
                 engine / functions);
    // The manager is destroyed while the application object and the temporary directory still
    // exist; both go when main returns.
    QZ_NewHomeSchoolManager::destroyShareManager();
    return 0;
}
