#include "QZ_HomeSchoolDemo.h"

#include "QZ_DemoSteps.h"
#include "QZ_NewHomeSchoolManager.h"

#include <QTimer>

namespace {
constexpr int kPollMsecs = 250;
constexpr int kTries = 60; // the watch answers a locate within a few seconds
constexpr int kToastSettleMsecs = 400;
constexpr int kArrivedAtSchool = 4;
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
            mDone();
        });
        return;
    }
    if (triesLeft <= 0) {
        qWarning("home-school demo: no arrival at school was reported");
        mDone();
        return;
    }
    QTimer::singleShot(kPollMsecs, this, [this, triesLeft] { waitForArrival(triesLeft - 1); });
}
