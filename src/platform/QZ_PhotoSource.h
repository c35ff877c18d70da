#pragma once

#include "QZ_PortSlot.h"

class QZ_CameraCapture;

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

// Where the user takes a picture from: the photo album or the camera. Screens ask through this
// layer (after the permission checks) and get one answer later: an image, a refusal with its
// reason, or neither when the user cancelled. The application installs the desktop layer (a file
// dialog over the pictures folder, the camera on QtMultimedia); tests install a fixture double.
class QZ_PhotoSource : public QZ_PortSlot<QZ_PhotoSource> {
public:
    enum class Origin { Album, Camera };
    struct Answer {
        QImage image;    // null unless a picture was taken
        QString refusal; // why no picture came (no camera, unreadable file); empty when cancelled
        bool hasImage() const { return !image.isNull(); }
    };
    using Completion = std::function<void(const Answer &answer)>;

    // Pictures larger than kMaxSide in either direction are scaled down as they are read; files
    // whose header announces more than the decoded bounds, or that are larger than kMaxFileBytes,
    // are refused undecoded.
    static constexpr int kMaxSide = 2048;
    static constexpr int kMaxDecodedSide = 16384;
    static constexpr qint64 kMaxDecodedPixels = 48'000'000;
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    virtual ~QZ_PhotoSource() = default;

    virtual bool isAvailable(Origin origin) const = 0;
    // Asks the user for one picture. The completion runs once on the main thread, unless context
    // is destroyed first.
    virtual void pickImage(Origin origin, QObject *context, Completion completion) = 0;
    // The camera behind the Camera origin, for a screen that reads its live frames; nullptr when
    // there is none.
    virtual QZ_CameraCapture *liveCamera() = 0;

    // A picture file read with the limits above: scaled to fit kMaxSide, or an Answer with the
    // refusal when it cannot be read.
    static Answer readImageFile(const QString &path);
};
