/*
 * Follows the phone's position on the map and answers marker taps. Turning the location layer on
 * can arm a single camera move, which the next valid position uses up; later positions redraw the
 * phone's marker and are signalled only when far enough from the last signalled one. A tap moves
 * the camera unless the delegate handles it, and a tap on a watch also opens a callout host.
 */
#include "QZ_GoogleMarkerLayer.h"

#include "QZ_CustomMapViewDelegate.h"
#include "QZ_GoogleCustomMarker.h"
#include "QZ_GoogleMarkerCustomWindowView.h"
#include "QZ_KeyWindow.h"
#include "QZ_MapView.h"

QZ_GoogleMarkerLayer::QZ_GoogleMarkerLayer(QZ_MapView *map, QWidget *host)
    : QObject(host), QZ_GoogleMarkerViews(map), mHost(host)
{
}

void QZ_GoogleMarkerLayer::later(std::function<void()> step)
{
    // The next turn of the main loop, in the order queued with the map's other steps.
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void QZ_GoogleMarkerLayer::setGoogleMyPostionEnable(bool enable, bool isNeedCameraTo, bool hiddenPhonePos)
{
    // Switching off leaves both flags as they were.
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
        // Coordinates 0,0 mean nothing signalled yet, so this position is signalled below however
        // near the last one was, unless the layer is to be hidden.
        mLastPhone = QGeoCoordinate(0, 0);
        if (mHidePhonePosAfterRefresh) {
            later([this] { mMap->setShowsUserLocation(false); });
            return;
        }
    }
    showSelfPostionMarker(position);
    const bool none = mLastPhone.latitude() == 0 && mLastPhone.longitude() == 0;
    // Measured from the last signalled position, not the last received: two 30 m moves in one
    // direction make 60 m, and the second is signalled.
    if (!none && mLastPhone.distanceTo(position) <= kPhoneReportMetres)
        return;
    mLastPhone = position;
    emit phoneMoved(position);
}

void QZ_GoogleMarkerLayer::tapMarker(int marker)
{
    QZ_GoogleCustomMarker *phone = selfPostionMarker();
    const bool isPhone = phone && phone->googleMarker == marker;
    QZ_GoogleCustomMarker *watch = findTheCustomMarker(marker);
    if (!watch && !isPhone)
        return;
    if (!mDelegate || !mDelegate->googleMapViewDidTapMarker(mMap, marker))
        mMap->setCamera({watch ? watch->position() : phone->position(), kPhoneZoom});
    if (watch) {
        QWidget *window = QZ_KeyWindow::window() ? QZ_KeyWindow::window() : mHost->window();
        auto *host = new QZ_GoogleMarkerCustomWindowView(QRect(0, 0, mHost->width(), mHost->height()), window);
        host->mLocType = watch->mLocTypeStr;
        host->mCanShowCallOut = true;
        host->mDeviceID = watch->mDeviceID;
        host->setMDelegate(mDelegate);
        host->mAnnoType = 0;
        // Builds the ring from the fields set above, so it has to follow them.
        host->setSelected(true);
        host->show();
        host->raise();
    }
    if (mDelegate)
        mDelegate->customMapViewSelectDevice(watch ? watch->mDeviceID : QString());
}
