#pragma once

#include "QZ_CustomCallOutView.h"

#include <QGeoCoordinate>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>

class QZ_CustomCallOutViewDelegate;
class QZ_MapView;

// A pin on the AMap vocabulary's map: the blue dot on the coordinate, the pin standing on it and
// the wearer's round portrait in the pin's head (or the phone pin without portrait). The three are
// composed into one picture, which the map view draws as one of its items and hit tests where the
// picture is not transparent. Selecting the pin raises that item above every other pin and opens
// the function ring around the dot: a child widget of the map view, so it stands above every pin
// too. Its logical frame is the 17 × 17 box of the dot.
class QZ_CustomAnotationView : public QObject {
    Q_OBJECT
public:
    static constexpr int kDotSide = 17;
    static constexpr int kCalloutWidth = 200;

    QZ_CustomAnotationView(QZ_MapView *map, const QGeoCoordinate &coordinate, QObject *parent = nullptr);
    // Takes its item and its ring off the map.
    ~QZ_CustomAnotationView() override;

    // Its item among the map view's markers.
    int markerId() const { return mMarker; }
    QGeoCoordinate coordinate() const { return mCoordinate; }
    void setCoordinate(const QGeoCoordinate &coordinate);

    void setMMortrait(const QImage &portrait);
    void setMAnnoType(int type);
    int mAnnoType() const { return mType; }
    void setMLocType(const QString &locType) { mLocType_ = locType; }
    QString mLocType() const { return mLocType_; }
    void setMDeviceID(const QString &deviceID) { mDevice = deviceID; }
    QString mDeviceID() const { return mDevice; }
    void setMCanShowCallOut(bool can) { mCanShowCallOut_ = can; }
    bool mCanShowCallOut() const { return mCanShowCallOut_; }
    void setMDelegate(QZ_CustomCallOutViewDelegate *delegate) { mDelegate_ = delegate; }
    QZ_CustomCallOutViewDelegate *mDelegate() const { return mDelegate_; }
    double mCalloutViewWidth() const { return kCalloutWidth; }
    QZ_CustomCallOutView *mCalloutView() const { return mCallout; }

    // The parts in the logical frame: the pin picture and the portrait's square.
    QRectF pinFrame() const { return mPinFrame; }
    QRectF portraitFrame() const { return mPortraitFrame; }
    // What the portrait shows (null while hidden or without picture).
    QImage portraitImage() const { return mShowsPortrait ? mPortrait : QImage(); }
    bool showsPortrait() const { return mShowsPortrait; }
    // The composed picture the map draws.
    QImage picture() const;

    bool isSelected() const { return mSelected; }
    void setSelected(bool selected);

private:
    void setPinImage(const QString &name);
    QRectF pictureBounds() const;
    void updatePicture();
    void closeRing();

    QPointer<QZ_MapView> mMap;
    int mMarker = 0;
    QGeoCoordinate mCoordinate;
    QImage mDot;
    QImage mPin;
    QImage mPortrait;
    QRectF mPinFrame;
    QRectF mPortraitFrame;
    bool mShowsPortrait = true;
    QPointer<QZ_CustomCallOutView> mCallout;
    QZ_CustomCallOutViewDelegate *mDelegate_ = nullptr;
    QString mLocType_;
    QString mDevice;
    int mType = 0;
    bool mCanShowCallOut_ = true;
    bool mSelected = false;
};
