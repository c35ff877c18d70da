#pragma once

#include "QZ_ActivityWeek.h"

#include <QObject>
#include <QThreadPool>

// Judges the week stars on a worker thread, one snapshot at a time, and hands each result back on
// the thread that owns this object in the order the snapshots were scheduled.
class QZ_ActivityStarEvaluator : public QObject {
    Q_OBJECT
public:
    explicit QZ_ActivityStarEvaluator(QObject *parent = nullptr);
    ~QZ_ActivityStarEvaluator() override;

    void schedule(const QZ_ActivityWeek::Snapshot &snapshot);
    // Blocks until every scheduled judgement has run; their results are posted, not yet delivered.
    void waitForDone();

signals:
    void evaluated(const QZ_ActivityWeek::Stars &stars);

private:
    QThreadPool mPool;
};
