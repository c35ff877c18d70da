#include "QZ_CustomMapView.h"

#include "QZ_CustomAnotationView.h"
#include "QZ_CustomMapViewDelegate.h"
#include "QZ_GlobalData.h"
#include "QZ_GoogleCustomMarker.h"
#include "QZ_MapView.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchLocation.h"

#include <cmath>

namespace {
QZ_CustomAnotation annotationOf(const QVariantMap &watch, const QZ_WatchLocation &location)
{
    return {location.coordinate, watch.value(QStringLiteral("imei")).toString(),
            QZ_GlobalData::shareQZData()->getOneDeviceHeadImg(watch.value(QStringLiteral("wearID"))),
            QString::number(location.locType)};
}
} // namespace

QZ_CustomMapView::QZ_CustomMapView(const QRect &frame, QWidget *parent)
    : QWidget(parent), mMapType(QZ_SystemConfig::shareSystemConfig()->mapType()), mMap(new QZ_MapView(mMapType, this))
{
    setGeometry(frame);
    mMap->setGeometry(0, 0, frame.width(), frame.height());
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString imei = data->mCurDeviceInfo().value(QStringLiteral("imei")).toString();
    const QZ_WatchLocation start = QZ_WatchLocation::of(data->getOneDeviceLatestData(imei));
    if (isGoogle()) {
        mMap->setCamera({start.coordinate, kWatchZoom});
        connect(mMap, &QZ_MapView::markerTapped, this, &QZ_CustomMapView::tapMarker);
    } else {
        mMap->setDrawsUserLocationDot(false);
        mMap->setShowsScale(true);
        mMap->setRegion({start.coordinate, kSpan, kSpan});
        connect(mMap, &QZ_MapView::markerTapped, this, [this](int marker) {
            if (QZ_CustomAnotationView *view = viewOfMarker(marker))
                selectAnnotationView(view);
        });
        connect(mMap, &QZ_MapView::backgroundTapped, this, [this] { selectAnnotationView(nullptr); });
    }
    connect(mMap, &QZ_MapView::cameraChanged, this, &QZ_CustomMapView::onCameraChanged);
    connect(mMap, &QZ_MapView::userLocationChanged, this, &QZ_CustomMapView::onUserLocation);
}

QZ_CustomMapView::~QZ_CustomMapView()
{
    qDeleteAll(mGoogleMarkers);
}

void QZ_CustomMapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    mMap->setGeometry(rect());
}

bool QZ_CustomMapView::isGoogle() const
{
    return mMapType == QZ_SystemConfig::kMapTypeGoogle;
}

QZ_MapView *QZ_CustomMapView::mMapView() const
{
    return isGoogle() ? nullptr : mMap;
}

QZ_MapView *QZ_CustomMapView::googleMapView() const
{
    return isGoogle() ? mMap : nullptr;
}

void QZ_CustomMapView::later(std::function<void()> step)
{
    // The next turn of the main loop, in the order queued: pins exist before the region is set.
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

QZ_CoordinateRegion QZ_CustomMapView::mRegion() const
{
    return isGoogle() ? QZ_CoordinateRegion{} : mMap->region();
}

void QZ_CustomMapView::setMRegion(const QZ_CoordinateRegion &region)
{
    if (!isGoogle())
        mMap->setRegion(region);
}

bool QZ_CustomMapView::isValidLocation(const QVariant &loc)
{
    return QZ_WatchLocation::isValidLocation(loc);
}

double QZ_CustomMapView::distanceOfTwoPosition(const QGeoCoordinate &pos1, const QGeoCoordinate &pos2)
{
    return pos1.distanceTo(pos2);
}

QSizeF QZ_CustomMapView::offsetToContainRect(const QRectF &inner, const QRectF &outer)
{
    const float innerMinX = float(inner.left()), innerMaxX = float(inner.right());
    const float innerMinY = float(inner.top()), innerMaxY = float(inner.bottom());
    const float outerMinX = float(outer.left()), outerMaxX = float(outer.right());
    const float outerMinY = float(outer.top()), outerMaxY = float(outer.bottom());
    float x = std::min(0.0f, outerMaxX - innerMaxX);
    if (x == 0)
        x = std::max(0.0f, outerMinX - innerMinX);
    float y = std::max(0.0f, outerMinY - innerMinY);
    if (y == 0)
        y = std::min(0.0f, outerMaxY - innerMaxY);
    return {x, y};
}

QColor QZ_CustomMapView::circleColor(int locType)
{
    const int alpha = qRound(0.3 * 255);
    switch (locType) {
    case 1:
        return QColor(103, 221, 84, alpha);
    case 2:
        return QColor(249, 115, 56, alpha);
    default:
        return QColor(10, 148, 255, alpha);
    }
}

void QZ_CustomMapView::showCurWatchLocation(const QVariantMap &watch, bool hasRegioned,
                                            const std::optional<QZ_CameraPosition> &gCamera)
{
    mContentType = CurWatch;
    clearAllAnotationAndPath();
    mCanMoveWithUserloc = !hasRegioned;
    // The shown record is this watch's alone: a watch without "loc" must not keep another's.
    mDevice = watch;
    const bool valid = isValidLocation(watch.value(QStringLiteral("loc")));
    const QZ_WatchLocation location = QZ_WatchLocation::of(watch);
    const QZ_CustomAnotation pin = annotationOf(watch, location);
    if (isGoogle()) {
        if (!valid) {
            setGoogleMyPostionEnable(true, true, true);
            return;
        }
        setGoogleMyPostionEnable(false, false, false);
        addGoogleMarker(pin, location.radius);
        mMap->setCamera({location.coordinate, gCamera ? gCamera->zoom : kWatchZoom});
        return;
    }
    if (!valid) {
        setShowsUserLocation(true);
        return;
    }
    setShowsUserLocation(false);
    mCanMoveWithUserloc = false;
    addAnnotation(pin, location.radius);
    later([this, center = location.coordinate, hasRegioned] {
        const QZ_CoordinateRegion current = mMap->region();
        mMap->setRegion({center, hasRegioned ? current.latitudeDelta : kSpan, hasRegioned ? current.longitudeDelta : kSpan});
    });
}

void QZ_CustomMapView::showPhoneLocation(const QVariantMap &watch, bool hasRegioned)
{
    mCanMoveWithUserloc = true;
    mContentType = Phone;
    clearAllAnotationAndPath();
    mDevice = watch;
    if (isGoogle()) {
        setGoogleMyPostionEnable(true, true, false);
        return;
    }
    setShowsUserLocation(true);
    mMap->setFollowsUserLocation(true);
    const bool watchLocated = isValidLocation(watch.value(QStringLiteral("loc")));
    if (!watchLocated && !mMap->userLocation().isValid())
        return; // the phone's first fix centres the map: it is followed
    const QGeoCoordinate watchCentre = QZ_WatchLocation::of(watch).coordinate;
    later([this, watchCentre, watchLocated, hasRegioned] {
        // Following the phone: on it as soon as its position is known, else on the watch until
        // the phone's first fix.
        const QGeoCoordinate phone = mMap->userLocation();
        const bool onPhone = phone.isValid() && mMap->followsUserLocation();
        if (!onPhone && !watchLocated)
            return;
        const QZ_CoordinateRegion current = mMap->region();
        mMap->setRegion({onPhone ? phone : watchCentre, hasRegioned ? current.latitudeDelta : kSpan,
                         hasRegioned ? current.longitudeDelta : kSpan});
    });
}

void QZ_CustomMapView::followPhoneAgain()
{
    if (mContentType != Phone || isGoogle())
        return;
    mMap->setFollowsUserLocation(true);
    mMap->setCenter(mMap->userLocation());
}

void QZ_CustomMapView::showAllDeviceLocation(const QVariantList &watches, const QVariantMap &curWatch,
                                             bool hasReginoned, const std::optional<QZ_CameraPosition> &gCamera)
{
    mCanMoveWithUserloc = false;
    mContentType = AllWatches;
    mDevice = curWatch;
    mAllDevices = watches;
    clearAllAnotationAndPath();

    if (isGoogle()) {
        setGoogleMyPostionEnable(true, false, false);
        for (const QVariant &item : watches) {
            const QVariantMap watch = item.toMap();
            if (!isValidLocation(watch.value(QStringLiteral("loc"))))
                continue;
            const QZ_WatchLocation location = QZ_WatchLocation::of(watch);
            // A watch whose accuracy is unknown still gets its marker, without a circle.
            addGoogleMarker(annotationOf(watch, location), location.radius);
        }
        if (gCamera)
            mMap->setCamera(*gCamera);
        else if (!mGoogleMarkers.isEmpty())
            googelFitBounds(kWatchZoom);
        return;
    }

    setShowsUserLocation(true);
    std::optional<QGeoCoordinate> center;
    if (isValidLocation(curWatch.value(QStringLiteral("loc"))))
        center = QZ_WatchLocation::of(curWatch).coordinate;
    QList<QGeoCoordinate> shown;
    for (const QVariant &item : watches) {
        const QVariantMap watch = item.toMap();
        if (!isValidLocation(watch.value(QStringLiteral("loc"))))
            continue;
        const QZ_WatchLocation location = QZ_WatchLocation::of(watch);
        if (!isValidLocation(curWatch.value(QStringLiteral("loc"))))
            center = location.coordinate; // the last valid watch in list order
        addAnnotation(annotationOf(watch, location), location.radius);
        shown.append(location.coordinate);
    }
    if (!center)
        return;
    if (hasReginoned) {
        later([this, center = *center] {
            const QZ_CoordinateRegion current = mMap->region();
            mMap->setRegion({center, current.latitudeDelta, current.longitudeDelta});
        });
        return;
    }
    QGeoCoordinate farthest = *center;
    double best = 0;
    for (const QGeoCoordinate &position : std::as_const(shown)) {
        const double distance = distanceOfTwoPosition(*center, position);
        if (distance > best) {
            best = distance;
            farthest = position;
        }
    }
    const QPointF a = mMap->pointForCoordinate(*center);
    const QPointF b = mMap->pointForCoordinate(farthest);
    const double ratio = std::hypot(a.x() - b.x(), a.y() - b.y()) / kFarthestWatchPoints;
    later([this, center = *center, ratio] {
        const QZ_CoordinateRegion current = mMap->region();
        const double lat = ratio * current.latitudeDelta;
        const double lon = ratio * current.longitudeDelta;
        if (lat < kSpan || lon < kSpan)
            mMap->setRegion({center, kSpan, kSpan});
        else
            mMap->setRegion({center, lat, lon});
    });
}

void QZ_CustomMapView::clearAllAnotationAndPath()
{
    qDeleteAll(annotationViews());
    mViews.clear();
    mAnnotations.clear();
    removePhonePin();
    for (QZ_GoogleCustomMarker *marker : std::as_const(mGoogleMarkers))
        mMap->removeMarker(marker->googleMarker);
    qDeleteAll(mGoogleMarkers);
    mGoogleMarkers.clear();
    clrSelfPostionMarker();
    clrAllCircleMarker();
}

void QZ_CustomMapView::clrAllCircleMarker()
{
    for (int circle : std::as_const(mCircles))
        mMap->removeOverlay(circle);
    mCircles.clear();
}

QList<QZ_CustomAnotationView *> QZ_CustomMapView::annotationViews() const
{
    QList<QZ_CustomAnotationView *> views;
    for (const QPointer<QZ_CustomAnotationView> &view : mViews)
        if (view)
            views.append(view);
    return views;
}
