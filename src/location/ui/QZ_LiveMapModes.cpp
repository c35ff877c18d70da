/*
 * Switches the live map between its modes and brings back the view each mode was left with.
 * Entering a mode queues the saved region, then has the map redraw its pins; later position
 * updates go through the redraw methods, which queue nothing. The map's own reports come in
 * through saveRegion and saveCamera and feed the next entry. Regions are kept once start() has
 * been called, cameras from the beginning.
 */
#include "QZ_LiveMapModes.h"

#include "QZ_CustomMapView.h"
#include "QZ_GoogleCustomMarker.h"
#include "QZ_GoogleMarkerLayer.h"
#include "QZ_LocationModeBar.h"
#include "QZ_MapView.h"
#include "QZ_SystemConfig.h"

namespace {
QString modeKey(int tag)
{
    return QString::number(tag);
}
} // namespace

QZ_LiveMapModes::QZ_LiveMapModes(QZ_CustomMapView *map, QObject *parent) : QObject(parent), mMap(map) {}

// Before start() there is no region dictionary, so the answer is the same as for a mode without an
// entry.
std::optional<QString> QZ_LiveMapModes::savedRegion(int mode) const
{
    if (!mRegionDic || !mRegionDic->contains(modeKey(mode)))
        return std::nullopt;
    return mRegionDic->value(modeKey(mode));
}

// An absent entry and an empty text count alike as nothing saved.
bool QZ_LiveMapModes::hasSavedRegion(int mode) const
{
    return savedRegion(mode).value_or(QString()).size() > 0;
}

std::optional<QZ_CameraPosition> QZ_LiveMapModes::cameraFor(int mode) const
{
    if (!mCameraDic.contains(modeKey(mode)))
        return std::nullopt;
    return mCameraDic.value(modeKey(mode));
}

std::optional<QZ_CameraPosition> QZ_LiveMapModes::googleCamera(int mode) const
{
    return QZ_SystemConfig::shareSystemConfig()->mapType() == QZ_SystemConfig::kMapTypeGoogle ? cameraFor(mode) : std::nullopt;
}

// The queued call belongs to this object, so it is dropped if the object is destroyed before the
// main loop turns.
bool QZ_LiveMapModes::restoreRegion(int mode)
{
    if (!hasSavedRegion(mode))
        return false;
    const QStringList parts = savedRegion(mode)->split(QLatin1Char(':'));
    if (parts.size() == 4) {
        // "22.5:114.1:0.02:0.03" gives the centre 22.5, 114.1 with spans of 0.02 and 0.03 degrees.
        const QZ_CoordinateRegion restored{QGeoCoordinate(parts.at(0).toDouble(), parts.at(1).toDouble()), parts.at(2).toDouble(),
                                           parts.at(3).toDouble()};
        // After the mode switch that asked for it, on the next turn of the main loop.
        QMetaObject::invokeMethod(this, [this, restored] { mMap->setMRegion(restored); }, Qt::QueuedConnection);
    }
    return true;
}

// The region is looked up under the mode passed in, the camera under WatchMode, so mode 0 can
// still hand over a Google camera.
void QZ_LiveMapModes::showCurWatch(int mode, const QZ_CustomAnotation &watch)
{
    const bool restored = restoreRegion(mode);
    // A mode entered anew starts with no pin selected.
    mMap->clearAllAnotationAndPath();
    mMap->showCurWatchLocation(watch, restored, googleCamera(QZ_LocationModeBar::WatchMode));
}

void QZ_LiveMapModes::showPhone(int mode, const QZ_CustomAnotation &watch)
{
    mMap->showPhoneLocation(watch, restoreRegion(mode));
}

void QZ_LiveMapModes::showAllWatches(int mode, const QList<QZ_CustomAnotation> &watches, const QZ_CustomAnotation &curWatch)
{
    const bool restored = restoreRegion(mode);
    mMap->clearAllAnotationAndPath();
    mMap->showAllDeviceLocation(watches, curWatch, restored, googleCamera(QZ_LocationModeBar::AllMode));
}

// The pins are not cleared first, unlike on entering the mode, and the saved region is only
// announced to the map, not set again.
void QZ_LiveMapModes::redrawCurWatch(const QZ_CustomAnotation &watch)
{
    mMap->showCurWatchLocation(watch, hasSavedRegion(QZ_LocationModeBar::WatchMode), cameraFor(QZ_LocationModeBar::WatchMode));
}

void QZ_LiveMapModes::redrawAllWatches(const QList<QZ_CustomAnotation> &watches, const QZ_CustomAnotation &curWatch)
{
    mMap->showAllDeviceLocation(watches, curWatch, hasSavedRegion(QZ_LocationModeBar::AllMode), cameraFor(QZ_LocationModeBar::AllMode));
}

// The field order must match restoreRegion. %lf writes six decimals with a point, so 22.5 is kept
// as "22.500000", exact to about 0.1 m.
void QZ_LiveMapModes::saveRegion(int mode, const QZ_CoordinateRegion &region)
{
    if (mRegionDic)
        mRegionDic->insert(modeKey(mode), QString::asprintf("%lf:%lf:%lf:%lf", region.center.latitude(), region.center.longitude(),
                                                            region.latitudeDelta, region.longitudeDelta));
}

void QZ_LiveMapModes::saveCamera(int mode, const QZ_CameraPosition &camera)
{
    mCameraDic.insert(modeKey(mode), camera);
}

// Looks through the watches' markers first, and takes the phone's marker only when none of them
// matched.
bool QZ_LiveMapModes::focusMarker(QZ_MapView *map, int marker, int mode)
{
    std::optional<QGeoCoordinate> position;
    const QZ_GoogleMarkerLayer *markers = mMap->markerLayer();
    for (const QZ_GoogleCustomMarker *watch : markers->googleMarkerArray())
        if (watch->googleMarker == marker)
            position = watch->position();
    if (!position && markers->selfPostionMarker() && markers->selfPostionMarker()->googleMarker == marker)
        position = markers->selfPostionMarker()->position();
    if (!map || !position)
        return false;
    const std::optional<QZ_CameraPosition> saved = cameraFor(mode);
    // Without a camera saved for the mode the zoom is 16; the saved centre is not used either way.
    map->setCamera({*position, saved ? saved->zoom : kMarkerZoom});
    return true;
}
