#pragma once

#include "QZ_CustomAnotation.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_MapGeometry.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <memory>
#include <optional>

class QZ_CustomMapViewDelegate;
class QZ_GoogleCustomMarker;
class QZ_MapView;

// One map for both map vocabularies, chosen by the configured map type (10001 AMap: regions and
// annotation views; 10002 Google: cameras and markers). It shows one watch, the phone or all
// watches, each watch as a pin with its round portrait and an accuracy circle coloured by how it
// was located; fits the map to all watches; and reports selections, taps, region or camera
// changes and phone positions to its delegate.
class QZ_CustomMapView : public QWidget {
    Q_OBJECT
public:
    enum ContentType { CurWatch = 0, Phone = 1, AllWatches = 2 };
    static constexpr double kSpan = 0.015;
    static constexpr double kWatchZoom = 15;
    static constexpr double kPhoneZoom = 16;
    static constexpr double kFitPadding = 100;
    static constexpr double kFarthestWatchPoints = 150;
    static constexpr double kPhoneReportMetres = 50;
    static constexpr double kCalloutMargin = 8;
    static inline const QPointF kMarkerAnchor{0.5, 0.88};

    explicit QZ_CustomMapView(const QRect &frame, QWidget *parent = nullptr);
    ~QZ_CustomMapView() override;

    void showCurWatchLocation(const QVariantMap &watch, bool hasRegioned, const std::optional<QZ_CameraPosition> &gCamera);
    void showPhoneLocation(const QVariantMap &watch, bool hasRegioned);
    void showAllDeviceLocation(const QVariantList &watches, const QVariantMap &curWatch, bool hasReginoned,
                               const std::optional<QZ_CameraPosition> &gCamera);
    void clearAllAnotationAndPath();
    // Phone mode again after the user dragged the map away: back on the phone, following it.
    void followPhoneAgain();

    static bool isValidLocation(const QVariant &loc);
    static double distanceOfTwoPosition(const QGeoCoordinate &pos1, const QGeoCoordinate &pos2);
    static QSizeF offsetToContainRect(const QRectF &inner, const QRectF &outer);
    static QColor circleColor(int locType);

    int mapType() const { return mMapType; }
    int mCurContentType() const { return mContentType; }
    QZ_CoordinateRegion mRegion() const;
    void setMRegion(const QZ_CoordinateRegion &region);
    // The map view of the vocabulary in use (the other one is null).
    QZ_MapView *mMapView() const;
    QZ_MapView *googleMapView() const;
    void setMDelegate(QZ_CustomMapViewDelegate *delegate) { mDelegate = delegate; }

    // What is on the map, for the client and tests.
    QVariantMap mDeviceInfo() const { return mDevice; }
    const QList<QZ_CustomAnotation> &annotations() const { return mAnnotations; }
    QList<QZ_CustomAnotationView *> annotationViews() const;
    QZ_CustomAnotationView *phonePinView() const { return mPhonePin; }
    const QList<QZ_GoogleCustomMarker *> &googleMarkerArray() const { return mGoogleMarkers; }
    QZ_GoogleCustomMarker *selfPostionMarker() const { return mSelfMarker.get(); }
    QList<int> circleOverlays() const { return mCircles; }
    QGeoCoordinate lastPhonePostion() const { return mLastPhone; }
    bool isFirstShowPhonePos() const { return mFirstPhonePos; }

    // Where a user touches the pin of a watch (or "iPhone", the phone's pin): the middle of the
    // pin's head, in this view's coordinates; none while that pin is not on the map.
    std::optional<QPoint> pinHeadPoint(const QString &deviceID) const;

    // The map reports, as the map services call them: a pin selected (or none) on AMap, a marker
    // tapped on Google.
    void selectAnnotationView(QZ_CustomAnotationView *view);
    void tapMarker(int marker);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addAnnotation(const QZ_CustomAnotation &annotation, double radius);
    QZ_CustomAnotationView *viewForAnnotation(const QZ_CustomAnotation &annotation);
    QList<QZ_CustomAnotationView *> watchAndPhonePins() const;
    QZ_CustomAnotationView *viewOfMarker(int marker) const;
    void placePhonePin(const QGeoCoordinate &position);
    void removePhonePin();
    void addGoogleMarker(const QZ_CustomAnotation &watch, double radius);
    void showGoogleCircleMarker(const QGeoCoordinate &position, int locType, double radius);
    void clrAllCircleMarker();
    void googelFitBounds(double zoom);
    void setGoogleMyPostionEnable(bool enable, bool isNeedCameraTo, bool hiddenPhonePos);
    void showSelfPostionMarker(const QGeoCoordinate &position);
    void clrSelfPostionMarker();
    void onUserLocation(const QGeoCoordinate &position);
    void onGoogleMyLocation(const QGeoCoordinate &position);
    void onAMapUserLocation(const QGeoCoordinate &position);
    void onCameraChanged();
    QZ_GoogleCustomMarker *findTheCustomMarker(int marker) const;
    void setShowsUserLocation(bool shows);
    void later(std::function<void()> step);
    bool isGoogle() const;

    int mMapType;
    QZ_MapView *mMap;
    QVariantMap mDevice;
    QVariantList mAllDevices;
    int mContentType = CurWatch;
    bool mCanMoveWithUserloc = false;
    bool mFirstPhonePos = true;
    bool mHidePhonePosAfterRefresh = false;
    QZ_CustomMapViewDelegate *mDelegate = nullptr;
    QList<QZ_CustomAnotation> mAnnotations;
    QList<QPointer<QZ_CustomAnotationView>> mViews;
    QPointer<QZ_CustomAnotationView> mSelected;
    QPointer<QZ_CustomAnotationView> mPhonePin;
    QList<QZ_GoogleCustomMarker *> mGoogleMarkers;
    std::unique_ptr<QZ_GoogleCustomMarker> mSelfMarker;
    QList<int> mCircles;
    QGeoCoordinate mLastPhone{0, 0};
};
