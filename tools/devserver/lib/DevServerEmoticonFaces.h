#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

// The emoticons of the simulator's pack, drawn as round faces: one expression per name.
class DevServerEmoticonFaces {
public:
    static QStringList names();
    // The face of a name of names(), side pixels square on a transparent ground.
    static QImage draw(const QString &name, int side = 96);
    // The colour a face is mostly of (its skin), for the watch's one-pixel picture.
    static QColor colourOf(const QString &name);
};
