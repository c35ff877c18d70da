#include "QZ_HomeSchoolDemo.h"

#include "QZ_Clock.h"
#include "QZ_DemoSteps.h"
#include "QZ_NewHomeSchoolManager.h"

#include <QTime>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kPollMsecs = 250;
constexpr int kTries = 60; // the watch answers a locate within a few seconds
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
} // namespace

QZ_HomeSchoolDemo::QZ_HomeSchoolDemo(Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

void QZ_HomeSchoolDemo::start()
{
    const QString wearId = QZ_Demo::watchOf(QStringLiteral("vq71")).value(QStringLiteral("wearID")).toString();
    QZ_NewHomeSchoolManager *manager = QZ_NewHomeSchoolManager::shareManager();
    if (wearId.isEmpty() || manager->serverManagerMode()) {
        mDone();
        return;
    }
    QZ_NewHomeSchoolConfigModel &config = manager->getConfigDicByWearId(wearId);
    mWearId = wearId;
    mWorldPeriods = config.homeSchoolTimeInfo;
    const int shift = minuteOf(QZ_Clock::now().time()) - kMorningStartedMinutes - wireMinutes(mWorldPeriods.morningInSchoolTime.startTime);
    for (PeriodInfo *period : {&config.homeSchoolTimeInfo.morningInSchoolTime, &config.homeSchoolTimeInfo.noonRestTime,
                               &config.homeSchoolTimeInfo.afternoonInSchoolTime, &config.homeSchoolTimeInfo.lastReachHomeTime}) {
        period->startTime = shifted(period->startTime, shift);
        period->endTime = shifted(period->endTime, shift);
    }
    manager->resetHomeShoolManagerOf(config);
    manager->socketCall_Loc(config.imei);
    waitForArrival(kTries);
}

void QZ_HomeSchoolDemo::waitForArrival(int triesLeft)
{
    const QString wearId = QZ_Demo::watchOf(QStringLiteral("vq71")).value(QStringLiteral("wearID")).toString();
    if (QZ_NewHomeSchoolManager::shareManager()->getChildStatusByWearID(wearId) == kArrivedAtSchool) {
        QTimer::singleShot(kToastSettleMsecs, this, [this] {
            mScreenshot(QStringLiteral("230-homeschool-arrived-toast.png"));
            finish();
        });
        return;
    }
    if (triesLeft <= 0) {
        qWarning("home-school demo: no arrival at school was reported");
        finish();
        return;
    }
    QTimer::singleShot(kPollMsecs, this, [this, triesLeft] { waitForArrival(triesLeft - 1); });
}

void QZ_HomeSchoolDemo::finish()
{
    // The world's own periods again, for the home-school pages that follow.
    QZ_NewHomeSchoolManager::shareManager()->getConfigDicByWearId(mWearId).homeSchoolTimeInfo = mWorldPeriods;
    mDone();
}
