/*
 * Builds a tour that makes the home-school engine judge the vq71 as arrived at school, whatever
 * the time of day, and shoots the toast. The first act saves the engine's periods into a state
 * shared by the lambdas, moves them around the present minute and asks for a location. A wait then
 * polls the child's status, and the last act writes the saved periods back, so it depends on the
 * first act having run.
 */
#include "QZ_HomeSchoolDemo.h"

#include "HomeShoolTimeInfo.h"
#include "QZ_Clock.h"
#include "QZ_Demo.h"
#include "QZ_NewHomeSchoolManager.h"

#include <QTime>

#include <algorithm>
#include <memory>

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
    // Characters 0 to 1 are the hours and 2 to 3 the minutes; text that is not a number counts as
    // 0.
    return wire.left(2).toInt() * 60 + wire.mid(2, 2).toInt();
}

// The wire time moved by minutes, kept within the day.
QString shifted(const QString &wire, int minutes)
{
    // An unset time, or one of another length, passes through unchanged instead of becoming a real
    // time of day.
    if (wire.size() != 4)
        return wire;
    // "0745" moved by 600 is 465 + 600 = 1065, so "1745"; moved by 1000 it is 1465, held at 1439,
    // so "2359".
    const int minute = std::clamp(wireMinutes(wire) + minutes, 0, kLastMinute);
    return QTime(minute / 60, minute % 60).toString(QStringLiteral("HHmm"));
}

QString vq71WearId()
{
    return QZ_Demo::watchOf(QStringLiteral("vq71")).value(QStringLiteral("wearID")).toString();
}

// The world's own periods, put back for the home-school pages that follow.
struct HomeSchoolTourState {
    HomeShoolTimeInfo worldPeriods;
};

// Moves the engine's periods so that school started a quarter of an hour ago, and asks the watch.
void locateInTheMorningPeriod(HomeSchoolTourState &state)
{
    QZ_NewHomeSchoolManager *manager = QZ_NewHomeSchoolManager::shareManager();
    // Held by reference, so the shifts below change the manager's own periods; the copy for the
    // restore must be taken before them.
    QZ_NewHomeSchoolConfigModel &config = manager->getConfigDicByWearId(vq71WearId());
    state.worldPeriods = config.homeSchoolTimeInfo;
    // At 14:20 (860) with a start of "0745" (465) the shift is 860 - 15 - 465 = 380, which puts
    // the start at 14:05.
    const int shift = minuteOf(QZ_Clock::now().time()) - kMorningStartedMinutes
                      - wireMinutes(state.worldPeriods.morningInSchoolTime.startTime);
    // One shift for all the periods keeps their lengths and gaps, except where a time is held at
    // the day's edge.
    for (PeriodInfo *period : {&config.homeSchoolTimeInfo.morningInSchoolTime, &config.homeSchoolTimeInfo.noonRestTime,
                               &config.homeSchoolTimeInfo.afternoonInSchoolTime, &config.homeSchoolTimeInfo.lastReachHomeTime}) {
        period->startTime = shifted(period->startTime, shift);
        period->endTime = shifted(period->endTime, shift);
    }
    manager->resetHomeShoolManagerOf(config);
    manager->socketCall_Loc(config.imei);
}
} // namespace

QZ_DemoTour QZ_HomeSchoolDemo::tour(const QZ_DemoStage &)
{
    // The steps run after this function has returned, so the state lives as long as the lambdas
    // that hold it.
    const auto state = std::make_shared<HomeSchoolTourState>();
    return QZ_DemoTour(QStringLiteral("home-school reminder"))
        .require(QStringLiteral("a vq71 bound, its arrivals judged by the app"),
                 [] { return !vq71WearId().isEmpty() && !QZ_NewHomeSchoolManager::shareManager()->serverManagerMode(); })
        .settle(kToastSettleMsecs)
        .act(QStringLiteral("school started a quarter of an hour ago, the watch asked where it is"),
             [state] { locateInTheMorningPeriod(*state); })
        .waitFor(QStringLiteral("the watch's arrival at school"),
                 [] { return QZ_NewHomeSchoolManager::shareManager()->getChildStatusByWearID(vq71WearId()) == kArrivedAtSchool; },
                 kLocateAttempts)
        .shootWithToast(QStringLiteral("230-homeschool-arrived-toast.png"))
        .act(QStringLiteral("the world's own periods again"), [state] {
            QZ_NewHomeSchoolManager::shareManager()->getConfigDicByWearId(vq71WearId()).homeSchoolTimeInfo = state->worldPeriods;
        });
}
