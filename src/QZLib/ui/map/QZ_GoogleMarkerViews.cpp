/*
 * Keeps one record per marker it puts on the map, a list for the watches and a single one for the
 * phone. The map knows a marker only by the id that addMarker returned, so lookups, frames and
 * removal go through the id stored in the record. A record must therefore outlive the removal of
 * its marker.
 */
#include "QZ_GoogleMarkerViews.h"

#include "QZ_GoogleCustomMarker.h"
#include "QZ_MapView.h"
#include "QZ_PortraitImage.h"

QZ_GoogleMarkerViews::QZ_GoogleMarkerViews(QZ_MapView *map) : mMap(map) {}

QZ_GoogleMarkerViews::~QZ_GoogleMarkerViews()
{
    // Frees the watches' records without a call to the map; clear is what takes the markers off
    // it.
    qDeleteAll(mGoogleMarkers);
}

void QZ_GoogleMarkerViews::addGoogleMarker(const QZ_CustomAnotation &watch)
{
    auto *marker = new QZ_GoogleCustomMarker(watch.coordinate);
    marker->markerType = 0;
    marker->mMortrait = watch.mMortrait;
    marker->mDeviceID = watch.mDeviceID;
    marker->mLocTypeStr = watch.mLocTypeStr;
    // The portrait and device id must be set by now, since getHandleMortrait reads both to compose
    // the icon.
    marker->googleMarker = mMap->addMarker(watch.coordinate, marker->getHandleMortrait(), kMarkerAnchor);
    mGoogleMarkers.append(marker);
}

void QZ_GoogleMarkerViews::clear()
{
    // The ids are needed for removal, so this loop runs before the records are deleted.
    for (QZ_GoogleCustomMarker *marker : std::as_const(mGoogleMarkers))
        mMap->removeMarker(marker->googleMarker);
    qDeleteAll(mGoogleMarkers);
    mGoogleMarkers.clear();
    clrSelfPostionMarker();
}

void QZ_GoogleMarkerViews::googelFitBounds(double zoom)
{
    // A single position spans no area to fit, so the zoom comes from the caller; with several
    // watches that zoom is not used.
    if (mGoogleMarkers.size() == 1) {
        mMap->setCamera({mGoogleMarkers.first()->position(), zoom});
        return;
    }
    QList<QGeoCoordinate> positions;
    for (const QZ_GoogleCustomMarker *marker : std::as_const(mGoogleMarkers))
        positions.append(marker->position());
    mMap->setCamera(mMap->cameraForBounds(positions, kFitPadding));
}

void QZ_GoogleMarkerViews::showSelfPostionMarker(const QGeoCoordinate &position)
{
    clrSelfPostionMarker();
    mSelfMarker = std::make_unique<QZ_GoogleCustomMarker>(position);
    mSelfMarker->markerType = 1;
    mSelfMarker->googleMarker =
        mMap->addMarker(position, QZ_PortraitImage::named(QStringLiteral("qzloc_phonePin.png")), kMarkerAnchor);
}

void QZ_GoogleMarkerViews::clrSelfPostionMarker()
{
    if (!mSelfMarker)
        return;
    mMap->removeMarker(mSelfMarker->googleMarker);
    mSelfMarker.reset();
}

QZ_GoogleCustomMarker *QZ_GoogleMarkerViews::findTheCustomMarker(int marker) const
{
    // The phone's record is not in this list, so its marker id yields nullptr.
    for (QZ_GoogleCustomMarker *custom : mGoogleMarkers)
        if (custom->googleMarker == marker)
            return custom;
    return nullptr;
}

std::optional<QRectF> QZ_GoogleMarkerViews::markerFrame(const QString &deviceID) const
{
    // Stays 0 when no record matches; the empty result then rests on markerRect giving an empty
    // rectangle for that id.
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
