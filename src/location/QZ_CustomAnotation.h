#pragma once

#include <QGeoCoordinate>
#include <QImage>
#include <QString>

// A watch on the AMap vocabulary's map: where it is, which watch, its portrait and how it was
// located ("0" GPS, "1" base station, "2" WiFi, "3" WiFi corrected).
struct QZ_CustomAnotation {
    QGeoCoordinate coordinate;
    QString mDeviceID;
    QImage mMortrait;
    QString mLocTypeStr;
};
