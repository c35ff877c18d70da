#pragma once

#include <QImage>
#include <QSize>

// What a watch's front camera sees in a video call: the child in a lit room, drawn once, and each
// frame a slow drift and breathing zoom over it, as a hand-held watch's picture wanders. A frame
// is a scaled crop of the one drawing, cheap enough for fifteen a second.
class DevServerWatchCamera {
public:
    explicit DevServerWatchCamera(const QSize &frameSize);

    QImage frameAt(qint64 msecs) const;
    const QImage &scene() const { return mScene; }

private:
    static QImage drawScene(const QSize &size);

    QSize mFrameSize;
    QImage mScene;
};
