#pragma once

#include "QZ_CustomAnotation.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <memory>
#include <optional>

class QWidget;
class QZ_CustomMapViewDelegate;
class QZ_GoogleCustomMarker;
class QZ_MapView;

// The map's markers on the Google vocabulary: a marker with the round portrait for each watch
// shown, the camera fitted to them, the phone's own marker where the map's location layer puts
// it, and a tapped watch's callout over the window.
class QZ_GoogleMarkerLayer : public QObject {
    Q_OBJECT
public:
    static constexpr double kPhoneZoom = 16;
    static constexpr double kFitPadding = 100;
    static constexpr double kPhoneReportMetres = 50;
    static inline const QPointF kMarkerAnchor{0.5, 0.88};

    // host: the widget the callout covers.
    QZ_GoogleMarkerLayer(QZ_MapView *map, QWidget *host);
    ~QZ_GoogleMarkerLayer() override;

    void setDelegate(QZ_CustomMapViewDelegate *delegate) { mDelegate = delegate; }
    void addGoogleMarker(const QZ_CustomAnotation &watch);
    // Every watch's marker and the phone's.
    void clear();
    // One watch at this zoom, more with all of them in view.
    void googelFitBounds(double zoom);
    // The map's location layer on or off; turned on, isNeedCameraTo turns the map to the phone's
    // next position, after which hiddenPhonePos turns the layer off again.
    void setGoogleMyPostionEnable(bool enable, bool isNeedCameraTo, bool hiddenPhonePos);
    void onGoogleMyLocation(const QGeoCoordinate &position);
    // A marker tapped, as the map reports it.
    void tapMarker(int marker);

    const QList<QZ_GoogleCustomMarker *> &googleMarkerArray() const { return mGoogleMarkers; }
    QZ_GoogleCustomMarker *selfPostionMarker() const { return mSelfMarker.get(); }
    QGeoCoordinate lastPhonePostion() const { return mLastPhone; }
    bool isFirstShowPhonePos() const { return mFirstPhonePos; }
    // Where the marker of the watch (or "iPhone") stands, in the map view's coordinates.
    std::optional<QRectF> markerFrame(const QString &deviceID) const;

signals:
    // The phone moved far enough to be told.
    void phoneMoved(const QGeoCoordinate &position);

private:
    void showSelfPostionMarker(const QGeoCoordinate &position);
    void clrSelfPostionMarker();
    QZ_GoogleCustomMarker *findTheCustomMarker(int marker) const;
    void later(std::function<void()> step);

    QZ_MapView *mMap;
    QWidget *mHost;
    QZ_CustomMapViewDelegate *mDelegate = nullptr;
    QList<QZ_GoogleCustomMarker *> mGoogleMarkers;
    std::unique_ptr<QZ_GoogleCustomMarker> mSelfMarker;
    bool mFirstPhonePos = true;
    bool mHidePhonePosAfterRefresh = false;
    QGeoCoordinate mLastPhone{0, 0};
};
