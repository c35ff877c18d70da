#pragma once

#include "QZ_OnDemandCamera.h"
#include "QZ_PhotoSource.h"

// The photo layer of the desktop: the album is a file dialog over the user's pictures folder,
// the camera the system's default camera (loaded on first use).
class QZ_DesktopPhotoSource : public QZ_PhotoSource {
public:
    bool isAvailable(Origin origin) const override;
    void pickImage(Origin origin, QObject *context, Completion completion) override;
    QZ_CameraCapture *liveCamera() override { return &mCamera; }

private:
    void pickFromAlbum(QObject *context, Completion completion);

    QZ_OnDemandCamera mCamera;
};
