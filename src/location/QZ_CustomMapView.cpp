/*
 * Shows the current watch, the phone or all watches on one map widget, in either of two map
 * vocabularies. Each show call sets the mode and the watch shown, clears what the mode replaces,
 * draws again and then moves the map; on AMap most of these moves are queued to run after the pins
 * have been placed. Positions and camera changes coming back from the map are handled according to
 * the mode and the watch stored by the last show call, and are passed on to the delegate.
 */
#include "QZ_CustomMapView.h"

#include "QZ_CustomAnotationView.h"
#include "QZ_CustomMapViewDelegate.h"
#include "QZ_GlobalData.h"
#include "QZ_GoogleMarkerLayer.h"
#include "QZ_MapView.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchLocation.h"

#include <cmath>

namespace {
// The pins' heads are round; their middle lies this fraction of the pin's width below its top.
constexpr double kHeadDepth = 0.47;
} // namespace

// Members are built in the order of their declaration, which matters here: the map needs mMapType,
// and the pins, markers and circles all take the finished map.
QZ_CustomMapView::QZ_CustomMapView(const QRect &frame, QWidget *parent)
    : QWidget(parent), mMapType(QZ_SystemConfig::shareSystemConfig()->mapType()), mMap(new QZ_MapView(mMapType, this)),
      mPins(mMap, this), mMarkers(new QZ_GoogleMarkerLayer(mMap, this)), mCircles(mMap)
{
    setGeometry(frame);
    mMap->setGeometry(0, 0, frame.width(), frame.height());
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString imei = data->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
    // The map opens at the current device's latest position; pins come only with the first show
    // call.
    const QZ_WatchLocation start = QZ_WatchLocation::of(data->getOneDeviceLatestData(imei));
    if (isGoogle()) {
        mMap->setCamera({start.coordinate, kWatchZoom});
        connect(mMap, &QZ_MapView::markerTapped, mMarkers, &QZ_GoogleMarkerLayer::tapMarker);
    } else {
        mMap->setDrawsUserLocationDot(false);
        mMap->setShowsScale(true);
        mMap->setRegion({start.coordinate, kSpan, kSpan});
        // A marker that belongs to no pin view leaves the selection alone; only a tap on the
        // background clears it.
        connect(mMap, &QZ_MapView::markerTapped, this, [this](int marker) {
            if (QZ_CustomAnotationView *view = mPins.viewOfMarker(marker))
                mPins.selectAnnotationView(view);
        });
        connect(mMap, &QZ_MapView::backgroundTapped, this, [this] { mPins.selectAnnotationView(nullptr); });
    }
    connect(mMap, &QZ_MapView::cameraChanged, this, &QZ_CustomMapView::onCameraChanged);
    connect(mMap, &QZ_MapView::userLocationChanged, this, &QZ_CustomMapView::onUserLocation);
    // The delegate is looked up when the signal arrives, so one set after construction is served
    // too.
    connect(mMarkers, &QZ_GoogleMarkerLayer::phoneMoved, this, [this](const QGeoCoordinate &position) {
        if (mDelegate)
            mDelegate->googleMapViewDidUpdateUserLocation(this, position);
    });
}

QZ_CustomMapView::~QZ_CustomMapView() = default;

// Both layers get the delegate as well, so it has to be changed through here. It is not owned: it
// must outlive the map or be replaced by null first.
void QZ_CustomMapView::setMDelegate(QZ_CustomMapViewDelegate *delegate)
{
    mDelegate = delegate;
    mPins.setDelegate(delegate);
    mMarkers->setDelegate(delegate);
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

// A step still waiting when this view is destroyed is dropped, so it may use this. It runs after
// its caller has returned and therefore has to capture everything else by value.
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

// For AMap this draws the circle alone; the pin comes from showPins, which takes the whole list at
// once, so callers there need both. A location type that is not a number converts to 0 and gets
// the default colour.
void QZ_CustomMapView::addWatch(const QZ_CustomAnotation &watch)
{
    // Google's circles are outlined in their own colour.
    if (isGoogle()) {
        mMarkers->addGoogleMarker(watch);
        mCircles.add(watch.coordinate, watch.accuracy, watch.mLocTypeStr.toInt(), true);
    } else {
        mCircles.add(watch.coordinate, watch.accuracy, watch.mLocTypeStr.toInt(), false);
    }
}

void QZ_CustomMapView::clearAllButPins()
{
    mMarkers->clear();
    mCircles.clrAllCircleMarker();
}

void QZ_CustomMapView::showPins(const QList<QZ_CustomAnotation> &pins)
{
    if (!isGoogle())
        mPins.showAnnotations(pins);
}

// A pin frame with its middle at x = 60, its top at 100 and a width of 40 gives (60, 118.8),
// rounded to (60, 119), before the step from map to view coordinates.
std::optional<QPoint> QZ_CustomMapView::pinHeadPoint(const QString &deviceID) const
{
    const std::optional<QRectF> pin = isGoogle() ? mMarkers->markerFrame(deviceID) : mPins.pinFrame(deviceID);
    if (!pin)
        return std::nullopt;
    return mMap->mapTo(this, QPointF(pin->center().x(), pin->top() + kHeadDepth * pin->width()).toPoint());
}

void QZ_CustomMapView::showCurWatchLocation(const QZ_CustomAnotation &watch, bool hasRegioned,
                                            const std::optional<QZ_CameraPosition> &gCamera)
{
    mContentType = CurWatch;
    clearAllButPins();
    // Matters only for a watch without a position on AMap: the phone's fix may then centre the
    // map, unless the user's region is to be kept. With a located watch it is taken back below.
    mCanMoveWithUserloc = !hasRegioned;
    // The watch shown is this one alone: a watch without a position must not keep another's.
    mShown = watch;
    if (isGoogle()) {
        if (!watch.isLocated()) {
            mMarkers->setGoogleMyPostionEnable(true, true, true);
            return;
        }
        mMarkers->setGoogleMyPostionEnable(false, false, false);
        addWatch(watch);
        // A camera handed in supplies its zoom only; the target is the watch in either case.
        mMap->setCamera({watch.coordinate, gCamera ? gCamera->zoom : kWatchZoom});
        return;
    }
    if (!watch.isLocated()) {
        showPins({});
        setShowsUserLocation(true);
        return;
    }
    setShowsUserLocation(false);
    mCanMoveWithUserloc = false;
    addWatch(watch);
    showPins({watch});
    // With hasRegioned the map moves to the watch but keeps its zoom. The spans are read when the
    // step runs, so they include what earlier queued steps have set.
    later([this, center = watch.coordinate, hasRegioned] {
        const QZ_CoordinateRegion current = mMap->region();
        mMap->setRegion({center, hasRegioned ? current.latitudeDelta : kSpan, hasRegioned ? current.longitudeDelta : kSpan});
    });
}

void QZ_CustomMapView::showPhoneLocation(const QZ_CustomAnotation &watch, bool hasRegioned)
{
    mCanMoveWithUserloc = true;
    mContentType = Phone;
    clearAllAnotationAndPath();
    // Has to be set before setShowsUserLocation, which may place the phone's pin at once and does
    // so only while the watch shown has a device ID.
    mShown = watch;
    if (isGoogle()) {
        mMarkers->setGoogleMyPostionEnable(true, true, false);
        return;
    }
    setShowsUserLocation(true);
    // Must follow setShowsUserLocation, which switches following off.
    mMap->setFollowsUserLocation(true);
    const bool watchLocated = watch.isLocated();
    if (!watchLocated && !mMap->userLocation().isValid())
        return; // the phone's first fix centres the map: it is followed
    const QGeoCoordinate watchCentre = watch.coordinate;
    later([this, watchCentre, watchLocated, hasRegioned] {
        // Following the phone: on it as soon as its position is known, else on the watch until
        // the phone's first fix.
        const QGeoCoordinate phone = mMap->userLocation();
        // Asked when the step runs and not when it is queued: if following has ended by then, the
        // map goes to the watch, or stays where it is when the watch has no position.
        const bool onPhone = phone.isValid() && mMap->followsUserLocation();
        if (!onPhone && !watchLocated)
            return;
        const QZ_CoordinateRegion current = mMap->region();
        mMap->setRegion({onPhone ? phone : watchCentre, hasRegioned ? current.latitudeDelta : kSpan,
                         hasRegioned ? current.longitudeDelta : kSpan});
    });
}

// Without effect in the other modes and on Google.
void QZ_CustomMapView::followPhoneAgain()
{
    if (mContentType != Phone || isGoogle())
        return;
    mMap->setFollowsUserLocation(true);
    mMap->setCenter(mMap->userLocation());
}

void QZ_CustomMapView::showAllDeviceLocation(const QList<QZ_CustomAnotation> &watches, const QZ_CustomAnotation &curWatch,
                                             bool hasReginoned, const std::optional<QZ_CameraPosition> &gCamera)
{
    mCanMoveWithUserloc = false;
    mContentType = AllWatches;
    mShown = curWatch;
    clearAllButPins();

    if (isGoogle()) {
        mMarkers->setGoogleMyPostionEnable(true, false, false);
        for (const QZ_CustomAnotation &watch : watches) {
            // A watch whose accuracy is unknown still gets its marker, without a circle.
            if (watch.isLocated())
                addWatch(watch);
        }
        // A camera handed in wins over fitting. With neither a camera nor a marker the map stays
        // where it is.
        if (gCamera)
            mMap->setCamera(*gCamera);
        else if (!mMarkers->googleMarkerArray().isEmpty())
            mMarkers->googelFitBounds(kWatchZoom);
        return;
    }

    setShowsUserLocation(true);
    // The map is centred on the current watch or, if that has no position, on the last located one
    // in the list. It stays empty when no watch is located, and then the map is not moved.
    std::optional<QGeoCoordinate> center;
    if (curWatch.isLocated())
        center = curWatch.coordinate;
    QList<QGeoCoordinate> shown;
    QList<QZ_CustomAnotation> pins;
    for (const QZ_CustomAnotation &watch : watches) {
        if (!watch.isLocated())
            continue;
        if (!curWatch.isLocated())
            center = watch.coordinate; // the last valid watch in list order
        pins.append(watch);
        addWatch(watch);
        shown.append(watch.coordinate);
    }
    showPins(pins);
    if (!center)
        return;
    if (hasReginoned) {
        later([this, center = *center] {
            const QZ_CoordinateRegion current = mMap->region();
            mMap->setRegion({center, current.latitudeDelta, current.longitudeDelta});
        });
        return;
    }
    // Starts as the centre itself, so a single watch gives the distance 0, hence ratio 0 and the
    // smallest span.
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
    // Scales the span so that the farthest watch ends up 150 points from the centre. At 600 points
    // the ratio is 4, and a span of 0.02 becomes 0.08. At 75 points it is 0.5, and 0.02 would
    // become 0.01, so 0.015 is used. The ratio is measured now but applied to the span read in the
    // queued step, so it fits only if the zoom does not change in between.
    const double ratio = std::hypot(a.x() - b.x(), a.y() - b.y()) / kFarthestWatchPoints;
    later([this, center = *center, ratio] {
        const QZ_CoordinateRegion current = mMap->region();
        const double lat = ratio * current.latitudeDelta;
        const double lon = ratio * current.longitudeDelta;
        // If either span is too small, both are replaced.
        if (lat < kSpan || lon < kSpan)
            mMap->setRegion({center, kSpan, kSpan});
        else
            mMap->setRegion({center, lat, lon});
    });
}

// The mode and the watch shown are kept, so a later phone fix is still handled according to them.
void QZ_CustomMapView::clearAllAnotationAndPath()
{
    mPins.clear();
    mMarkers->clear();
    mCircles.clrAllCircleMarker();
}

// Following ends whether the phone is shown or hidden; a caller that wants it has to switch it on
// afterwards.
void QZ_CustomMapView::setShowsUserLocation(bool shows)
{
    mMap->setFollowsUserLocation(false);
    mMap->setShowsUserLocation(shows);
    if (!shows)
        mPins.removePhonePin();
    else if (mMap->userLocation().isValid())
        placePhonePin(mMap->userLocation()); // already known: no need to wait for the next fix
}

void QZ_CustomMapView::placePhonePin(const QGeoCoordinate &position)
{
    // The phone's pin, while a watch is shown.
    if (!mShown.mDeviceID.isEmpty())
        mPins.placePhonePin(position);
}

// A Google fix is queued behind the steps already waiting, an AMap fix is handled at once.
void QZ_CustomMapView::onUserLocation(const QGeoCoordinate &position)
{
    if (isGoogle())
        later([this, position] { mMarkers->onGoogleMyLocation(position); });
    else
        onAMapUserLocation(position);
}

void QZ_CustomMapView::onAMapUserLocation(const QGeoCoordinate &position)
{
    // Only both coordinates at 0 together count as no position; a place on the equator or the zero
    // meridian passes.
    if (!position.isValid() || (position.latitude() == 0 && position.longitude() == 0))
        return;
    placePhonePin(position);
    // In these two modes the fix is reported and the map is not moved from here. In the
    // current-watch mode the delegate hears nothing of it.
    if (mContentType == Phone || mContentType == AllWatches) {
        mCanMoveWithUserloc = false;
        if (mDelegate)
            mDelegate->mMapViewDidUpdateUserLocation(this, position);
        return;
    }
    // Stands in for a watch without a position: the map is centred once on the phone with its zoom
    // kept. Switching the user location off also removes the phone pin placed just above.
    if (!mShown.isLocated() && mCanMoveWithUserloc) {
        setShowsUserLocation(false);
        later([this, position] {
            const QZ_CoordinateRegion current = mMap->region();
            mMap->setRegion({position, current.latitudeDelta, current.longitudeDelta});
        });
    }
}

void QZ_CustomMapView::onCameraChanged()
{
    if (!mDelegate)
        return;
    if (!isGoogle()) {
        mDelegate->mMapViewUpdateRegion(this, mMap->region());
        return;
    }
    const QZ_CameraPosition camera = mMap->camera();
    // A camera aimed at exactly 0, 0 is not reported.
    if (camera.target.latitude() != 0 || camera.target.longitude() != 0)
        mDelegate->googleMapViewDidUpdateCamera(this, camera);
}
