/*
 * Drives the fence screen's map view in two styles, picked by the view's map type: a camera with a
 * zoom level for Google, a region with a span otherwise. The pin and the outline are remembered so
 * that a new one replaces the old. Outline and fit read fence points through the same parser,
 * coordinatesOfCors. Once mRegioned is set, by the first pin or by a fit, later pins leave the
 * view where it is.
 */
#include "QZ_FenceMap.h"

#include "QZ_AlertEnigne.h"
#include "QZ_AppColors.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_GlobalData.h"
#include "QZ_GoogleCustomMarker.h"
#include "QZ_MapView.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchLocation.h"

#include <QTimer>

namespace {
// Exactly 0, 0 is treated as no position; a point such as 0, 10 counts as real.
bool isOrigin(const QGeoCoordinate &c)
{
    return c.latitude() == 0 && c.longitude() == 0;
}
} // namespace

QZ_FenceMap::QZ_FenceMap(QZ_MapView *map, const QString &imei, QObject *parent) : QObject(parent), mMap(map)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QGeoCoordinate latest = QZ_WatchLocation::coordinateOfLoc(data->getOneDeviceLatestData(imei).value(QZ_SocketKeys::kLoc).toMap());
    if (isGoogle()) {
        mMap->setCamera({latest, kGoogleZoom});
        return;
    }
    mMap->setShowsScale(true);
    if (!isOrigin(latest))
        mMap->setRegion({latest, kSpan, kSpan});
    // Applied after the region above, so a valid known location wins when both are present.
    const QVariantMap known = data->getDeviceLatestLocation(imei);
    if (QZ_WatchLocation::isValidLocation(known))
        mMap->setRegion({QZ_WatchLocation::coordinateOfLoc(known), kSpan, kSpan});
}

QZ_FenceMap::~QZ_FenceMap() = default;

bool QZ_FenceMap::isGoogle() const
{
    return mMap->mapType() == QZ_SystemConfig::kMapTypeGoogle;
}

int QZ_FenceMap::pinMarker() const
{
    return mAMapPin ? mAMapPin->markerId() : mGooglePin;
}

void QZ_FenceMap::showWatch(const QGeoCoordinate &position, const QString &imei, const QImage &portrait)
{
    if (isGoogle()) {
        // The old marker goes before its id, the only handle to it, is overwritten; 0 means no pin
        // yet.
        if (mGooglePin)
            mMap->removeMarker(mGooglePin);
        QZ_GoogleCustomMarker marker(position);
        marker.mMortrait = portrait;
        marker.mDeviceID = imei;
        mGooglePin = mMap->addMarker(position, marker.getHandleMortrait(), kPinAnchor);
    } else {
        // Destroys the old pin first; assigning alone would build the new one while the old still
        // exists.
        mAMapPin.reset();
        mAMapPin = std::make_unique<QZ_CustomAnotationView>(mMap, position);
        mAMapPin->setMDeviceID(imei);
        mAMapPin->setMMortrait(portrait);
        // The fence screen shows where the watch is; its functions are elsewhere.
        mAMapPin->setMCanShowCallOut(false);
    }
    if (mRegioned)
        return;
    // Set before the deferred step runs, so a second position in the same turn does not queue
    // another centring.
    mRegioned = true;
    later([this, position] {
        if (isGoogle())
            mMap->setCamera({position, kGoogleZoom});
        else
            mMap->setRegion({position, kSpan, kSpan});
    });
}

void QZ_FenceMap::showFence(const QVariantMap &fence)
{
    if (mOutline)
        mMap->removeOverlay(mOutline);
    // Cleared before the early return, so a fence without points leaves no id of a removed overlay
    // behind.
    mOutline = 0;
    const QList<QGeoCoordinate> outline = coordinatesOfCors(fence.value(QStringLiteral("cors")).toList());
    if (outline.isEmpty())
        return;
    if (isGoogle())
        mOutline = mMap->addPolygon(outline, Qt::transparent, QZ_AppColors::kActionBlue, kGoogleOutlineWidth);
    else
        mOutline = mMap->addPolygon(outline, kAMapFill, QZ_AppColors::kActionBlue, kAMapOutlineWidth);
}

bool QZ_FenceMap::fitRegion(const QVariantMap &fence, const QGeoCoordinate &watch)
{
    const QList<QGeoCoordinate> outline = coordinatesOfCors(fence.value(QStringLiteral("cors")).toList());
    if (outline.isEmpty())
        return false;
    const bool watchKnown = watch.isValid() && !isOrigin(watch);
    QList<QGeoCoordinate> bounds{watchKnown ? watch : outline.first()};
    for (const QGeoCoordinate &point : outline)
        if (!isOrigin(point))
            bounds << point;
    // The whole fence and the watch in the part of the view the screen's bar leaves free, a
    // margin around them, on either map.
    later([this, bounds] {
        // Worked out when the step runs, so a covered height set after the call but before that
        // still counts. A bar of 100 gives margins of 24 at the left, top and right and 124 at the
        // bottom.
        const QMarginsF padding(kFitPadding, kFitPadding, kFitPadding, kFitPadding + mCoveredBottom);
        mMap->setCamera(mMap->cameraForBounds(bounds, padding));
    });
    mRegioned = true;
    return true;
}

QVariantList QZ_FenceMap::coordinatesOfPoints(const QList<QPointF> &points) const
{
    QVariantList cors;
    for (const QPointF &point : points) {
        const QGeoCoordinate c = mMap->coordinateForPoint(point);
        // Latitude comes first, the order coordinatesOfCors and the inside test read.
        cors << QVariant(QVariantList{c.latitude(), c.longitude()});
    }
    return cors;
}

bool QZ_FenceMap::isInsideFence(const QPointF &point, const QVariantMap &fence) const
{
    const QVariantList cors = fence.value(QStringLiteral("cors")).toList();
    if (cors.isEmpty())
        return false;
    const QGeoCoordinate c = mMap->coordinateForPoint(point);
    // The point carries latitude as x and longitude as y to match the pairs in cors. Only a result
    // of 1 counts as inside.
    return QZ_AlertEnigne::isPointInPolygonPositions(QPointF(c.latitude(), c.longitude()), cors) == 1;
}

QList<QGeoCoordinate> QZ_FenceMap::coordinatesOfCors(const QVariantList &cors)
{
    QList<QGeoCoordinate> coordinates;
    for (const QVariant &item : cors) {
        const QVariantList pair = item.toList();
        // A short pair, or below one whose numbers cannot be read, is dropped, so the outline may
        // have fewer points than the record.
        if (pair.size() < 2)
            continue;
        const auto latitude = QZ_WatchLocation::degrees(pair.first());
        const auto longitude = QZ_WatchLocation::degrees(pair.last());
        if (latitude && longitude)
            coordinates << QGeoCoordinate(*latitude, *longitude);
    }
    return coordinates;
}

// Region changes wait for the next turn of the event loop, when the map has its size.
void QZ_FenceMap::later(std::function<void()> step)
{
    // With this object as context the step is dropped if the object is destroyed first; the queued
    // steps all use it.
    QTimer::singleShot(0, this, std::move(step));
}
