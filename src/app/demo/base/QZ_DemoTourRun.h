#pragma once

#include "QZ_DemoTour.h"

#include <QObject>

// One tour on its way: runs its steps in order, each after the settle time of the one before,
// on QZ_Timing's time. A step that fails ends the tour and reports it, naming the step; finished
// runs once in either case.
class QZ_DemoTourRun : public QObject {
public:
    QZ_DemoTourRun(QZ_DemoTour tour, QZ_DemoStage stage, std::function<void()> finished, QObject *parent = nullptr);
    void start();

    // For the steps.
    const QZ_DemoStage &stage() const { return mStage; }
    // The step is done: the next runs after the settle time, or at once.
    void next();
    void nextNow();
    // Ends the tour: "the <tour> tour stopped: at step <what>: <reason>".
    void fail(const QString &reason);
    // Runs then once ready() holds, polling every QZ_DemoTour::kPollMsecs; after the attempts the
    // step fails with "it never came".
    void poll(QZ_DemoTour::Condition ready, int attempts, std::function<void()> then);
    void later(int msecs, std::function<void()> then);
    void setSettleMsecs(int msecs) { mSettleMsecs = msecs; }
    // Steps to run right after the current one.
    void insert(const QList<QZ_DemoTour::Step> &steps);

private:
    void runStep();
    void end();

    QString mName;
    QList<QZ_DemoTour::Step> mSteps;
    qsizetype mCurrent = -1;
    QZ_DemoStage mStage;
    std::function<void()> mFinished;
    int mSettleMsecs = QZ_DemoTour::kSettleMsecs;
    // Each step's callbacks carry its number: one that comes after the tour moved on is ignored.
    int mStepSerial = 0;
};
