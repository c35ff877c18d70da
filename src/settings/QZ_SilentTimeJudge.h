#pragma once

#include <QDateTime>
#include <QVariant>

// Whether a motion game may start now: no enabled silent period of the watch covers the present.
// A period is {enabled, week (seven "0"/"1", Monday first), range "HHmmHHmm"}. The part of a
// period that runs past midnight is judged by today's week character, as the watch judges it.
class QZ_SilentTimeJudge {
public:
    // True when the start is allowed.
    static bool isInSilentTime(const QVariant &periods, const QDateTime &now);
};
