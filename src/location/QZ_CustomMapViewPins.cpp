// The facade's pins, circles and phone position on both vocabularies, and the map's reports.
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomCallOutView.h"
#include "QZ_CustomMapView.h"
#include "QZ_CustomMapViewDelegate.h"
#include "QZ_GoogleCustomMarker.h"
#include "QZ_GoogleMarkerCustomWindowView.h"
#include "QZ_KeyWindow.h"
#include "QZ_MapView.h"
#include "QZ_PortraitImage.h"
#include "QZ_WatchLocation.h"

// The annotation and its view are appended together, so the same index in both lists means the
// same watch. Without a positive radius the watch gets its pin and no circle.
void QZ_CustomMapView::addAnnotation(const QZ_CustomAnotation &annotation, double radius)
{
    mAnnotations.append(annotation);
    if (radius > 0)
        mCircles.append(mMap->addCircle(annotation.coordinate, radius, circleColor(annotation.mLocTypeStr.toInt())));
    mViews.append(viewForAnnotation(annotation));
}

// The order of the setters counts: the portrait falls back to an image chosen by device ID, so the
// ID comes first, and the type comes last because it settles which parts are shown.
QZ_CustomAnotationView *QZ_CustomMapView::viewForAnnotation(const QZ_CustomAnotation &annotation)
{
    auto *view = new QZ_CustomAnotationView(mMap, annotation.coordinate, this);
    view->setMLocType(annotation.mLocTypeStr);
    view->setMCanShowCallOut(true);
    view->setMDeviceID(annotation.mDeviceID);
    view->setMDelegate(mDelegate);
    view->setMMortrait(annotation.mMortrait);
    view->setMAnnoType(0);
    return view;
}

// The phone's pin goes last, so searches through this list meet the watches first.
QList<QZ_CustomAnotationView *> QZ_CustomMapView::watchAndPhonePins() const
{
    QList<QZ_CustomAnotationView *> views = annotationViews();
    if (mPhonePin)
        views.append(mPhonePin);
    return views;
}

// Null for a marker that belongs to neither a watch nor the phone.
QZ_CustomAnotationView *QZ_CustomMapView::viewOfMarker(int marker) const
{
    const QList<QZ_CustomAnotationView *> views = watchAndPhonePins();
    for (QZ_CustomAnotationView *view : views)
        if (view->markerId() == marker)
            return view;
    return nullptr;
}

namespace {
// The pins' heads are round; their middle lies this fraction of the pin's width below its top.
constexpr double kHeadDepth = 0.47;
} // namespace

std::optional<QPoint> QZ_CustomMapView::pinHeadPoint(const QString &deviceID) const
{
    // Measured from the width and not the height, since the head is round: a pin 30 wide with its
    // top at 200 has its middle at 214.1.
    const auto head = [](const QRectF &pin) {
        return QPointF(pin.center().x(), pin.top() + kHeadDepth * pin.width());
    };
    if (!isGoogle()) {
        const QList<QZ_CustomAnotationView *> views = watchAndPhonePins();
        for (const QZ_CustomAnotationView *view : views) {
            if (view->mDeviceID() != deviceID)
                continue;
            // The logical frame's dot box stands centred on the coordinate.
            const QPointF dotBox = mMap->pointForCoordinate(view->coordinate())
                                   - QPointF(QZ_CustomAnotationView::kDotSide, QZ_CustomAnotationView::kDotSide) / 2;
            // The pin's frame is relative to the dot box, so it is moved to where the box stands
            // on the map. A coordinate drawn at (300, 400) puts the box's corner at (291.5,
            // 391.5).
            return mMap->mapTo(this, head(view->pinFrame().translated(dotBox)).toPoint());
        }
        return std::nullopt;
    }
    int markerId = 0;
    if (deviceID == QLatin1String("iPhone") && mSelfMarker)
        markerId = mSelfMarker->googleMarker;
    // The search does not stop at a match: were an ID there twice, the later marker would count.
    for (const QZ_GoogleCustomMarker *marker : mGoogleMarkers)
        if (marker->mDeviceID == deviceID)
            markerId = marker->googleMarker;
    const QRectF icon = mMap->markerRect(markerId);
    if (icon.isEmpty())
        return std::nullopt;
    return mMap->mapTo(this, head(icon).toPoint());
}

// At most one pin is selected through here: the former one closes its ring before the next opens.
// Null only deselects, and the delegate is not told of that.
void QZ_CustomMapView::selectAnnotationView(QZ_CustomAnotationView *view)
{
    if (mSelected && mSelected != view)
        mSelected->setSelected(false);
    mSelected = view;
    if (!view)
        return;
    // Handed over before setSelected, because a ring built there takes the delegate the view holds
    // at that moment.
    view->setMDelegate(mDelegate);
    // Raised above the other pins by the map; its ring stands above them all.
    view->setSelected(true);
    if (QZ_CustomCallOutView *callout = view->mCalloutView()) {
        // Keep the opened ring (and a margin round it) on the map.
        const QRectF ring = QRectF(callout->frame()).adjusted(-kCalloutMargin, -kCalloutMargin, kCalloutMargin, kCalloutMargin);
        const QRectF frame(QPointF(0, 0), QSizeF(mMap->size()));
        if (!frame.contains(ring)) {
            const QSizeF shift = offsetToContainRect(ring, frame);
            // Moving the centre by minus the shift moves the content by plus the shift. With a
            // shift of (20, 0) on a map 400 wide, the point at x = 180 becomes the centre and the
            // ring slides 20 points to the right.
            mMap->setCenter(mMap->coordinateForPoint(frame.center() - QPointF(shift.width(), shift.height())));
        }
    }
    // Reported for every pin selected, also one that opens no ring; the phone's pin reports the ID
    // "iPhone".
    if (mDelegate)
        mDelegate->customMapViewSelectDevice(view->mDeviceID());
}

void QZ_CustomMapView::setShowsUserLocation(bool shows)
{
    // Dropped in both cases, so following must be requested after this call.
    mMap->setFollowsUserLocation(false);
    mMap->setShowsUserLocation(shows);
    if (!shows)
        removePhonePin();
    else if (mMap->userLocation().isValid())
        placePhonePin(mMap->userLocation()); // already known: no need to wait for the next fix
}

void QZ_CustomMapView::removePhonePin()
{
    delete mPhonePin;
}

void QZ_CustomMapView::placePhonePin(const QGeoCoordinate &position)
{
    // The phone's pin, while a watch record is shown.
    if (mDevice.isEmpty())
        return;
    // An existing pin is moved and not rebuilt, so there is one phone pin however many fixes
    // arrive.
    if (mPhonePin) {
        mPhonePin->setCoordinate(position);
        return;
    }
    mPhonePin = new QZ_CustomAnotationView(mMap, position, this);
    mPhonePin->setMLocType(QString());
    // The ID under which pinHeadPoint finds the phone.
    mPhonePin->setMDeviceID(QStringLiteral("iPhone"));
    mPhonePin->setMCanShowCallOut(false);
    // Type 1 brings the phone's image and hides the portrait label.
    mPhonePin->setMAnnoType(1);
}

void QZ_CustomMapView::onUserLocation(const QGeoCoordinate &position)
{
    // Queued, so that steps already waiting, such as switching the user location on or off, run
    // before the fix is handled.
    if (isGoogle())
        later([this, position] { onGoogleMyLocation(position); });
    else
        onAMapUserLocation(position);
}

void QZ_CustomMapView::onAMapUserLocation(const QGeoCoordinate &position)
{
    // Checked before the pin is placed, so an unusable fix leaves the phone's pin where it was.
    if (!position.isValid() || (position.latitude() == 0 && position.longitude() == 0))
        return;
    placePhonePin(position);
    if (mContentType == Phone || mContentType == AllWatches) {
        mCanMoveWithUserloc = false;
        if (mDelegate)
            mDelegate->mMapViewDidUpdateUserLocation(this, position);
        return;
    }
    if (!isValidLocation(mDevice.value(QStringLiteral("loc"))) && mCanMoveWithUserloc) {
        // Ends the updates after this one fix, so the map is centred once and does not keep moving
        // with the phone.
        setShowsUserLocation(false);
        later([this, position] {
            const QZ_CoordinateRegion current = mMap->region();
            mMap->setRegion({position, current.latitudeDelta, current.longitudeDelta});
        });
    }
}

void QZ_CustomMapView::addGoogleMarker(const QZ_CustomAnotation &watch, double radius)
{
    auto *marker = new QZ_GoogleCustomMarker(watch.coordinate);
    marker->markerType = 0;
    marker->mMortrait = watch.mMortrait;
    marker->mDeviceID = watch.mDeviceID;
    marker->mLocTypeStr = watch.mLocTypeStr;
    // The id returned by the map is kept in the record; taps and frame lookups are matched by it.
    marker->googleMarker = mMap->addMarker(watch.coordinate, marker->getHandleMortrait(), kMarkerAnchor);
    mGoogleMarkers.append(marker);
    showGoogleCircleMarker(watch.coordinate, watch.mLocTypeStr.toInt(), radius);
}

void QZ_CustomMapView::showGoogleCircleMarker(const QGeoCoordinate &position, int locType, double radius)
{
    // The marker is already on the map by now; only the circle is left out.
    if (radius <= 0)
        return;
    const QColor colour = circleColor(locType);
    mCircles.append(mMap->addCircle(position, radius, colour, colour, 1));
}

void QZ_CustomMapView::googelFitBounds(double zoom)
{
    // A single position has no extent to fit, so the given zoom is used; with several markers the
    // zoom follows from their bounds and the argument is ignored.
    if (mGoogleMarkers.size() == 1) {
        mMap->setCamera({mGoogleMarkers.first()->position(), zoom});
        return;
    }
    QList<QGeoCoordinate> positions;
    for (const QZ_GoogleCustomMarker *marker : std::as_const(mGoogleMarkers))
        positions.append(marker->position());
    mMap->setCamera(mMap->cameraForBounds(positions, kFitPadding));
}

// The two flags take effect with the next fix and are set at once, while the switch itself is
// queued. Disabling leaves them untouched.
void QZ_CustomMapView::setGoogleMyPostionEnable(bool enable, bool isNeedCameraTo, bool hiddenPhonePos)
{
    if (enable) {
        mFirstPhonePos = isNeedCameraTo;
        mHidePhonePosAfterRefresh = hiddenPhonePos;
    }
    later([this, enable] {
        if (mMap->showsUserLocation() != enable)
            mMap->setShowsUserLocation(enable);
    });
}

// The old phone marker goes with every call, even when the new position is invalid. The first fix
// after enabling with isNeedCameraTo moves the camera to the phone; if the phone is to be hidden
// afterwards, that is all it does, with no marker and no report.
void QZ_CustomMapView::onGoogleMyLocation(const QGeoCoordinate &position)
{
    clrSelfPostionMarker();
    if (!position.isValid())
        return;
    if (mFirstPhonePos) {
        mMap->setCamera({position, kPhoneZoom});
        mFirstPhonePos = false;
        // The position 0, 0 stands for nothing reported yet, so the distance check below cannot
        // hold this fix back.
        mLastPhone = QGeoCoordinate(0, 0);
        if (mHidePhonePosAfterRefresh) {
            later([this] { mMap->setShowsUserLocation(false); });
            return;
        }
    }
    showSelfPostionMarker(position);
    const bool none = mLastPhone.latitude() == 0 && mLastPhone.longitude() == 0;
    // Compared with the last reported position and not the last received one, so small steps add
    // up until they exceed the limit. Exactly at the limit nothing is reported, though the marker
    // has moved.
    if (!none && distanceOfTwoPosition(mLastPhone, position) <= kPhoneReportMetres)
        return;
    mLastPhone = position;
    if (mDelegate)
        mDelegate->googleMapViewDidUpdateUserLocation(this, position);
}

// Call clrSelfPostionMarker first: replacing the record drops the old marker's id, and the old
// marker would stay on the map with nothing left to remove it by.
void QZ_CustomMapView::showSelfPostionMarker(const QGeoCoordinate &position)
{
    mSelfMarker = std::make_unique<QZ_GoogleCustomMarker>(position);
    mSelfMarker->markerType = 1;
    mSelfMarker->googleMarker =
        mMap->addMarker(position, QZ_PortraitImage::named(QStringLiteral("qzloc_phonePin.png")), kMarkerAnchor);
}

void QZ_CustomMapView::clrSelfPostionMarker()
{
    if (!mSelfMarker)
        return;
    // Removed before the reset, because the record holds the id.
    mMap->removeMarker(mSelfMarker->googleMarker);
    mSelfMarker.reset();
}

// Searches the watches only, so the phone's marker gives null; tapMarker checks for that one
// separately.
QZ_GoogleCustomMarker *QZ_CustomMapView::findTheCustomMarker(int marker) const
{
    for (QZ_GoogleCustomMarker *custom : mGoogleMarkers)
        if (custom->googleMarker == marker)
            return custom;
    return nullptr;
}

void QZ_CustomMapView::tapMarker(int marker)
{
    const bool isPhone = mSelfMarker && mSelfMarker->googleMarker == marker;
    QZ_GoogleCustomMarker *watch = findTheCustomMarker(marker);
    // Taps on markers that are neither a watch's nor the phone's are ignored.
    if (!watch && !isPhone)
        return;
    // The camera moves here unless a delegate answers true; without a delegate it does so on each
    // tap.
    if (!mDelegate || !mDelegate->googleMapViewDidTapMarker(mMap, marker))
        mMap->setCamera({watch ? watch->position() : mSelfMarker->position(), kPhoneZoom});
    if (watch) {
        // The callout's host is a child of the key window, or of this view's own window if there
        // is none, but it has the size of this view.
        QWidget *window = QZ_KeyWindow::window() ? QZ_KeyWindow::window() : this->window();
        auto *host = new QZ_GoogleMarkerCustomWindowView(QRect(0, 0, width(), height()), window);
        host->mLocType = watch->mLocTypeStr;
        host->mCanShowCallOut = true;
        host->mDeviceID = watch->mDeviceID;
        host->setMDelegate(mDelegate);
        host->mAnnoType = 0;
        host->setSelected(true);
        host->show();
        host->raise();
    }
    // A tap on the phone reports an empty ID, unlike the AMap pin with its "iPhone".
    if (mDelegate)
        mDelegate->customMapViewSelectDevice(watch ? watch->mDeviceID : QString());
}

void QZ_CustomMapView::onCameraChanged()
{
    if (!mDelegate)
        return;
    // The two vocabularies report in different terms: a region here, a camera below.
    if (!isGoogle()) {
        mDelegate->mMapViewUpdateRegion(this, mMap->region());
        return;
    }
    const QZ_CameraPosition camera = mMap->camera();
    if (camera.target.latitude() != 0 || camera.target.longitude() != 0)
        mDelegate->googleMapViewDidUpdateCamera(this, camera);
}
