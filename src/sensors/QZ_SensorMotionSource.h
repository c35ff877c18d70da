#pragma once

#include "QZ_MotionSource.h"
#include "QZ_UserAcceleration.h"

#include <QAccelerometer>
#include <memory>
#include <optional>

// The phone's user acceleration from QtSensors' accelerometer: the sensor's own user mode where
// its backend has one, else gravity filtered out here. The stand-in backend that only reports a
// phone lying still counts as no sensor.
class QZ_SensorMotionSource : public QZ_MotionSource {
public:
    QZ_SensorMotionSource();
    ~QZ_SensorMotionSource() override;

    bool isDeviceMotionAvailable() const override;
    void startDeviceMotionUpdates(int intervalMsecs, Update update, Failure failed) override;
    void stopDeviceMotionUpdates() override;
    bool isDeviceMotionActive() const override;

private:
    void reading();
    void fail(const QString &error);

    std::unique_ptr<QAccelerometer> mSensor;
    std::optional<QZ_UserAcceleration> mFilter;
    Update mUpdate;
    Failure mFailed;
};
