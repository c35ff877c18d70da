#pragma once

#include "QZ_GoogleMarkerViews.h"

#include <QGeoCoordinate>
#include <QObject>
#include <functional>

class QWidget;
class QZ_CustomMapViewDelegate;

// The map's markers on the Google vocabulary as the live map uses them: the watches' markers, the
// phone's own marker where the map's location layer puts it (the camera turned to it once, its
// moves past 50 m told), and a tapped watch's callout over the window.
class QZ_GoogleMarkerLayer : public QObject, public QZ_GoogleMarkerViews {
    Q_OBJECT
public:
    static constexpr double kPhoneZoom = 16;
    static constexpr double kPhoneReportMetres = 50;

    // host: the widget the callout covers.
    QZ_GoogleMarkerLayer(QZ_MapView *map, QWidget *host);

    void setDelegate(QZ_CustomMapViewDelegate *delegate) { mDelegate = delegate; }
    // The map's location layer on or off; turned on, isNeedCameraTo turns the map to the phone's
    // next position, after which hiddenPhonePos turns the layer off again.
    void setGoogleMyPostionEnable(bool enable, bool isNeedCameraTo, bool hiddenPhonePos);
    void onGoogleMyLocation(const QGeoCoordinate &position);
    // A marker tapped, as the map reports it.
    void tapMarker(int marker);

    QGeoCoordinate lastPhonePostion() const { return mLastPhone; }
    bool isFirstShowPhonePos() const { return mFirstPhonePos; }

signals:
    // The phone moved far enough to be told.
    void phoneMoved(const QGeoCoordinate &position);

private:
    void later(std::function<void()> step);

    QWidget *mHost;
    QZ_CustomMapViewDelegate *mDelegate = nullptr;
    bool mFirstPhonePos = true;
    bool mHidePhonePosAfterRefresh = false;
    QGeoCoordinate mLastPhone{0, 0};
};
