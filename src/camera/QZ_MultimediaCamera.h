#pragma once

#include "QZ_CameraCapture.h"

#include <QPointer>

class QMediaCaptureSession;

// The default camera of the system (QCamera in a QMediaCaptureSession with a QImageCapture):
// started for one still and stopped again, or running a live preview into a video sink.
class QZ_MultimediaCamera : public QZ_CameraCapture {
public:
    bool hasCamera() const override;
    void captureStill(QObject *context, Completion completion) override;
    bool startPreview(QObject *context, FrameHandler onFrame) override;
    void stopPreview() override;

private:
    QPointer<QMediaCaptureSession> mPreview;
};
