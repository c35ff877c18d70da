#pragma once

#include "QZ_Notifier.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The alerts of a notifier, one shown at a time and the rest waiting in arrival order. A server
// can send failure replies faster than anyone reads them, so plain alerts (no action behind their
// buttons) are bounded: past the bound the oldest waiting plain alert is dropped, and a plain
// alert identical to the one shown or to a waiting one is not added again. An alert with an
// action is never dropped or merged: its button may be the only way to clear a state (a watch's
// drop alarm stays silent until its alert is answered). An alert with a replace key takes the
// place of the waiting alert of that key, so a flood of one alarm waits as one; an urgent alert
// waits ahead of every ordinary one and is never dropped.
class QZ_AlertQueue {
public:
    static constexpr int kPlainAlertBound = 16;

    struct Alert {
        QString title;
        QString message;
        QStringList buttons;
        QZ_Notifier::ButtonHandler onButton;
        QZ_Notifier::AlertOrder order;

        bool isPlain() const { return !onButton; }
        bool sameText(const Alert &other) const;
    };

    enum class Outcome {
        Shown,   // nothing was on show: it is the current alert now
        Waiting, // behind the current one
        Merged,  // a plain alert already on show or waiting: not added again
        Replaced, // in the place of the waiting alert of its replace key
    };
    Outcome offer(Alert alert);
    // The current alert was answered or closed: the next waiting one becomes current, if any.
    std::optional<Alert> advance();

    const std::optional<Alert> &current() const { return mCurrent; }
    const QList<Alert> &waiting() const { return mWaiting; }
    int waitingPlainCount() const;
    void clear();

private:
    std::optional<Alert> mCurrent;
    QList<Alert> mWaiting;
    qint64 mDropped = 0;
};
