#pragma once

#include <QString>

// What the activity page works out from a day's steps: the stride from the wearer's height, the
// distance and calories as the page writes them, and the progress against the day's target.
class QZ_ActivityFigures {
public:
    // Stride in metres for a height in centimetres; no height (0) takes the shortest stride.
    static double strideForHeight(float heightCm);
    // Metres walked, rounded to two places.
    static QString getDistanceWithSteps(qint64 steps, float heightCm);
    // Kilocalories for a distance in metres and a weight in kilograms, rounded to two places.
    static QString getKcalByDistance(float distanceMetres, float weightKg);
    // The value as a decimal number rounded to `places`, halves away from zero, in its shortest
    // form: no trailing zeros and no point for a whole number.
    static QString RoundBankers(float value, int places);
    // "250%": steps against the target in 64 bits, truncated; "0%" for a target of 0.
    static QString percentText(qint64 steps, qint64 target);
    // The ring's share, 0 to 1.
    static float ringPercent(qint64 steps, qint64 target);
};
