#include "QZ_GoogleMarkerLayer.h"

#include "QZ_CustomMapViewDelegate.h"
#include "QZ_GoogleCustomMarker.h"
#include "QZ_GoogleMarkerCustomWindowView.h"
#include "QZ_KeyWindow.h"
#include "QZ_MapView.h"
#include "QZ_PortraitImage.h"

QZ_GoogleMarkerLayer::QZ_GoogleMarkerLayer(QZ_MapView *map, QWidget *host) : QObject(host), mMap(map), mHost(host) {}

QZ_GoogleMarkerLayer::~QZ_GoogleMarkerLayer()
{
    qDeleteAll(mGoogleMarkers);
}

void QZ_GoogleMarkerLayer::later(std::function<void()> step)
{
    // The next turn of the main loop, in the order queued with the map's other steps.
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void QZ_GoogleMarkerLayer::addGoogleMarker(const QZ_CustomAnotation &watch)
{
    auto *marker = new QZ_GoogleCustomMarker(watch.coordinate);
    marker->markerType = 0;
    marker->mMortrait = watch.mMortrait;
    marker->mDeviceID = watch.mDeviceID;
    marker->mLocTypeStr = watch.mLocTypeStr;
    marker->googleMarker = mMap->addMarker(watch.coordinate, marker->getHandleMortrait(), kMarkerAnchor);
    mGoogleMarkers.append(marker);
}

void QZ_GoogleMarkerLayer::clear()
{
    for (QZ_GoogleCustomMarker *marker : std::as_const(mGoogleMarkers))
        mMap->removeMarker(marker->googleMarker);
    qDeleteAll(mGoogleMarkers);
    mGoogleMarkers.clear();
    clrSelfPostionMarker();
}

void QZ_GoogleMarkerLayer::googelFitBounds(double zoom)
{
    if (mGoogleMarkers.size() == 1) {
        mMap->setCamera({mGoogleMarkers.first()->position(), zoom});
        return;
    }
    QList<QGeoCoordinate> positions;
    for (const QZ_GoogleCustomMarker *marker : std::as_const(mGoogleMarkers))
        positions.append(marker->position());
    mMap->setCamera(mMap->cameraForBounds(positions, kFitPadding));
}

void QZ_GoogleMarkerLayer::setGoogleMyPostionEnable(bool enable, bool isNeedCameraTo, bool hiddenPhonePos)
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

void QZ_GoogleMarkerLayer::onGoogleMyLocation(const QGeoCoordinate &position)
{
    clrSelfPostionMarker();
    if (!position.isValid())
        return;
    if (mFirstPhonePos) {
        mMap->setCamera({position, kPhoneZoom});
        mFirstPhonePos = false;
        mLastPhone = QGeoCoordinate(0, 0);
        if (mHidePhonePosAfterRefresh) {
            later([this] { mMap->setShowsUserLocation(false); });
            return;
        }
    }
    showSelfPostionMarker(position);
    const bool none = mLastPhone.latitude() == 0 && mLastPhone.longitude() == 0;
    if (!none && mLastPhone.distanceTo(position) <= kPhoneReportMetres)
        return;
    mLastPhone = position;
    emit phoneMoved(position);
}

void QZ_GoogleMarkerLayer::showSelfPostionMarker(const QGeoCoordinate &position)
{
    mSelfMarker = std::make_unique<QZ_GoogleCustomMarker>(position);
    mSelfMarker->markerType = 1;
    mSelfMarker->googleMarker =
        mMap->addMarker(position, QZ_PortraitImage::named(QStringLiteral("qzloc_phonePin.png")), kMarkerAnchor);
}

void QZ_GoogleMarkerLayer::clrSelfPostionMarker()
{
    if (!mSelfMarker)
        return;
    mMap->removeMarker(mSelfMarker->googleMarker);
    mSelfMarker.reset();
}

QZ_GoogleCustomMarker *QZ_GoogleMarkerLayer::findTheCustomMarker(int marker) const
{
    for (QZ_GoogleCustomMarker *custom : mGoogleMarkers)
        if (custom->googleMarker == marker)
            return custom;
    return nullptr;
}

std::optional<QRectF> QZ_GoogleMarkerLayer::markerFrame(const QString &deviceID) const
{
    int markerId = 0;
    if (deviceID == QLatin1String("iPhone") && mSelfMarker)
        markerId = mSelfMarker->googleMarker;
    for (const QZ_GoogleCustomMarker *marker : mGoogleMarkers)
        if (marker->mDeviceID == deviceID)
            markerId = marker->googleMarker;
    const QRectF icon = mMap->markerRect(markerId);
    if (icon.isEmpty())
        return std::nullopt;
    return icon;
}

void QZ_GoogleMarkerLayer::tapMarker(int marker)
{
    const bool isPhone = mSelfMarker && mSelfMarker->googleMarker == marker;
    QZ_GoogleCustomMarker *watch = findTheCustomMarker(marker);
    if (!watch && !isPhone)
        return;
    if (!mDelegate || !mDelegate->googleMapViewDidTapMarker(mMap, marker))
        mMap->setCamera({watch ? watch->position() : mSelfMarker->position(), kPhoneZoom});
    if (watch) {
        QWidget *window = QZ_KeyWindow::window() ? QZ_KeyWindow::window() : mHost->window();
        auto *host = new QZ_GoogleMarkerCustomWindowView(QRect(0, 0, mHost->width(), mHost->height()), window);
        host->mLocType = watch->mLocTypeStr;
        host->mCanShowCallOut = true;
        host->mDeviceID = watch->mDeviceID;
        host->setMDelegate(mDelegate);
        host->mAnnoType = 0;
        host->setSelected(true);
        host->show();
        host->raise();
    }
    if (mDelegate)
        mDelegate->customMapViewSelectDevice(watch ? watch->mDeviceID : QString());
}
