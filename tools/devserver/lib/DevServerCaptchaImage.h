#pragma once

#include <QByteArray>
#include <QString>

// The picture of an image code as the account service sends it: the characters (digits) drawn in
// a small built-in pixel font on a light ground with a few noise lines, as PNG bytes. It needs no
// font of the machine, so the simulator draws it without a GUI.
class DevServerCaptchaImage {
public:
    static constexpr int kWidth = 168;
    static constexpr int kHeight = 72;

    static QByteArray png(const QString &digits);
};
