#pragma once

#include "QZ_MotionSource.h"

// Motion sources from the sensors library (qz_sensors: QtSensors' accelerometer), loaded with the
// first one asked for; without the library there are none.
class QZ_OnDemandMotionSources : public QZ_MotionSources {
public:
    std::unique_ptr<QZ_MotionSource> createSource() override;
};
