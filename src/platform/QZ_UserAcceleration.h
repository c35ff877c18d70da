#pragma once

#include "QZ_MotionSource.h"

#include <QString>

#include <cmath>

// Turns an accelerometer's readings (m/s², gravity included unless the sensor removes it) into
// the user acceleration in g: where the sensor gives the total, gravity is estimated by a low-pass
// filter over the readings and taken away. Header only, for the sensors library.
class QZ_UserAcceleration {
public:
    static constexpr double kStandardGravity = 9.80665;
    // The share of the gravity estimate kept at each reading, for readings 20 ms apart (a time
    // constant of about 1 s, so a squat's push of a few tenths of a second stands out); other
    // intervals scale it.
    static constexpr double kKeptAt20Msecs = 0.98;
    // QtSensors' stand-in backend, which reports a phone lying still for ever: no sensor.
    static inline const QString kDummyIdentifier = QStringLiteral("dummy.accelerometer");

    static bool isMeasuringSensor(const QString &identifier)
    {
        return !identifier.isEmpty() && identifier != kDummyIdentifier;
    }

    // withGravity: the readings hold gravity, which is removed here.
    QZ_UserAcceleration(int intervalMsecs, bool withGravity) : mWithGravity(withGravity)
    {
        mKept = std::pow(kKeptAt20Msecs, intervalMsecs > 0 ? intervalMsecs / 20.0 : 1.0);
    }

    QZ_MotionSample sample(double x, double y, double z)
    {
        if (mWithGravity) {
            if (!mPrimed) {
                // The first reading is taken as gravity alone: a phone picked up lies roughly still.
                mGravity = {x, y, z};
                mPrimed = true;
            } else {
                mGravity.x = mKept * mGravity.x + (1 - mKept) * x;
                mGravity.y = mKept * mGravity.y + (1 - mKept) * y;
                mGravity.z = mKept * mGravity.z + (1 - mKept) * z;
            }
            x -= mGravity.x;
            y -= mGravity.y;
            z -= mGravity.z;
        }
        return {x / kStandardGravity, y / kStandardGravity, z / kStandardGravity};
    }

private:
    bool mWithGravity;
    bool mPrimed = false;
    double mKept = kKeptAt20Msecs;
    QZ_MotionSample mGravity;
};
