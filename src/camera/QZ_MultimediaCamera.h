#pragma once

#include "QZ_CameraCapture.h"

// The default camera of the system (QCamera in a QMediaCaptureSession with a QImageCapture):
// started for one still and stopped again.
class QZ_MultimediaCamera : public QZ_CameraCapture {
public:
    bool hasCamera() const override;
    void captureStill(QObject *context, Completion completion) override;
};
