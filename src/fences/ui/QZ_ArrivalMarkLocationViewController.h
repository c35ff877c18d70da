#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_MapSearchDelegate.h"
#include "QZ_NetHud.h"

#include <QGeoCoordinate>
#include <QPointer>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QZ_CentreAddress;
class QZ_MapView;

// Size: one screen because the pin, the address bar, the search and the save all work on the one centre of
// the map; the go-home state only changes what the save does with it.
// The map through which the guardian points at a place: a pin fixed at the centre, the address of
// the point under it in the bar at the top (with the place search behind it), and "保存", which
// hands the address and the centre to the asking screen. Its state (set before it loads) fixes the
// title, whether it can be moved and what "保存" does; in the go-home state it stores the watch's
// go-home address itself, as the location mark "home" of type 3.
class QZ_ArrivalMarkLocationViewController : public QZ_BaseViewController, public QZ_MapSearchDelegate {
    Q_OBJECT
public:
    static constexpr double kSpanDegrees = 0.015;
    static constexpr double kZoom = 15;
    static constexpr int kBarHeight = 70;
    static constexpr int kPinSize = 30;

    explicit QZ_ArrivalMarkLocationViewController(QWidget *parent = nullptr);

    // Reads what the openers pass: "state", "locationCoordinate" {lat, lon}, "tag", "mExternalStr"
    // and the asking screen under QZ_ArrivalMarkLocationDelegate::kArgument.
    void setArguments(const QVariantMap &args);

    int state() const { return mState; }
    void setState(int state) { mState = state; }
    // Moves the map there when it exists; an unset coordinate ((0, 0), beyond the poles) is none.
    void setLocationCoordinate(const QGeoCoordinate &coordinate);
    QGeoCoordinate locationCoordinate() const { return mLocationCoordinate; }
    void setMExternalStr(const QString &text) { mExternalStr = text; }
    void setArrivalMarkLocationDelegate(QObject *delegate) { mDelegate = delegate; }
    QString formattedAddress() const;
    QVariantMap mGoHomeDic() const { return mGoHome; }

    QZ_MapView *mapView() const { return mMapView; }
    QLabel *mAddressLabel() const { return mAddressLabel_; }
    QPushButton *mSearchBtn() const { return mSearchBtn_; }
    QPushButton *saveButton() const { return mSaveBtn; }
    QLabel *locIV() const { return mPin; }

    void qz_MapSearchSelectedAtLatitude(double latitude, double longitude, const QString &formattedAddress,
                                        qint32 state) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createMapView();
    void createAddressView();
    void centrePin();
    void moveMapTo(const QGeoCoordinate &coordinate);
    void chooseStartCentre();
    void centreOnPhone();
    void showAddress();
    void searchAction();
    void saveBtnAction();
    QVariantMap device() const;

    void queryGoHome();
    void goHomeFound(const QZ_ReplyEvent &reply);
    void saveGoHomeAddress();
    void goHomeSaved(bool saved);

    int mState = 0;
    QGeoCoordinate mLocationCoordinate; // invalid while unset
    QString mExternalStr;
    QPointer<QObject> mDelegate;
    QVariantMap mGoHome;
    QZ_NetHud mNetHud;
    QZ_MapView *mMapView = nullptr;
    QZ_CentreAddress *mAddress = nullptr;
    QLabel *mPin = nullptr;
    QLabel *mAddressLabel_ = nullptr;
    QPushButton *mSearchBtn_ = nullptr;
    QPushButton *mSaveBtn = nullptr;
};
