#pragma once

#include "QZ_CircleSprites.h"
#include "QZ_MapGeometry.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <optional>

class QZ_MapTileLayer;

// Size: one widget because overlays, markers, pinned widgets, the phone's dot and the scale bar are drawn in
// its one paint pass and hit against the one camera; each kind is a handful of short methods.
// The map both map vocabularies run on: a Web Mercator plane of raster tiles (per map type) with
// pan and zoom by mouse, wheel and touch; circles, polylines, polygons and image markers drawn on
// it; child widgets pinned to coordinates; the phone's position as a dot; conversion between
// screen points and coordinates; and its view as a region (AMap) or a camera (Google).
// Markers are the map's own items, pins included: drawn in its one paint pass in their order,
// raised ones above all others, and hit where their picture is not transparent, topmost first.
// Pinned child widgets (an opened function ring) stand above every marker.
class QZ_MapView : public QWidget {
    Q_OBJECT
public:
    enum class OverlayKind { Circle, Polyline, Polygon };
    struct Overlay {
        int id = 0;
        OverlayKind kind = OverlayKind::Circle;
        QList<QGeoCoordinate> points; // a circle's centre, or the line's or polygon's vertices
        double radiusMetres = 0;
        QColor fill;
        QColor stroke;
        double strokeWidth = 0;
    };
    struct Marker {
        int id = 0;
        QGeoCoordinate position;
        QImage icon;
        QPointF groundAnchor{0.5, 1.0}; // fraction of the icon standing on the position
        bool raised = false;            // drawn and hit above every marker not raised
    };

    explicit QZ_MapView(int mapType, QWidget *parent = nullptr);
    ~QZ_MapView() override;

    int mapType() const { return mMapType; }
    // Fills a screen of this size down to its foot; a Google map leaves the height of a
    // navigation bar free below it.
    void resizeToScreenFoot(int width, int screenHeight);

    QZ_CameraPosition camera() const { return {mCenter, mZoom}; }
    void setCamera(const QZ_CameraPosition &camera);
    QZ_CoordinateRegion region() const;
    // The region is fitted whole into the view: the span may come out larger on one axis.
    void setRegion(const QZ_CoordinateRegion &region);
    void setCenter(const QGeoCoordinate &center);
    // The camera that shows every coordinate with the padding (points) on each side.
    QZ_CameraPosition cameraForBounds(const QList<QGeoCoordinate> &coordinates, double padding) const;
    // The same with padding of its own on each side (a side the screen covers with a bar, say).
    QZ_CameraPosition cameraForBounds(const QList<QGeoCoordinate> &coordinates, const QMarginsF &padding) const;

    QPointF pointForCoordinate(const QGeoCoordinate &coordinate) const;
    QGeoCoordinate coordinateForPoint(const QPointF &point) const;

    int addCircle(const QGeoCoordinate &center, double radiusMetres, const QColor &fill, const QColor &stroke = {},
                  double strokeWidth = 1);
    int addPolyline(const QList<QGeoCoordinate> &points, const QColor &stroke, double width);
    int addPolygon(const QList<QGeoCoordinate> &points, const QColor &fill, const QColor &stroke, double strokeWidth = 1);
    void removeOverlay(int id);
    void removeAllOverlays();
    const QList<Overlay> &overlays() const { return mOverlays; }

    int addMarker(const QGeoCoordinate &position, const QImage &icon, const QPointF &groundAnchor);
    void setMarkerPosition(int id, const QGeoCoordinate &position);
    void setMarkerIcon(int id, const QImage &icon, const QPointF &groundAnchor);
    void setMarkerRaised(int id, bool raised);
    // Where the marker's icon stands in the view; empty for an unknown id.
    QRectF markerRect(int id) const;
    // The topmost marker whose picture covers the point; 0 for none.
    int markerAt(const QPointF &point) const;
    void removeMarker(int id);
    void removeMarkers(const QList<int> &ids);
    const QList<Marker> &markers() const { return mMarkers; }

    // A child widget kept with its `anchor` (a point of the widget) on the coordinate.
    void addAnnotationWidget(QWidget *widget, const QGeoCoordinate &coordinate, const QPointF &anchor);
    void setAnnotationCoordinate(QWidget *widget, const QGeoCoordinate &coordinate);
    void removeAnnotationWidget(QWidget *widget);
    QList<QWidget *> annotationWidgets() const;

    // The phone's position from the installed QZ_PhonePosition: drawn as a dot when shown.
    void setShowsUserLocation(bool shows);
    bool showsUserLocation() const { return mShowsUser; }
    QGeoCoordinate userLocation() const { return mUserLocation; }
    // Keeps the phone's position in the middle while it moves, until the user drags the map.
    void setFollowsUserLocation(bool follows) { mFollowsUser = follows; }
    bool followsUserLocation() const { return mFollowsUser; }
    void setDrawsUserLocationDot(bool draws);
    // A scale bar at the bottom left: a round length in metres or kilometres.
    void setShowsScale(bool shows);
    // The left end of the scale bar's line; by default 12 points from the left and 14 from the
    // bottom. A screen with controls of its own at the bottom left lifts it above them.
    void setScaleOrigin(const QPointF &origin);
    // Where the scale bar and its text are drawn; empty while it is not shown.
    QRectF scaleRect() const;

    QZ_MapTileLayer *tileLayer() const { return mTiles; }

signals:
    // After every change of centre or zoom (once per turn of the event loop).
    void cameraChanged();
    // The camera came to rest: a drag, pinch or wheel turn ended, or code moved it (once per turn
    // of the event loop, never while a finger or the mouse still moves the map).
    void cameraIdle();
    void markerTapped(int id);
    void backgroundTapped(const QPointF &point);
    // A new phone position while shown; an invalid coordinate when it is switched off.
    void userLocationChanged(const QGeoCoordinate &position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Pinned {
        QPointer<QWidget> widget;
        QGeoCoordinate coordinate;
        QPointF anchor;
    };

    QSizeF viewportSize() const;
    QPointF centerWorld() const;
    double pointsPerMetre(double latitude) const;
    void zoomAround(const QPointF &point, double newZoom);
    void panBy(const QPointF &delta);
    void dragBy(const QPointF &delta);
    void viewChanged();
    void settle();
    void placeAnnotations();
    void onUserPosition(const QGeoCoordinate &position);
    const Marker *findMarker(int id) const;
    QRectF iconRect(const Marker &marker) const;
    void paintOverlays(QPainter &painter);
    void paintMarkers(QPainter &painter) const;
    QPointF scaleOrigin() const;
    void paintScale(QPainter &painter) const;

    int mMapType;
    QGeoCoordinate mCenter{0, 0};
    double mZoom = 15;
    QZ_MapTileLayer *mTiles;
    QList<Overlay> mOverlays;
    QZ_CircleSprites mCircles;
    QList<Marker> mMarkers;
    QList<Pinned> mPinned;
    int mNextId = 1;
    bool mShowsUser = false;
    bool mFollowsUser = false;
    bool mDrawsUserDot = true;
    bool mShowsScale = false;
    std::optional<QPointF> mScaleOrigin;
    QGeoCoordinate mUserLocation;
    QPointF mPressPoint;
    QPointF mLastDragPoint;
    bool mDragging = false;
    bool mChangeQueued = false;
    bool mSettleQueued = false;
    double mPinchStartZoom = 0;
    double mPinchStartDistance = 0;
};
