#pragma once

#include <QImage>

// The insurer's advertisement picture: the child insurance offer with its sum insured and
// benefits, drawn at the phone's scale (two pixels a point). Its texts need the font database of
// a GUI application; without one it carries only its pictures.
class DevServerInsuranceAd {
public:
    static QImage draw(int width, int height);
};
