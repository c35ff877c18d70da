#include "QZ_MultimediaCamera.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

bool QZ_MultimediaCamera::hasCamera() const
{
    return !QMediaDevices::videoInputs().isEmpty();
}

void QZ_MultimediaCamera::captureStill(QObject *context, Completion completion)
{
    if (!hasCamera()) {
        completion({}, QStringLiteral("no camera"));
        return;
    }
    // The session lives under the asker: a screen that goes away takes the camera with it.
    auto *session = new QMediaCaptureSession(context);
    auto *camera = new QCamera(session);
    auto *capture = new QImageCapture(session);
    session->setCamera(camera);
    session->setImageCapture(capture);
    auto answered = std::make_shared<bool>(false);
    auto finish = [session, camera, completion, answered](const QImage &image, const QString &refusal) {
        // A failing camera may report more than once; the asker hears only the first.
        if (*answered)
            return;
        *answered = true;
        camera->stop();
        session->deleteLater();
        completion(image, refusal);
    };
    QObject::connect(capture, &QImageCapture::readyForCaptureChanged, session, [capture](bool ready) {
        if (ready)
            capture->capture();
    });
    QObject::connect(capture, &QImageCapture::imageCaptured, session,
                     [finish](int, const QImage &image) { finish(image, {}); });
    QObject::connect(capture, &QImageCapture::errorOccurred, session,
                     [finish](int, QImageCapture::Error, const QString &error) { finish({}, error); });
    QObject::connect(camera, &QCamera::errorOccurred, session,
                     [finish](QCamera::Error, const QString &error) { finish({}, error); });
    camera->start();
}

bool QZ_MultimediaCamera::startPreview(QObject *context, FrameHandler onFrame)
{
    stopPreview();
    if (!hasCamera())
        return false;
    // Under the asker, as a still's session: a screen that goes away takes the camera with it.
    auto *session = new QMediaCaptureSession(context);
    auto *camera = new QCamera(session);
    auto *sink = new QVideoSink(session);
    session->setCamera(camera);
    session->setVideoSink(sink);
    QObject::connect(sink, &QVideoSink::videoFrameChanged, session, [onFrame](const QVideoFrame &frame) {
        const QImage image = frame.toImage();
        if (!image.isNull())
            onFrame(image);
    });
    camera->start();
    mPreview = session;
    return true;
}

void QZ_MultimediaCamera::stopPreview()
{
    if (!mPreview)
        return;
    mPreview->camera()->stop();
    mPreview->deleteLater();
    mPreview = nullptr;
}

// The entry the application looks up when it takes its first picture.
extern "C" Q_DECL_EXPORT QZ_CameraCapture *qz_createCameraCapture()
{
    return new QZ_MultimediaCamera;
}
