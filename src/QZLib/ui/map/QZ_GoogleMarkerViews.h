#pragma once

#include "QZ_CustomAnotation.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <memory>
#include <optional>

class QZ_GoogleCustomMarker;
class QZ_MapView;

// The map's markers on the Google vocabulary, drawn from the pin records given: a marker with the
// round portrait for each watch, the phone's own marker, the camera fitted to the watches, and
// where each marker stands. Which watches are shown, and when the phone is, is the caller's to
// decide.
class QZ_GoogleMarkerViews {
public:
    static constexpr double kFitPadding = 100;
    static inline const QPointF kMarkerAnchor{0.5, 0.88};

    explicit QZ_GoogleMarkerViews(QZ_MapView *map);
    ~QZ_GoogleMarkerViews();
    QZ_GoogleMarkerViews(const QZ_GoogleMarkerViews &) = delete;
    QZ_GoogleMarkerViews &operator=(const QZ_GoogleMarkerViews &) = delete;

    // A located watch's marker.
    void addGoogleMarker(const QZ_CustomAnotation &watch);
    // Every watch's marker and the phone's.
    void clear();
    // One watch at this zoom, more with all of them in view.
    void googelFitBounds(double zoom);
    // The phone's marker at the position, in place of the one before; clrSelfPostionMarker takes
    // it off.
    void showSelfPostionMarker(const QGeoCoordinate &position);
    void clrSelfPostionMarker();

    const QList<QZ_GoogleCustomMarker *> &googleMarkerArray() const { return mGoogleMarkers; }
    QZ_GoogleCustomMarker *selfPostionMarker() const { return mSelfMarker.get(); }
    // The watch's marker that is the map's marker; none for the phone's or another.
    QZ_GoogleCustomMarker *findTheCustomMarker(int marker) const;
    // Where the marker of the watch (or "iPhone") stands, in the map view's coordinates.
    std::optional<QRectF> markerFrame(const QString &deviceID) const;

protected:
    QZ_MapView *mMap;

private:
    QList<QZ_GoogleCustomMarker *> mGoogleMarkers;
    std::unique_ptr<QZ_GoogleCustomMarker> mSelfMarker;
};
