#include "QZ_HomeSchoolDemo.h"

#include "HomeShoolTimeInfo.h"
#include "QZ_Clock.h"
#include "QZ_Demo.h"
#include "QZ_NewHomeSchoolManager.h"
#include "QZ_SocketKeys.h"

#include <QTime>

#include <algorithm>
#include <memory>
#include <optional>

namespace {
constexpr int kLocateAttempts = 60; // the watch answers a locate within a few seconds
constexpr int kToastSettleMsecs = 400;
constexpr int kArrivedAtSchool = 4;
constexpr int kMorningStartedMinutes = 15;
constexpr int kLastMinute = 23 * 60 + 59;

int minuteOf(const QTime &time)
{
    return time.hour() * 60 + time.minute();
}

// "0745" → 465.
int wireMinutes(const QString &wire)
{
    return wire.left(2).toInt() * 60 + wire.mid(2, 2).toInt();
}

// The wire time moved by minutes, kept within the day.
QString shifted(const QString &wire, int minutes)
{
    if (wire.size() != 4)
        return wire;
    const int minute = std::clamp(wireMinutes(wire) + minutes, 0, kLastMinute);
    return QTime(minute / 60, minute % 60).toString(QStringLiteral("HHmm"));
}

QString vq71WearId()
{
    return QZ_Demo::watchOf(QStringLiteral("vq71")).value(QZ_SocketKeys::kWearID).toString();
}

// The kindergartner's watch: her reminder is off in the world, so her arrival today is the one the
// tour stages, and the schoolboy's morning keeps its one arrival.
QString p3708WearId()
{
    return QZ_Demo::watchOf(QStringLiteral("p3708")).value(QZ_SocketKeys::kWearID).toString();
}

// Her reminder as the world has it, put back when the tour is over.
struct HomeSchoolTourState {
    std::optional<QZ_NewHomeSchoolConfigModel> worldConfig;
};

// Switches her reminder on with the schoolboy's periods moved so that school started a quarter of
// an hour ago, on every day of the week, and asks her watch where it is.
void locateInTheMorningPeriod(HomeSchoolTourState &state)
{
    QZ_NewHomeSchoolManager *manager = QZ_NewHomeSchoolManager::shareManager();
    QZ_NewHomeSchoolConfigModel &config = manager->getConfigDicByWearId(p3708WearId());
    state.worldConfig = config;
    HomeShoolTimeInfo periods = manager->getConfigDicByWearId(vq71WearId()).homeSchoolTimeInfo;
    const int shift = minuteOf(QZ_Clock::now().time()) - kMorningStartedMinutes - wireMinutes(periods.morningInSchoolTime.startTime);
    for (PeriodInfo *period :
         {&periods.morningInSchoolTime, &periods.noonRestTime, &periods.afternoonInSchoolTime, &periods.lastReachHomeTime}) {
        period->startTime = shifted(period->startTime, shift);
        period->endTime = shifted(period->endTime, shift);
    }
    config.homeSchoolTimeInfo = periods;
    config.onOroff = true;
    config.weekType = QStringLiteral("1111111");
    manager->resetHomeShoolManagerOf(config);
    manager->socketCall_Loc(QZ_Demo::watchOf(QStringLiteral("p3708")).value(QZ_SocketKeys::kImei).toString());
}
} // namespace

QZ_DemoTour QZ_HomeSchoolDemo::tour(const QZ_DemoStage &)
{
    const auto state = std::make_shared<HomeSchoolTourState>();
    return QZ_DemoTour(QStringLiteral("home-school reminder"))
        .require(QStringLiteral("a vq71 and a p3708 bound, arrivals judged by the app"),
                 [] {
                     return !vq71WearId().isEmpty() && !p3708WearId().isEmpty()
                            && !QZ_NewHomeSchoolManager::shareManager()->serverManagerMode();
                 })
        .settle(kToastSettleMsecs)
        .act(QStringLiteral("the p3708's school started a quarter of an hour ago, her watch asked where it is"),
             [state] { locateInTheMorningPeriod(*state); })
        .waitFor(QStringLiteral("the p3708's arrival at school"),
                 [] { return QZ_NewHomeSchoolManager::shareManager()->getChildStatusByWearID(p3708WearId()) == kArrivedAtSchool; },
                 kLocateAttempts)
        .shootWithToast(QStringLiteral("230-homeschool-arrived-toast.png"))
        .act(QStringLiteral("the p3708's reminder as the world has it again"), [state] {
            QZ_NewHomeSchoolManager *manager = QZ_NewHomeSchoolManager::shareManager();
            if (state->worldConfig) {
                manager->getConfigDicByWearId(p3708WearId()) = *state->worldConfig;
                manager->saveConfigToLocal();
            }
        });
}
