#pragma once

#include <QDate>
#include <QString>

// The steps a simulated watch counted on a past day: the same for the same watch and day on every
// run, and over any month some days reach the target while most stay below it.
class DevServerStepHistory {
public:
    static int stepsOn(const QString &imei, const QDate &day, int target);
};
