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
// drop alarm stays silent until its alert is answered).
class QZ_AlertQueue {
public:
    static constexpr int kPlainAlertBound = 16;

    struct Alert {
        QString title;
        QString message;
        QStringList buttons;
        QZ_Notifier::ButtonHandler onButton;

        bool isPlain() const { return !onButton; }
        bool sameText(const Alert &other) const;
    };

    enum class Outcome {
        Shown,   // nothing was on show: it is the current alert now
        Waiting, // behind the current one
        Merged,  // a plain alert already on show or waiting: not added again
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
