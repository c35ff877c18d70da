/*
 * Performs a tour's steps one at a time: runStep() starts a step, the step calls next() or
 * nextNow(), and their timer leads back to runStep(). Both runStep() and end() raise mStepSerial,
 * so a timer set before finds another number and does nothing. An empty mFinished marks the run as
 * over, which is why a run needs a callable one to start at all.
 */
#include "QZ_DemoTourRun.h"

#include "QZ_DemoReport.h"
#include "QZ_Demo.h"
#include "QZ_Timing.h"

#include <utility>

QZ_DemoTourRun::QZ_DemoTourRun(QZ_DemoTour tour, QZ_DemoStage stage, std::function<void()> finished, QObject *parent)
    : QObject(parent), mName(tour.name()), mSteps(tour.steps()), mStage(std::move(stage)), mFinished(std::move(finished))
{
}

void QZ_DemoTourRun::start()
{
    runStep();
}

void QZ_DemoTourRun::runStep()
{
    if (!mFinished)
        return;
    ++mCurrent;
    ++mStepSerial;
    if (mCurrent >= mSteps.size()) {
        end();
        return;
    }
    // The living world's alarms (a low battery, a fence left) would cover what the step looks for.
    const QZ_DemoTour::Step step = mSteps.at(mCurrent);
    if (!step.keepsWorldAlerts)
        QZ_Demo::answerWorldAlerts(mStage.window);
    // Works on a copy of the step, because insert() may change mSteps while it is being performed.
    step.perform(*this);
}

void QZ_DemoTourRun::next()
{
    later(mSettleMsecs, [this] { runStep(); });
}

void QZ_DemoTourRun::nextNow()
{
    const int serial = mStepSerial;
    // Never inside the step's own call: a long tour would otherwise nest its steps on the stack.
    QZ_Timing::singleShot(0, this, [this, serial] {
        if (serial == mStepSerial)
            runStep();
    });
}

void QZ_DemoTourRun::later(int msecs, std::function<void()> then)
{
    const int serial = mStepSerial;
    QZ_Timing::singleShot(msecs, this, [this, serial, then = std::move(then)] {
        if (serial == mStepSerial && mFinished)
            then();
    });
}

void QZ_DemoTourRun::poll(QZ_DemoTour::Condition ready, int attempts, std::function<void()> then)
{
    if (!mFinished)
        return;
    if (ready()) {
        then();
        return;
    }
    // With 2 attempts, ready() is asked at 0, 250 and 500 ms before the step fails.
    if (attempts <= 0) {
        fail(QStringLiteral("it never came"));
        return;
    }
    later(QZ_DemoTour::kPollMsecs, [this, ready = std::move(ready), attempts, then = std::move(then)] {
        poll(ready, attempts - 1, then);
    });
}

void QZ_DemoTourRun::insert(const QList<QZ_DemoTour::Step> &steps)
{
    // Keeps the given order: with mCurrent at 3, two steps land at 4 and 5.
    for (qsizetype i = 0; i < steps.size(); ++i)
        mSteps.insert(mCurrent + 1 + i, steps.at(i));
}

void QZ_DemoTourRun::fail(const QString &reason)
{
    if (!mFinished)
        return;
    const QString what = mCurrent >= 0 && mCurrent < mSteps.size() ? mSteps.at(mCurrent).what : QString();
    QZ_DemoReport::tourStopped(mName, QStringLiteral("at step %1: %2").arg(what, reason));
    end();
}

void QZ_DemoTourRun::end()
{
    ++mStepSerial;
    // mFinished is emptied before the call, so a fail() made from inside the callback finds the
    // run over.
    if (mFinished)
        std::exchange(mFinished, nullptr)();
}
