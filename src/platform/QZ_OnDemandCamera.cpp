/*
 * Forwards camera calls to a capture object that the camera library makes on first need. Every
 * method except stopPreview goes through camera(), so even asking hasCamera loads the library.
 */
#include "QZ_OnDemandCamera.h"

#include "QZ_ModuleLibrary.h"

namespace {
// The one entry point the camera library exports.
using CameraEntry = QZ_CameraCapture *(*)();
} // namespace

QZ_OnDemandCamera::QZ_OnDemandCamera() = default;
QZ_OnDemandCamera::~QZ_OnDemandCamera() = default;

// Returns the kept object, which this class owns, or nullptr when the entry was not found; in that
// case the next call tries again.
QZ_CameraCapture *QZ_OnDemandCamera::camera() const
{
    if (!mCamera) {
        const auto entry = reinterpret_cast<CameraEntry>(QZ_ModuleLibrary::resolve(
            QStringLiteral("qz_camera"), QStringLiteral(QZ_CAMERA_BUILD_PATH), "qz_createCameraCapture"));
        if (entry)
            mCamera.reset(entry());
    }
    return mCamera.get();
}

bool QZ_OnDemandCamera::hasCamera() const
{
    QZ_CameraCapture *capture = camera();
    return capture && capture->hasCamera();
}

void QZ_OnDemandCamera::captureStill(QObject *context, Completion completion)
{
    if (QZ_CameraCapture *capture = camera()) {
        capture->captureStill(context, std::move(completion));
        return;
    }
    // Without the library the completion runs at once, inside this call, with an empty first
    // argument and the error text.
    completion({}, QStringLiteral("no camera library"));
}

bool QZ_OnDemandCamera::startPreview(QObject *context, FrameHandler onFrame)
{
    QZ_CameraCapture *capture = camera();
    return capture && capture->startPreview(context, std::move(onFrame));
}

void QZ_OnDemandCamera::stopPreview()
{
    // A preview never started needs no library loaded to stop it.
    if (mCamera)
        mCamera->stopPreview();
}
