#pragma once

#include <QGeoCoordinate>
#include <QImage>
#include <QString>

// A watch's pin as the map draws it: which watch (its imei), where, how far its fix may be off
// (metres, 0 when unknown), how it was located ("0" GPS, "1" base station, "2" WiFi, "3" WiFi
// corrected) and its portrait. A watch without a position has an invalid coordinate: it can be the
// one shown, but it gets no pin.
struct QZ_CustomAnotation {
    QGeoCoordinate coordinate;
    QString mDeviceID;
    QImage mMortrait;
    QString mLocTypeStr;
    double accuracy = 0;

    bool isLocated() const { return coordinate.isValid(); }
};
