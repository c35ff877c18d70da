/*
 * Simulates a camera picture by panning and zooming over one still drawing. The constructor paints
 * the scene once, a quarter larger than a frame, and each frame is a scaled cut-out of it whose
 * place and size depend on the time alone. The same time therefore gives the same frame, and no
 * state changes between calls.
 */
#include "DevServerWatchCamera.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {
// The drawing is this much larger than a frame, so the drift never shows its edge.
constexpr double kCameraMargin = 1.25;
}

DevServerWatchCamera::DevServerWatchCamera(const QSize &frameSize)
    : mFrameSize(frameSize), mScene(drawScene(frameSize * kCameraMargin))
{
}

QImage DevServerWatchCamera::frameAt(qint64 msecs) const
{
    // The three periods of 7, 11 and 13 seconds share no factor, so the whole movement repeats
    // only after 1001 seconds.
    const double t = double(msecs) / 1000.0;
    // A zoom that breathes over seven seconds and a drift over eleven and thirteen: never a loop
    // short enough to read as one.
    const double zoom = 1.0 + 0.06 * (0.5 + 0.5 * qSin(t * 2 * M_PI / 7.0));
    // The zoom runs from 1 to 1.06, so the cut-out is between about 1.04 and 1.1 frames wide. It
    // is always shrunk a little and never magnified.
    const QSizeF seen = QSizeF(mFrameSize) * (1.1 / zoom);
    const QSizeF spare = QSizeF(mScene.size()) - seen;
    // The drift uses at most 40 percent of the slack on either side. For a frame 320 wide the
    // scene is 400; at zoom 1 the cut-out is 352, the slack 48 and the drift 9.6, so its left edge
    // stays at 14.4 or more.
    const QPointF centre(mScene.width() / 2.0 + 0.4 * spare.width() / 2.0 * qSin(t * 2 * M_PI / 11.0),
                         mScene.height() / 2.0 + 0.4 * spare.height() / 2.0 * qSin(t * 2 * M_PI / 13.0 + 1.0));
    QImage frame(mFrameSize, QImage::Format_RGB32);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(mFrameSize)), mScene,
                      QRectF(centre - QPointF(seen.width() / 2, seen.height() / 2), seen));
    return frame;
}

// Positions are fractions of the width and height, so the scene fits any size. Shapes are painted
// from back to front, and later ones hide the joins of earlier ones.
QImage DevServerWatchCamera::drawScene(const QSize &size)
{
    QImage scene(size, QImage::Format_RGB32);
    const double w = size.width();
    const double h = size.height();
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A warm wall, lighter towards the window at the upper left, and a window with daylight.
    QRadialGradient wall(QPointF(w * 0.2, h * 0.15), w * 1.1);
    wall.setColorAt(0, QColor(246, 232, 208));
    wall.setColorAt(1, QColor(168, 142, 118));
    painter.fillRect(scene.rect(), wall);
    QLinearGradient sky(0, h * 0.08, 0, h * 0.4);
    sky.setColorAt(0, QColor(196, 226, 250));
    sky.setColorAt(1, QColor(236, 246, 252));
    painter.setBrush(QColor(250, 250, 246));
    painter.drawRect(QRectF(w * 0.04, h * 0.06, w * 0.36, h * 0.36));
    painter.setBrush(sky);
    painter.drawRect(QRectF(w * 0.06, h * 0.08, w * 0.32, h * 0.32));
    painter.setBrush(QColor(250, 250, 246));
    painter.drawRect(QRectF(w * 0.215, h * 0.08, w * 0.01, h * 0.32));
    // A shelf with books at the right.
    painter.setBrush(QColor(128, 92, 64));
    painter.drawRect(QRectF(w * 0.66, h * 0.3, w * 0.34, h * 0.02));
    const QColor books[] = {QColor(200, 72, 64), QColor(64, 120, 184), QColor(232, 184, 72), QColor(96, 160, 96)};
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(books[i]);
        // Odd books start lower and are shorter by the same 0.012, so all four stand on the
        // shelf's top at 0.3.
        painter.drawRect(QRectF(w * (0.7 + 0.055 * i), h * (0.2 + 0.012 * (i % 2)), w * 0.045, h * (0.1 - 0.012 * (i % 2))));
    }
    // The child: shoulders in a school shirt, neck, face, short black hair, ears, eyes, smile.
    const QPointF face(w * 0.5, h * 0.5);
    // Taken from the width alone, so the face keeps its proportions in frames of any shape.
    const double r = w * 0.2;
    QLinearGradient shirt(0, h * 0.72, 0, h);
    shirt.setColorAt(0, QColor(58, 120, 196));
    shirt.setColorAt(1, QColor(34, 80, 140));
    painter.setBrush(shirt);
    // The ellipse reaches beyond the bottom of the picture, and only its upper curve shows as
    // shoulders.
    painter.drawEllipse(QRectF(face.x() - r * 1.9, h * 0.74, r * 3.8, h * 0.6));
    painter.setBrush(QColor(250, 250, 250));
    QPainterPath collar;
    collar.moveTo(face.x() - r * 0.55, h * 0.75);
    collar.lineTo(face.x(), h * 0.84);
    collar.lineTo(face.x() + r * 0.55, h * 0.75);
    collar.closeSubpath();
    painter.drawPath(collar);
    painter.setBrush(QColor(226, 182, 150));
    // The neck comes before the face, which covers its upper end.
    painter.drawRect(QRectF(face.x() - r * 0.35, face.y() + r * 0.7, r * 0.7, r * 0.6));
    painter.setBrush(QColor(238, 196, 164));
    // The ears sit almost on the face's edge, and the face drawn next hides their inner halves.
    painter.drawEllipse(QPointF(face.x() - r * 0.98, face.y() + r * 0.05), r * 0.16, r * 0.22);
    painter.drawEllipse(QPointF(face.x() + r * 0.98, face.y() + r * 0.05), r * 0.16, r * 0.22);
    QRadialGradient skin(face - QPointF(r * 0.35, r * 0.4), r * 1.4);
    skin.setColorAt(0, QColor(252, 222, 196));
    skin.setColorAt(1, QColor(222, 172, 140));
    painter.setBrush(skin);
    painter.drawEllipse(face, r, r * 1.12);
    painter.setBrush(QColor(34, 28, 26));
    QPainterPath hair;
    hair.moveTo(face.x() - r * 1.02, face.y() - r * 0.05);
    // The first curve runs from the left temple over the crown to the right one; the second comes
    // back lower as the fringe and closes the shape.
    hair.cubicTo(face.x() - r * 1.1, face.y() - r * 1.5, face.x() + r * 1.1, face.y() - r * 1.5, face.x() + r * 1.02,
                 face.y() - r * 0.05);
    hair.cubicTo(face.x() + r * 0.8, face.y() - r * 0.6, face.x() - r * 0.2, face.y() - r * 0.75, face.x() - r * 1.02,
                 face.y() - r * 0.05);
    painter.drawPath(hair);
    painter.setBrush(QColor(250, 250, 250));
    painter.drawEllipse(QPointF(face.x() - r * 0.38, face.y() + r * 0.05), r * 0.17, r * 0.12);
    painter.drawEllipse(QPointF(face.x() + r * 0.38, face.y() + r * 0.05), r * 0.17, r * 0.12);
    painter.setBrush(QColor(52, 36, 28));
    // Both pupils sit slightly right of the middle of their whites, so the eyes look the same way.
    painter.drawEllipse(QPointF(face.x() - r * 0.36, face.y() + r * 0.06), r * 0.09, r * 0.1);
    painter.drawEllipse(QPointF(face.x() + r * 0.4, face.y() + r * 0.06), r * 0.09, r * 0.1);
    painter.setBrush(QColor(240, 160, 150, 120));
    painter.drawEllipse(QPointF(face.x() - r * 0.58, face.y() + r * 0.42), r * 0.16, r * 0.09);
    painter.drawEllipse(QPointF(face.x() + r * 0.58, face.y() + r * 0.42), r * 0.16, r * 0.09);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(120, 60, 50), r * 0.05, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right. From 200 over
    // 140 degrees is the lower part of the ellipse, which makes a smile.
    painter.drawArc(QRectF(face.x() - r * 0.3, face.y() + r * 0.35, r * 0.6, r * 0.35), 200 * 16, 140 * 16);
    // Ends the painting before the image is handed to the caller.
    painter.end();
    return scene;
}
