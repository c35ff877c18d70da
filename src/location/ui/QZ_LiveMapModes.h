#pragma once

#include "QZ_CustomAnotation.h"
#include "QZ_MapGeometry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <optional>

class QZ_CustomMapView;
class QZ_MapView;

// What the live location map shows in each mode (the current watch, the phone, all watches) and
// the view it comes back to when the mode's button is pressed again: the AMap region as text
// ("lat:lon:latDelta:lonDelta", kept from the screen's first appearance on) and the Google
// camera, each kept under the mode's tag.
class QZ_LiveMapModes : public QObject {
    Q_OBJECT
public:
    static constexpr double kMarkerZoom = 16;

    QZ_LiveMapModes(QZ_CustomMapView *map, QObject *parent);

    bool isStarted() const { return mRegionDic.has_value(); }
    void start() { mRegionDic.emplace(); }
    // The region text saved for a mode; none when nothing is saved.
    std::optional<QString> savedRegion(int mode) const;
    std::optional<QZ_CameraPosition> cameraFor(int mode) const;

    // Entering a mode: with the mode's button (mode 0 for the screen's own re-entries, which
    // restore nothing) the view saved for it comes back.
    void showCurWatch(int mode, const QZ_CustomAnotation &watch);
    void showPhone(int mode, const QZ_CustomAnotation &watch);
    void showAllWatches(int mode, const QList<QZ_CustomAnotation> &watches, const QZ_CustomAnotation &curWatch);
    // The mode's view again after positions moved, keeping a saved region's span.
    void redrawCurWatch(const QZ_CustomAnotation &watch);
    void redrawAllWatches(const QList<QZ_CustomAnotation> &watches, const QZ_CustomAnotation &curWatch);

    // The map's reports, kept for the mode shown.
    void saveRegion(int mode, const QZ_CoordinateRegion &region);
    void saveCamera(int mode, const QZ_CameraPosition &camera);
    // A tapped Google marker is centred at the zoom saved for the mode; false when no watch's or
    // the phone's marker was tapped.
    bool focusMarker(QZ_MapView *map, int marker, int mode);

private:
    // A region text that is not empty, set on the next turn of the main loop.
    bool restoreRegion(int mode);
    bool hasSavedRegion(int mode) const;
    std::optional<QZ_CameraPosition> googleCamera(int mode) const;

    QZ_CustomMapView *mMap;
    std::optional<QHash<QString, QString>> mRegionDic;
    QHash<QString, QZ_CameraPosition> mCameraDic;
};
