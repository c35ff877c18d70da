#pragma once

#include "QZ_MapView.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QZ_CustomAnotationView;

// The map half of the fence screen, on the one map view in either vocabulary: the watch as a pin
// without its function ring, the fence's outline in the style of the map service, the view fitted
// to fence and watch, and view points turned into coordinates for the drawn outline and the tap
// test. Fences are records {"areaID", "name", "wearID", "cors": [[lat, lon], ...], "enabled"}.
class QZ_FenceMap : public QObject {
    Q_OBJECT
public:
    static constexpr double kSpan = 0.015;
    static constexpr double kGoogleZoom = 15;
    static constexpr double kFitPadding = 24;
    static constexpr double kAMapOutlineWidth = 4;
    static constexpr double kGoogleOutlineWidth = 3;
    static inline const QColor kAMapFill{250, 250, 250, 128};
    static inline const QPointF kPinAnchor{0.5, 0.88};

    // The map of the configured map type, its first view on the watch's latest location.
    QZ_FenceMap(QZ_MapView *map, const QString &imei, QObject *parent = nullptr);
    ~QZ_FenceMap() override;

    QZ_MapView *mapView() const { return mMap; }
    bool isGoogle() const;

    // Places or moves the pin; the first placement (while the view is not fitted) centres on it.
    void showWatch(const QGeoCoordinate &position, const QString &imei, const QImage &portrait);
    // The outline of the fence (none for an empty record or one without points).
    void showFence(const QVariantMap &fence);
    // Fits the view to the fence and the watch (fence alone when the watch has no valid position;
    // points at 0, 0 stay out), kFitPadding points clear of the view's edges and of the covered
    // bottom. False for a fence without points.
    bool fitRegion(const QVariantMap &fence, const QGeoCoordinate &watch);
    // The height at the bottom of the map that the screen covers with its bar.
    void setCoveredBottom(double points) { mCoveredBottom = points; }
    bool isRegioned() const { return mRegioned; }
    void setRegioned(bool regioned) { mRegioned = regioned; }

    // [[lat, lon], ...] of the points of the map view, in order.
    QVariantList coordinatesOfPoints(const QList<QPointF> &points) const;
    // The map-view point lies inside the fence's outline.
    bool isInsideFence(const QPointF &point, const QVariantMap &fence) const;

    // The watch's pin among the map's markers; 0 while there is none.
    int pinMarker() const;

private:
    static QList<QGeoCoordinate> coordinatesOfCors(const QVariantList &cors);
    void later(std::function<void()> step);

    QPointer<QZ_MapView> mMap;
    std::unique_ptr<QZ_CustomAnotationView> mAMapPin;
    int mGooglePin = 0;
    int mOutline = 0;
    bool mRegioned = false;
    double mCoveredBottom = 0;
};
