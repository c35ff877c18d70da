#pragma once

#include "QZ_MapGeometry.h"
#include "QZ_MapPinDelegate.h"

class QZ_CustomMapView;
class QZ_MapView;

// What the map facade reports to its client (the live location screen): its pins' selections and
// callouts, and the map's own moves. Every callback is optional: the defaults do nothing.
class QZ_CustomMapViewDelegate : public QZ_MapPinDelegate {
public:
    virtual void mMapViewUpdateRegion(QZ_CustomMapView *map, const QZ_CoordinateRegion &region)
    {
        Q_UNUSED(map) Q_UNUSED(region)
    }
    virtual void mMapViewDidUpdateUserLocation(QZ_CustomMapView *map, const QGeoCoordinate &location)
    {
        Q_UNUSED(map) Q_UNUSED(location)
    }
    virtual void googleMapViewDidUpdateUserLocation(QZ_CustomMapView *map, const QGeoCoordinate &location)
    {
        Q_UNUSED(map) Q_UNUSED(location)
    }
    virtual void googleMapViewDidUpdateCamera(QZ_CustomMapView *map, const QZ_CameraPosition &camera)
    {
        Q_UNUSED(map) Q_UNUSED(camera)
    }
    // Answers true when the delegate takes the camera work of a marker tap on itself.
    virtual bool googleMapViewDidTapMarker(QZ_MapView *map, int marker)
    {
        Q_UNUSED(map) Q_UNUSED(marker)
        return false;
    }
};
