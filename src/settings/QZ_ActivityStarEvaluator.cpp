/*
 * Runs QZ_ActivityWeek::evaluate in a pool job that holds its own copy of the snapshot, then
 * queues the stars to this object's thread, where evaluated is emitted.
 */
#include "QZ_ActivityStarEvaluator.h"

#include <QMetaObject>

QZ_ActivityStarEvaluator::QZ_ActivityStarEvaluator(QObject *parent) : QObject(parent)
{
    // One worker: judgements run, and post their results, in the order they were scheduled.
    mPool.setMaxThreadCount(1);
    mPool.setThreadPriority(QThread::HighPriority);
}

QZ_ActivityStarEvaluator::~QZ_ActivityStarEvaluator()
{
    // Jobs use this object, so they must end before it goes; results still queued are dropped with
    // it.
    mPool.waitForDone();
}

void QZ_ActivityStarEvaluator::schedule(const QZ_ActivityWeek::Snapshot &snapshot)
{
    mPool.start(
        [this, snapshot] {
            const QZ_ActivityWeek::Stars stars = QZ_ActivityWeek::evaluate(snapshot);
            QMetaObject::invokeMethod(this, [this, stars] { emit evaluated(stars); }, Qt::QueuedConnection);
        });
}

void QZ_ActivityStarEvaluator::waitForDone()
{
    mPool.waitForDone();
}
