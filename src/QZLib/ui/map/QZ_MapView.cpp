/*
 * Draws a map from tiles, overlays, markers and child widgets, and turns mouse, wheel and touch
 * input into camera moves and taps. The camera is mCenter and mZoom; pointForCoordinate and
 * coordinateForPoint convert between ground and view from these two, so painting, hit tests and
 * gestures agree. The methods that move the camera end in viewChanged, which places the child
 * widgets, asks for a repaint and queues cameraChanged, and cameraIdle unless a drag is on.
 * Overlays and markers take their ids from one counter and are painted in the order they were
 * added, raised markers after the others.
 */
#include "QZ_MapView.h"

#include "QZ_SystemConfig.h"

#include "QZ_KeyWindow.h"
#include "QZ_MapTileLayer.h"
#include "QZ_MercatorProjection.h"
#include "QZ_PhonePosition.h"
#include "QZ_TouchScrolling.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {
// In metres; pointsPerMetre derives the length of the equator from it, 2π × 6378137 or about
// 40,075 km.
constexpr double kEarthRadius = 6378137.0;
// Compared with a Manhattan length: 3 points across and 3 down already make a drag.
constexpr double kTapSlop = 6;
constexpr double kWheelZoomPerNotch = 0.5;
constexpr double kMaxScalePoints = 80;
constexpr double kScaleTextHeight = 20;
} // namespace

// The tile layer is a child object and goes with the view. Several tiles arriving between two
// paints cost one repaint, since Qt merges update() calls.
QZ_MapView::QZ_MapView(int mapType, QWidget *parent)
    : QWidget(parent), mMapType(mapType), mTiles(new QZ_MapTileLayer(mapType, this))
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    // A drag pans the map, never the page the map sits in.
    QZ_TouchScrolling::keepOwnDrag(this);
    // Holds because the tile layer fills the whole viewport with the ground colour before anything
    // else is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(mTiles, &QZ_MapTileLayer::tileAvailable, this, qOverload<>(&QWidget::update));
}

QZ_MapView::~QZ_MapView()
{
    // Lets the phone's position go; whoever listened is (being) destroyed too.
    blockSignals(true);
    setShowsUserLocation(false);
}

QSizeF QZ_MapView::viewportSize() const
{
    // Before it is laid out the view counts as phone-sized, so that a region set at creation holds.
    return size().isEmpty() ? QSizeF(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight) : QSizeF(size());
}

// A point on the plane of the current zoom. It has to be taken anew after mZoom changes, as the
// size of the plane changes with it.
QPointF QZ_MapView::centerWorld() const
{
    return QZ_MercatorProjection::toWorld(mCenter, mZoom);
}

// A Google map stops 64 points short of the foot: a screen height of 800 gives 736. A screen lower
// than that gives 0, not a negative height.
void QZ_MapView::resizeToScreenFoot(int width, int screenHeight)
{
    constexpr int kGoogleFootBar = 64;
    const bool google = mMapType == QZ_SystemConfig::kMapTypeGoogle;
    resize(width, qMax(0, google ? screenHeight - kGoogleFootBar : screenHeight));
}

// An invalid target or a zoom that is not finite leaves the old value, each on its own, so the
// projection keeps numbers it can work with. The change is announced even when neither value
// moved.
void QZ_MapView::setCamera(const QZ_CameraPosition &camera)
{
    if (camera.target.isValid())
        mCenter = camera.target;
    if (std::isfinite(camera.zoom))
        mZoom = std::clamp(camera.zoom, QZ_MercatorProjection::kMinZoom, QZ_MercatorProjection::kMaxZoom);
    viewChanged();
}

void QZ_MapView::setCenter(const QGeoCoordinate &center)
{
    if (!center.isValid())
        return;
    mCenter = center;
    viewChanged();
}

// The latitude span comes from the two corners, because Mercator stretches towards the poles.
// Longitude is even across the plane: a viewport half as wide as the world spans 180°.
QZ_CoordinateRegion QZ_MapView::region() const
{
    const QSizeF viewport = viewportSize();
    const QPointF world = centerWorld();
    const QPointF half(viewport.width() / 2, viewport.height() / 2);
    const QGeoCoordinate topLeft = QZ_MercatorProjection::toCoordinate(world - half, mZoom);
    const QGeoCoordinate bottomRight = QZ_MercatorProjection::toCoordinate(world + half, mZoom);
    return {mCenter, topLeft.latitude() - bottomRight.latitude(),
            viewport.width() * 360.0 / QZ_MercatorProjection::worldSize(mZoom)};
}

// The smaller zoom wins so that both spans fit: 12 by longitude and 10.5 by latitude give 10.5.
// The other direction then shows more than was asked, so region() need not return what was set
// here.
void QZ_MapView::setRegion(const QZ_CoordinateRegion &region)
{
    if (!region.center.isValid())
        return;
    const QSizeF viewport = viewportSize();
    const double byLongitude = QZ_MercatorProjection::zoomForLongitudeSpan(region.longitudeDelta, viewport.width());
    const double byLatitude =
        QZ_MercatorProjection::zoomForLatitudeSpan(region.center.latitude(), region.latitudeDelta, viewport.height());
    setCamera({region.center, std::min(byLongitude, byLatitude)});
}

QZ_CameraPosition QZ_MapView::cameraForBounds(const QList<QGeoCoordinate> &coordinates, double padding) const
{
    return cameraForBounds(coordinates, QMarginsF(padding, padding, padding, padding));
}

// Moves nothing; the result is meant for setCamera. An empty list gives the present camera. A
// single point, or several equal ones, makes a box without size, which skips both log2 steps and
// leaves kMaxZoom.
QZ_CameraPosition QZ_MapView::cameraForBounds(const QList<QGeoCoordinate> &coordinates, const QMarginsF &padding) const
{
    if (coordinates.isEmpty())
        return camera();
    // On the plane at zoom 0, then the zoom that fits the box into the padded viewport.
    const QPointF first = QZ_MercatorProjection::toWorld(coordinates.first(), 0);
    double left = first.x(), right = first.x(), top = first.y(), bottom = first.y();
    for (const QGeoCoordinate &coordinate : coordinates) {
        const QPointF p = QZ_MercatorProjection::toWorld(coordinate, 0);
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const QRectF box(QPointF(left, top), QPointF(right, bottom));
    const QSizeF viewport = viewportSize();
    const QRectF shown = QRectF(QPointF(0, 0), viewport).marginsRemoved(padding);
    // At least 1, so that padding larger than the viewport cannot hand log2 a zero or negative
    // number.
    const double width = std::max(1.0, shown.width());
    const double height = std::max(1.0, shown.height());
    double zoom = QZ_MercatorProjection::kMaxZoom;
    // Each whole zoom step doubles the box. One that is 2 wide at zoom 0 fits 256 free points at
    // log2(256 / 2) = 7, where it is 2 × 128 = 256 wide. The smaller of the zooms for width and
    // height is kept.
    if (box.width() > 0)
        zoom = std::min(zoom, std::log2(width / box.width()));
    if (box.height() > 0)
        zoom = std::min(zoom, std::log2(height / box.height()));
    // Clamped before the centre is worked out, because the shift below is in points on the plane
    // of the final zoom.
    zoom = std::clamp(zoom, QZ_MercatorProjection::kMinZoom, QZ_MercatorProjection::kMaxZoom);
    // The box's middle in the middle of the padded part: the view's middle that far beside it.
    const QPointF shift = QPointF(padding.left() - padding.right(), padding.top() - padding.bottom()) / 2;
    // With 100 points of padding on the left alone the shift is 50: the view's middle lies 50
    // points left of the box's middle, so the box shows 50 points to the right, in the middle of
    // the free part.
    return {QZ_MercatorProjection::toCoordinate(box.center() * std::exp2(zoom) - shift, zoom), zoom};
}

// The result is in view points and may lie outside the view; callers that paint test it against
// the viewport where that saves work.
QPointF QZ_MapView::pointForCoordinate(const QGeoCoordinate &coordinate) const
{
    const QSizeF viewport = viewportSize();
    QPointF offset = QZ_MercatorProjection::toWorld(coordinate, mZoom) - centerWorld();
    // The copy of the world nearest the centre: a place just across 180° is drawn beside it.
    const double world = QZ_MercatorProjection::worldSize(mZoom);
    // In a world 1000 points wide an offset of 900 rounds to one world and becomes -100, so the
    // offset stays within half a world of the centre.
    offset.rx() -= world * std::round(offset.x() / world);
    return offset + QPointF(viewport.width() / 2, viewport.height() / 2);
}

// The inverse of pointForCoordinate for the same mCenter and mZoom; panBy and zoomAround rest on
// that.
QGeoCoordinate QZ_MapView::coordinateForPoint(const QPointF &point) const
{
    const QSizeF viewport = viewportSize();
    return QZ_MercatorProjection::toCoordinate(centerWorld() + point - QPointF(viewport.width() / 2, viewport.height() / 2),
                                               mZoom);
}

// Returns the id that removeOverlay takes. A circle keeps its centre as its only point and its
// radius in metres, so it grows on screen with the zoom.
int QZ_MapView::addCircle(const QGeoCoordinate &center, double radiusMetres, const QColor &fill, const QColor &stroke,
                          double strokeWidth)
{
    mOverlays.append({mNextId, OverlayKind::Circle, {center}, radiusMetres, fill, stroke, strokeWidth});
    update();
    return mNextId++;
}

int QZ_MapView::addPolyline(const QList<QGeoCoordinate> &points, const QColor &stroke, double width)
{
    // The empty fill is an invalid colour, which paintOverlays takes as no fill.
    mOverlays.append({mNextId, OverlayKind::Polyline, points, 0, {}, stroke, width});
    update();
    return mNextId++;
}

int QZ_MapView::addPolygon(const QList<QGeoCoordinate> &points, const QColor &fill, const QColor &stroke, double strokeWidth)
{
    mOverlays.append({mNextId, OverlayKind::Polygon, points, 0, fill, stroke, strokeWidth});
    update();
    return mNextId++;
}

// An id that is not there removes nothing. A marker's id finds no overlay, as both kinds draw from
// mNextId.
void QZ_MapView::removeOverlay(int id)
{
    mOverlays.removeIf([id](const Overlay &overlay) { return overlay.id == id; });
    update();
}

void QZ_MapView::removeAllOverlays()
{
    mOverlays.clear();
    update();
}

// groundAnchor is a fraction of the icon: (0.5, 1) puts the middle of its bottom edge on the
// position. An id must not be 0, because markerAt returns 0 for no marker.
int QZ_MapView::addMarker(const QGeoCoordinate &position, const QImage &icon, const QPointF &groundAnchor)
{
    mMarkers.append({mNextId, position, icon, groundAnchor});
    update();
    return mNextId++;
}

void QZ_MapView::setMarkerPosition(int id, const QGeoCoordinate &position)
{
    for (Marker &marker : mMarkers)
        if (marker.id == id)
            marker.position = position;
    update();
}

// The anchor is replaced together with the icon, since a picture of another shape may touch the
// ground at another spot.
void QZ_MapView::setMarkerIcon(int id, const QImage &icon, const QPointF &groundAnchor)
{
    for (Marker &marker : mMarkers) {
        if (marker.id == id) {
            marker.icon = icon;
            marker.groundAnchor = groundAnchor;
        }
    }
    update();
}

// Changes only the order of painting and of hit tests. The marker keeps its place in mMarkers, so
// lowering it puts it back among its old neighbours.
void QZ_MapView::setMarkerRaised(int id, bool raised)
{
    for (Marker &marker : mMarkers)
        if (marker.id == id)
            marker.raised = raised;
    update();
}

void QZ_MapView::removeMarker(int id)
{
    mMarkers.removeIf([id](const Marker &marker) { return marker.id == id; });
    update();
}

void QZ_MapView::removeMarkers(const QList<int> &ids)
{
    // In one pass: a day's thousands of markers go at once, not one search each.
    const QSet<int> gone(ids.cbegin(), ids.cend());
    mMarkers.removeIf([&gone](const Marker &marker) { return gone.contains(marker.id); });
    update();
}

// The view becomes the widget's parent. setParent hides the widget, so it is placed first and
// shown afterwards, at its right spot. Unlike a marker's, this anchor is in points and is
// subtracted as it is.
void QZ_MapView::addAnnotationWidget(QWidget *widget, const QGeoCoordinate &coordinate, const QPointF &anchor)
{
    if (!widget)
        return;
    widget->setParent(this);
    mPinned.append({widget, coordinate, anchor});
    placeAnnotations();
    widget->show();
}

void QZ_MapView::setAnnotationCoordinate(QWidget *widget, const QGeoCoordinate &coordinate)
{
    for (Pinned &pinned : mPinned)
        if (pinned.widget == widget)
            pinned.coordinate = coordinate;
    placeAnnotations();
}

// Only forgets the widget: it is neither hidden nor deleted here and remains a child of the view.
// Entries whose widget is already gone are cleared out on the way.
void QZ_MapView::removeAnnotationWidget(QWidget *widget)
{
    mPinned.removeIf([widget](const Pinned &pinned) { return pinned.widget == widget || !pinned.widget; });
}

QList<QWidget *> QZ_MapView::annotationWidgets() const
{
    QList<QWidget *> widgets;
    for (const Pinned &pinned : mPinned)
        if (pinned.widget)
            widgets.append(pinned.widget);
    return widgets;
}

// Child widgets are not part of the paint, so every camera move and every resize has to move them
// through here.
void QZ_MapView::placeAnnotations()
{
    for (const Pinned &pinned : std::as_const(mPinned)) {
        if (!pinned.widget)
            continue;
        const QPointF at = pointForCoordinate(pinned.coordinate) - pinned.anchor;
        pinned.widget->move(qRound(at.x()), qRound(at.y()));
    }
}

// The early return keeps want() and release() paired: asking for the state already set neither
// wants the position a second time nor releases it twice.
void QZ_MapView::setShowsUserLocation(bool shows)
{
    if (shows == mShowsUser)
        return;
    mShowsUser = shows;
    QZ_PhonePosition *source = QZ_PhonePosition::installed();
    if (shows && source) {
        connect(source, &QZ_PhonePosition::positionUpdated, this, &QZ_MapView::onUserPosition);
        source->want();
    } else if (source) {
        disconnect(source, &QZ_PhonePosition::positionUpdated, this, &QZ_MapView::onUserPosition);
        if (!shows)
            source->release();
    }
    // An invalid coordinate tells the listeners that there is no position any more.
    if (!shows && mUserLocation.isValid()) {
        mUserLocation = {};
        emit userLocationChanged(mUserLocation);
    }
    update();
    // A phone standing still sends no new fix: the last one known shows at once.
    if (shows && source && source->lastPosition().isValid())
        onUserPosition(source->lastPosition());
}

void QZ_MapView::setDrawsUserLocationDot(bool draws)
{
    mDrawsUserDot = draws;
    update();
}

void QZ_MapView::setShowsScale(bool shows)
{
    mShowsScale = shows;
    update();
}

// Runs for each fix, and once from setShowsUserLocation with the last one known. The position is
// stored first, as the dot is drawn from it. Following goes through setCenter, which ignores an
// invalid position; the update() after it redraws the dot when the map does not follow.
void QZ_MapView::onUserPosition(const QGeoCoordinate &position)
{
    mUserLocation = position;
    if (mFollowsUser)
        setCenter(position);
    update();
    emit userLocationChanged(position);
}

// Several moves before the event loop runs again give one cameraChanged: the first queues it and
// the rest find mChangeQueued set. The flag is cleared before the signal goes out, so a listener
// that moves the camera again queues a new signal and does not recurse.
void QZ_MapView::viewChanged()
{
    placeAnnotations();
    update();
    if (!mChangeQueued) {
        mChangeQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            mChangeQueued = false;
            emit cameraChanged();
        }, Qt::QueuedConnection);
    }
    // Queued after the change, so that those who hear both hear the rest last.
    if (!mDragging)
        settle();
}

// mDragging is looked at again when the queued call runs: a drag begun in between holds cameraIdle
// back, and the end of that drag calls settle() once more.
void QZ_MapView::settle()
{
    if (mSettleQueued)
        return;
    mSettleQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        mSettleQueued = false;
        if (!mDragging)
            emit cameraIdle();
    }, Qt::QueuedConnection);
}

// Mercator stretches by 1 / cos(latitude): at 60° the cosine is 0.5, so a metre covers twice as
// many points as on the equator.
double QZ_MapView::pointsPerMetre(double latitude) const
{
    const double metresPerPoint =
        std::cos(qDegreesToRadians(latitude)) * 2 * M_PI * kEarthRadius / QZ_MercatorProjection::worldSize(mZoom);
    return metresPerPoint > 0 ? 1.0 / metresPerPoint : 0;
}

// The map goes with the finger, so the centre goes the other way: a delta of 30 to the right makes
// the coordinate 30 points left of the middle the new centre. An invalid result keeps the old
// centre.
void QZ_MapView::panBy(const QPointF &delta)
{
    const QSizeF viewport = viewportSize();
    const QGeoCoordinate center = coordinateForPoint(QPointF(viewport.width() / 2, viewport.height() / 2) - delta);
    if (center.isValid())
        mCenter = center;
    viewChanged();
}

void QZ_MapView::dragBy(const QPointF &delta)
{
    // The user took the map somewhere else: the phone's next fix must not pull it back.
    mFollowsUser = false;
    panBy(delta);
}

void QZ_MapView::zoomAround(const QPointF &point, double newZoom)
{
    if (!std::isfinite(newZoom))
        return;
    newZoom = std::clamp(newZoom, QZ_MercatorProjection::kMinZoom, QZ_MercatorProjection::kMaxZoom);
    // The coordinate under the point stays under it.
    const QGeoCoordinate fixed = coordinateForPoint(point);
    // The fixed coordinate has to be read before this, while points still mean the old zoom. If
    // the point lies 100 right of the middle and the zoom rises by 1, the coordinate lands 200
    // right of it; moved - point is 100, and moving the centre that far brings it back under the
    // point.
    mZoom = newZoom;
    const QPointF moved = pointForCoordinate(fixed);
    const QSizeF viewport = viewportSize();
    const QGeoCoordinate center = coordinateForPoint(QPointF(viewport.width() / 2, viewport.height() / 2) + (moved - point));
    if (center.isValid())
        mCenter = center;
    viewChanged();
}

// The pointer leads into mMarkers, so it must not be kept across adding or removing a marker.
const QZ_MapView::Marker *QZ_MapView::findMarker(int id) const
{
    for (const Marker &marker : mMarkers)
        if (marker.id == id)
            return &marker;
    return nullptr;
}

// A 30 × 40 icon with the anchor (0.5, 1) has its top-left corner 15 points left of the position
// and 40 above it. The size is in points: 60 × 80 pixels at a ratio of 2 count as 30 × 40.
// Painting and markerAt share this box, so a press is tested where the icon is seen.
QRectF QZ_MapView::iconRect(const Marker &marker) const
{
    // Whole points: a copy of the icon, not a resampling of it.
    const QSizeF size = marker.icon.deviceIndependentSize();
    const QPointF at = pointForCoordinate(marker.position);
    return QRectF(QPointF(qRound(at.x() - size.width() * marker.groundAnchor.x()),
                          qRound(at.y() - size.height() * marker.groundAnchor.y())),
                  size);
}

QRectF QZ_MapView::markerRect(int id) const
{
    const Marker *marker = findMarker(id);
    return marker ? iconRect(*marker) : QRectF();
}

int QZ_MapView::markerAt(const QPointF &point) const
{
    // The reverse of the paint order: raised markers, then the others, the last drawn first.
    for (const bool raised : {true, false}) {
        for (auto it = mMarkers.crbegin(); it != mMarkers.crend(); ++it) {
            if (it->raised != raised)
                continue;
            const QRectF box = iconRect(*it);
            if (!box.contains(point))
                continue;
            // Only where the picture is: a press beside a pin's head reaches what lies beneath.
            const QPointF pixel = (point - box.topLeft()) * it->icon.devicePixelRatio();
            // The box counts its right and bottom edges as inside: a press at 30 in a 30-point
            // icon of 60 pixels would read pixel 60, and the clamp takes 59. An icon without size
            // never gets here, as its empty box contains no point.
            const QPoint at(std::clamp(int(pixel.x()), 0, it->icon.width() - 1),
                            std::clamp(int(pixel.y()), 0, it->icon.height() - 1));
            if (qAlpha(it->icon.pixel(at)) > 0)
                return it->id;
        }
    }
    // Both release handlers read 0 as a tap on the background.
    return 0;
}

// Painted from back to front, the scale last. The annotation widgets are children, so Qt paints
// them above all of this.
void QZ_MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    mTiles->paint(painter, viewportSize(), centerWorld(), mZoom);
    painter.setRenderHint(QPainter::Antialiasing);
    paintOverlays(painter);
    paintMarkers(painter);
    if (mShowsUser && mDrawsUserDot && mUserLocation.isValid()) {
        const QPointF at = pointForCoordinate(mUserLocation);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(QColor(10, 132, 255));
        painter.drawEllipse(at, 7, 7);
    }
    if (mShowsScale)
        paintScale(painter);
}

// Until an origin is set the scale keeps to the lower left corner and follows the view's height; a
// set origin stays where it is through resizes.
QPointF QZ_MapView::scaleOrigin() const
{
    return mScaleOrigin.value_or(QPointF(12, viewportSize().height() - 14));
}

// Covers the longest line the scale can have, not the present one, so the rectangle does not
// change with the zoom.
QRectF QZ_MapView::scaleRect() const
{
    if (!mShowsScale)
        return {};
    // The line is at most kMaxScalePoints long with 5-point ticks; its text stands above it.
    const QPointF origin = scaleOrigin();
    return QRectF(origin.x() - 1, origin.y() - kScaleTextHeight, kMaxScalePoints + 2, kScaleTextHeight + 2);
}

void QZ_MapView::setScaleOrigin(const QPointF &origin)
{
    mScaleOrigin = origin;
    update();
}

void QZ_MapView::paintScale(QPainter &painter) const
{
    const double perPoint = pointsPerMetre(mCenter.latitude());
    if (perPoint <= 0)
        return;
    // The longest 1, 2 or 5 × 10^n metres that fits.
    double metres = std::pow(10.0, std::floor(std::log10(kMaxScalePoints / perPoint)));
    // At 0.3 points per metre 80 points are about 267 m, so metres starts at 100. 500 m would take
    // 150 points; 200 m takes 60 and is chosen. If neither step fits, the power of ten stays.
    for (double step : {5.0, 2.0}) {
        if (metres * step * perPoint <= kMaxScalePoints) {
            metres *= step;
            break;
        }
    }
    const double length = metres * perPoint;
    const QPointF origin = scaleOrigin();
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.drawPolyline(QPolygonF{origin + QPointF(0, -5), origin, origin + QPointF(length, 0), origin + QPointF(length, -5)});
    painter.setFont(QFont(painter.font().family(), 9));
    painter.drawText(origin + QPointF(4, -4), metres >= 1000 ? QStringLiteral("%1 km").arg(metres / 1000)
                                                            : QStringLiteral("%1 m").arg(metres));
}

void QZ_MapView::paintOverlays(QPainter &painter)
{
    const QRectF view(QPointF(0, 0), viewportSize());
    for (const Overlay &overlay : mOverlays) {
        if (overlay.kind == OverlayKind::Circle && !overlay.points.isEmpty()) {
            const QGeoCoordinate &center = overlay.points.first();
            const double radius = overlay.radiusMetres * pointsPerMetre(center.latitude());
            const QPointF at = pointForCoordinate(center);
            const double reach = radius + overlay.strokeWidth;
            // The stroke width is part of the reach, so a circle is skipped, before a sprite is
            // asked for, only when its outline is out of view too.
            if (!view.intersects(QRectF(at.x() - reach, at.y() - reach, 2 * reach, 2 * reach)))
                continue;
            const QImage sprite = mCircles.sprite(qRound(radius), overlay.fill, overlay.stroke, overlay.strokeWidth);
            // With a null sprite the code goes on to the ellipse below, drawn with the exact
            // radius instead of the rounded one.
            if (!sprite.isNull()) {
                painter.drawImage(QPoint(qRound(at.x()) - sprite.width() / 2, qRound(at.y()) - sprite.height() / 2), sprite);
                continue;
            }
        }
        // A width of 0 has to become NoPen, because Qt draws a pen of width 0 as a thin line.
        painter.setPen(overlay.stroke.isValid() && overlay.strokeWidth > 0 ? QPen(overlay.stroke, overlay.strokeWidth)
                                                                           : QPen(Qt::NoPen));
        painter.setBrush(overlay.fill.isValid() ? QBrush(overlay.fill) : QBrush(Qt::NoBrush));
        if (overlay.kind == OverlayKind::Circle && !overlay.points.isEmpty()) {
            const QGeoCoordinate &center = overlay.points.first();
            const double radius = overlay.radiusMetres * pointsPerMetre(center.latitude());
            painter.drawEllipse(pointForCoordinate(center), radius, radius);
            continue;
        }
        QPolygonF polygon;
        for (const QGeoCoordinate &point : overlay.points)
            polygon << pointForCoordinate(point);
        if (overlay.kind == OverlayKind::Polygon)
            painter.drawPolygon(polygon);
        else
            painter.drawPolyline(polygon);
    }
}

// Two passes, so that raised markers cover the others wherever they stand in mMarkers; the second
// is left out when the first met none. markerAt walks this order backwards, so the two have to
// change together.
void QZ_MapView::paintMarkers(QPainter &painter) const
{
    const QRectF view(QPointF(0, 0), viewportSize());
    bool anyRaised = false;
    for (const Marker &marker : mMarkers) {
        anyRaised = anyRaised || marker.raised;
        if (marker.raised)
            continue;
        const QRectF box = iconRect(marker);
        if (view.intersects(box))
            painter.drawImage(box.topLeft(), marker.icon);
    }
    if (!anyRaised)
        return;
    for (const Marker &marker : mMarkers) {
        const QRectF box = iconRect(marker);
        if (marker.raised && view.intersects(box))
            painter.drawImage(box.topLeft(), marker.icon);
    }
}

// The centre stays in the middle of the view, so a new size moves the pins although the camera is
// the same. No camera signal is sent for it.
void QZ_MapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAnnotations();
}

// Neither a drag nor a tap yet: moving by kTapSlop makes it a drag, letting go before that a tap.
void QZ_MapView::mousePressEvent(QMouseEvent *event)
{
    mPressPoint = event->position();
    mLastDragPoint = mPressPoint;
    mDragging = false;
}

void QZ_MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (!mDragging && (event->position() - mPressPoint).manhattanLength() < kTapSlop)
        return;
    // Set before dragBy, so that viewChanged does not queue cameraIdle in the middle of a drag. On
    // the first step mLastDragPoint is still the press point, so the way covered within the slop
    // is not lost.
    mDragging = true;
    dragBy(event->position() - mLastDragPoint);
    mLastDragPoint = event->position();
}

void QZ_MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (mDragging) {
        // Cleared before settle(), whose queued call emits cameraIdle only when no drag is on. The
        // return keeps the end of a drag from counting as a tap.
        mDragging = false;
        settle();
        return;
    }
    if (const int marker = markerAt(event->position()))
        emit markerTapped(marker);
    else
        emit backgroundTapped(event->position());
}

void QZ_MapView::wheelEvent(QWheelEvent *event)
{
    // Qt reports 120 for one notch of a common wheel: 240 makes 2 notches and, at half a level
    // each, one zoom level. Finer wheels and touchpads give fractions of a notch.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomAround(event->position(), mZoom + notches * kWheelZoomPerNotch);
    event->accept();
}

bool QZ_MapView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        const QList<QEventPoint> &points = touch->points();
        // A finger landing on a pin or a ring button is theirs: left unaccepted, the touch reaches
        // them as the mouse presses they already answer.
        if (event->type() == QEvent::TouchBegin && points.size() == 1 && childAt(points.first().position().toPoint())) {
            event->ignore();
            return false;
        }
        if (points.size() >= 2) {
            const QPointF a = points.at(0).position();
            const QPointF b = points.at(1).position();
            const double distance = std::hypot(a.x() - b.x(), a.y() - b.y());
            // A second finger coming down sets the base, and each later zoom is worked out from
            // that base, so rounding does not add up. Fingers going from 100 to 200 points apart
            // give log2(2) = 1 level more. A base of 0 is replaced at the next event and never
            // divided by.
            if (mPinchStartDistance <= 0 || event->type() == QEvent::TouchBegin
                || points.at(1).state() == QEventPoint::Pressed) {
                mPinchStartDistance = distance;
                mPinchStartZoom = mZoom;
            } else if (distance > 0) {
                zoomAround((a + b) / 2, mPinchStartZoom + std::log2(distance / mPinchStartDistance));
            }
            // A pinch counts as a drag, so lifting the fingers is no tap and cameraIdle waits for
            // the end of the touch.
            mDragging = true;
        } else if (points.size() == 1) {
            const QEventPoint &point = points.first();
            // Forgets the pinch, so that the next second finger starts from a new base.
            mPinchStartDistance = 0;
            if (event->type() == QEvent::TouchBegin) {
                mPressPoint = mLastDragPoint = point.position();
                mDragging = false;
            } else if (event->type() == QEvent::TouchUpdate) {
                if (mDragging || (point.position() - mPressPoint).manhattanLength() >= kTapSlop) {
                    mDragging = true;
                    dragBy(point.position() - mLastDragPoint);
                    mLastDragPoint = point.position();
                }
            } else if (!mDragging) {
                if (const int marker = markerAt(point.position()))
                    emit markerTapped(marker);
                else
                    emit backgroundTapped(point.position());
            }
        }
        if (event->type() == QEvent::TouchEnd) {
            mPinchStartDistance = 0;
            if (mDragging) {
                mDragging = false;
                settle();
            }
        }
        // Qt makes no mouse events from a touch that was accepted, so the mouse handlers do not
        // see the same gesture again.
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}
