#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

// The phone's camera: a still picture, or a live preview of frames. The camera library
// (qz_camera, on QtMultimedia) implements it; the platform loads that library on the first use
// (QZ_OnDemandCamera).
class QZ_CameraCapture {
public:
    // image is null when none came; refusal then says why.
    using Completion = std::function<void(const QImage &image, const QString &refusal)>;
    virtual ~QZ_CameraCapture() = default;
    virtual bool hasCamera() const = 0;
    // Starts the camera, takes one picture and stops it. The completion runs once on the main
    // thread, unless context is destroyed first.
    virtual void captureStill(QObject *context, Completion completion) = 0;

    using FrameHandler = std::function<void(const QImage &frame)>;
    // Starts the live preview: each frame goes to onFrame on the main thread until stopPreview(),
    // or until context is destroyed. False when there is no camera.
    virtual bool startPreview(QObject *context, FrameHandler onFrame) = 0;
    virtual void stopPreview() = 0;
};
