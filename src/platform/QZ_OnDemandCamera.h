#pragma once

#include "QZ_CameraCapture.h"

#include <memory>

// The phone's camera through the camera library (qz_camera beside qzwatch), loaded on the first
// use so that start-up never pays for QtMultimedia. Without the library there is no camera.
class QZ_OnDemandCamera : public QZ_CameraCapture {
public:
    QZ_OnDemandCamera();
    ~QZ_OnDemandCamera() override;

    bool hasCamera() const override;
    void captureStill(QObject *context, Completion completion) override;
    bool startPreview(QObject *context, FrameHandler onFrame) override;
    void stopPreview() override;

private:
    QZ_CameraCapture *camera() const;

    mutable std::unique_ptr<QZ_CameraCapture> mCamera;
};
