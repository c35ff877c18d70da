#pragma once

#include "QZ_AccuracyCircles.h"
#include "QZ_CustomAnotation.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_MapGeometry.h"
#include "QZ_MapPinLayer.h"

#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QZ_CustomMapViewDelegate;
class QZ_GoogleMarkerLayer;
class QZ_MapView;

// One map for both map vocabularies, chosen by the configured map type (10001 AMap: regions and
// annotation views; 10002 Google: cameras and markers). It shows one watch, the phone or all
// watches, each located watch as a pin with its round portrait and an accuracy circle coloured by
// how it was located; fits the map to all watches; and reports selections, taps, region or camera
// changes and phone positions to its delegate. The watches come as their pin records.
// One class over ~400 lines: the three modes on both vocabularies share the watch shown and
// whether the map still follows the phone; the pins, markers and circles are parts of their own.
class QZ_CustomMapView : public QWidget {
    Q_OBJECT
public:
    enum ContentType { CurWatch = 0, Phone = 1, AllWatches = 2 };
    static constexpr double kSpan = 0.015;
    static constexpr double kWatchZoom = 15;
    static constexpr double kFarthestWatchPoints = 150;

    explicit QZ_CustomMapView(const QRect &frame, QWidget *parent = nullptr);
    ~QZ_CustomMapView() override;

    void showCurWatchLocation(const QZ_CustomAnotation &watch, bool hasRegioned, const std::optional<QZ_CameraPosition> &gCamera);
    void showPhoneLocation(const QZ_CustomAnotation &watch, bool hasRegioned);
    // The located watches in the list's order, each with its pin.
    void showAllDeviceLocation(const QList<QZ_CustomAnotation> &watches, const QZ_CustomAnotation &curWatch,
                               bool hasReginoned, const std::optional<QZ_CameraPosition> &gCamera);
    void clearAllAnotationAndPath();
    // Phone mode again after the user dragged the map away: back on the phone, following it.
    void followPhoneAgain();

    static bool isValidLocation(const QVariant &loc);
    static double distanceOfTwoPosition(const QGeoCoordinate &pos1, const QGeoCoordinate &pos2);

    int mapType() const { return mMapType; }
    int mCurContentType() const { return mContentType; }
    QZ_CoordinateRegion mRegion() const;
    void setMRegion(const QZ_CoordinateRegion &region);
    // The map view of the vocabulary in use (the other one is null).
    QZ_MapView *mMapView() const;
    QZ_MapView *googleMapView() const;
    void setMDelegate(QZ_CustomMapViewDelegate *delegate);

    // What is on the map, for the client and tests: the watch shown last (the current one in the
    // all-watches mode), the AMap pins, the Google markers, the circles.
    const QZ_CustomAnotation &shownWatch() const { return mShown; }
    QZ_MapPinLayer &pinLayer() { return mPins; }
    const QZ_MapPinLayer &pinLayer() const { return mPins; }
    QZ_GoogleMarkerLayer *markerLayer() const { return mMarkers; }
    QList<int> circleOverlays() const { return mCircles.circleOverlays(); }

    // Where a user touches the pin of a watch (or "iPhone", the phone's pin): the middle of the
    // pin's head, in this view's coordinates; none while that pin is not on the map.
    std::optional<QPoint> pinHeadPoint(const QString &deviceID) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addWatch(const QZ_CustomAnotation &watch);
    // Circles and Google markers drawn anew; the pins are kept to be updated by showPins.
    void clearAllButPins();
    // The watch pins of the AMap vocabulary, updated in place: a selected pin keeps its ring open.
    void showPins(const QList<QZ_CustomAnotation> &pins);
    void placePhonePin(const QGeoCoordinate &position);
    void onUserLocation(const QGeoCoordinate &position);
    void onAMapUserLocation(const QGeoCoordinate &position);
    void onCameraChanged();
    void setShowsUserLocation(bool shows);
    void later(std::function<void()> step);
    bool isGoogle() const;

    int mMapType;
    QZ_MapView *mMap;
    QZ_MapPinLayer mPins;
    QZ_GoogleMarkerLayer *mMarkers;
    QZ_AccuracyCircles mCircles;
    QZ_CustomAnotation mShown;
    int mContentType = CurWatch;
    bool mCanMoveWithUserloc = false;
    QZ_CustomMapViewDelegate *mDelegate = nullptr;
};
