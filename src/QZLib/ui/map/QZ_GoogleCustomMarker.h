#pragma once

#include <QGeoCoordinate>
#include <QImage>
#include <QString>

// A watch (or the phone) on the Google vocabulary's map: one marker whose icon is composed of the
// pin, the dot under it and the round portrait in the pin's head. googleMarker is the map view's
// marker id once the marker is on the map (0 before).
class QZ_GoogleCustomMarker {
public:
    explicit QZ_GoogleCustomMarker(const QGeoCoordinate &position) : mPosition(position) {}

    QGeoCoordinate position() const { return mPosition; }
    int markerType = 0; // 0 watch, 1 phone
    int googleMarker = 0;
    QImage mMortrait;
    QString mDeviceID;
    QString mLocTypeStr;

    // Pin over dot, with the portrait (38 × 38 with its ring) in the pin's head; without a portrait
    // the default head image of the watch.
    QImage getHandleMortrait() const;

private:
    QGeoCoordinate mPosition;
};
