#pragma once

#include <QGeoCoordinate>
#include <QString>

// Hears from the accompany engine that a watch connected over Bluetooth is beside the phone, at
// the phone's coordinate (degrees). Called on the main thread.
class QZ_BlueToothUpdateLocDelegate {
public:
    virtual ~QZ_BlueToothUpdateLocDelegate() = default;
    virtual void QZ_BlueTooth_UpdateLoc(const QString &imei, const QGeoCoordinate &location) = 0;
};
