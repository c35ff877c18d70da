#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The continuous-location interval as five stops of minutes on a slider track.
class QZ_ContLocInterval {
public:
    static constexpr int kStopCount = 5;
    // The part of the track the mark itself takes: the stops spread over the rest.
    static constexpr double kMarkAllowance = 15;

    static QStringList stops(); // "3", "5", "10", "20", "30"
    static int minutes(int stop);
    // The stop of a work-mode record's interval in seconds (whole minutes); stop 0 (3 minutes)
    // when it is none of them or missing.
    static int stopForInterval(const QVariant &interval);
    // The stop nearest to x along a track of the width, the step being (width - 15) / 4.
    static int nearestStop(double x, double trackWidth);
    // Where a stop stands along the track.
    static double stopPosition(int stop, double trackWidth);
};
