#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVariantMap>

// A watch's portrait as the screens show it: the wearer's photo, or, when none was set, the
// default head of the watch's model (a picture drawn round already).
class QZ_WatchPortrait {
public:
    // The photo in a circle of the side, at the screen's pixel ratio; null when there is none.
    static QPixmap roundPhoto(const QVariantMap &device, int side, qreal ratio);
    // The picture name of the watch's default head.
    static QString defaultHeadName(const QVariantMap &device);
    // The photo as stored, or else the default head, for screens that shape it their own way.
    static QImage photoOrDefault(const QVariantMap &device);
    // The round photo, or else the default head scaled to the side.
    static QPixmap of(const QVariantMap &device, int side, qreal ratio);
};
