// Scan reports: the accompany engine's handler of one advertisement
// (QZ_BlueToothEngine::centralDidDiscover) against a bare QHash<QString, ...>::find over the same
// names. 100,000 reports, 95 % of them from peripherals that are not watches (other names, none),
// the rest from the five registered watches. Prints both rates, the ratio bare time / handler time
// (higher is better; goal at least 0.5) of the medians of alternating rounds, and the heap
// allocations the handler made for the unknown names (goal: none).
#include "BenchVerdict.h"
#include "QZ_BlueToothEngine.h"
#include "QZ_WatchBluetoothName.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
constexpr double kGoal = 0.5; // bare QHash find time / handler time, higher is better
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

constexpr int kReports = 100'000;
constexpr int kRounds = 9;
constexpr int kWatches = 5;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Handle>
double secondsFor(const std::vector<QZ_BleAdvertisement> &reports, Handle &&handle)
{
    QElapsedTimer timer;
    timer.start();
    for (const QZ_BleAdvertisement &report : reports)
        handle(report);
    return timer.nsecsElapsed() / 1e9;
}
} // namespace

void *operator new(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void *memory) noexcept { std::free(memory); }
void operator delete(void *memory, std::size_t) noexcept { std::free(memory); }

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QZ_BlueToothEngine *engine = QZ_BlueToothEngine::shareQZBlueTooth();
    QStringList watchNames;
    for (int i = 0; i < kWatches; ++i) {
        const QString imei = QStringLiteral("8600000000001%1").arg(i, 2, 10, QLatin1Char('0'));
        engine->updateDeviceWithInfo({{"imei", imei}, {"wearName", QStringLiteral("watch %1").arg(i)}});
        watchNames << QZ_WatchBluetoothName::md5Tosubstring(imei);
    }

    // The names a phone hears in a street: watches of other families, bands, phones, and nameless
    // beacons.
    QRandomGenerator rng(20261215);
    QStringList strangers{QString(), QStringLiteral("Mi Smart Band 6"), QStringLiteral("[TV] Samsung 7 Series"),
                          QStringLiteral("JBL Flip 5"), QStringLiteral("LE-Bose QC35")};
    for (int i = 0; i < 200; ++i)
        strangers << QString::number(rng.generate() & 0xFFFFFF, 16).toUpper().rightJustified(6, QLatin1Char('0'));
    std::vector<QZ_BleAdvertisement> reports;
    std::vector<QZ_BleAdvertisement> unknownOnly;
    for (int i = 0; i < kReports; ++i) {
        const bool watch = rng.bounded(100) < 5;
        const QString name = watch ? watchNames.at(int(rng.bounded(kWatches))) : strangers.at(int(rng.bounded(int(strangers.size()))));
        QZ_BleAdvertisement report{QZ_BlePeripheral(1 + rng.bounded(400)), name,
                                   QStringLiteral("C4:7F:51:00:%1").arg(i % 400, 4, 16, QLatin1Char('0')),
                                   -40 - int(rng.bounded(60)), 0};
        reports.push_back(report);
        if (!watch)
            unknownOnly.push_back(report);
    }

    QHash<QString, int> bare;
    for (const QString &name : watchNames)
        bare.insert(name, 0);
    long found = 0;
    std::vector<double> handlerTimes, bareTimes;
    for (int round = 0; round < kRounds; ++round) {
        handlerTimes.push_back(secondsFor(reports, [engine](const QZ_BleAdvertisement &r) { engine->centralDidDiscover(r); }));
        bareTimes.push_back(secondsFor(reports, [&bare, &found](const QZ_BleAdvertisement &r) {
            found += bare.constFind(r.name) != bare.constEnd() ? 1 : 0;
        }));
    }

    gAllocations = 0;
    gCounting = true;
    for (const QZ_BleAdvertisement &report : unknownOnly)
        engine->centralDidDiscover(report);
    gCounting = false;
    const long allocations = gAllocations;

    const double handler = median(handlerTimes);
    const double plain = median(bareTimes);
    const double ratio = plain / handler;
    std::printf("ble_scan_reports: %d reports (%.0f%% unknown), median of %d rounds\n", kReports,
                100.0 * double(unknownOnly.size()) / double(reports.size()), kRounds);
    std::printf("  engine handler %12.0f reports/s\n  bare QHash find %12.0f reports/s   [%ld]\n", kReports / handler,
                kReports / plain, found % 10);
    std::printf("  ratio bare time / handler time %.2f\n", ratio);
    std::printf("  heap allocations for %zu unknown names: %ld\n", unknownOnly.size(), allocations);
    printVerdict(ratio >= kGoal && allocations == 0, "bare / handler >= %.1f (%.2f) and no allocation for an unknown name (%ld)",
                 kGoal, ratio, allocations);
    QZ_BlueToothEngine::destroyShareQZBlueTooth();
    return 0;
}
