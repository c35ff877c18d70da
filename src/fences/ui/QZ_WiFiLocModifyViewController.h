#pragma once

#include "QZ_BaseEditViewController.h"
#include "QZ_MapGeometry.h"
#include "QZ_MapSearchDelegate.h"
#include "QZ_NetHud.h"

#include <QGeoCoordinate>
#include <QVariantList>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QZ_CentreAddress;
class QZ_MapView;

// "位置修正": when a watch's WiFi fix put it in the wrong place, the guardian moves the map (or
// searches) until the centre pin stands on the true spot and saves; the networks the watch last
// reported go with that point to the server (U_WIFI_LOCATION). When it accepts, the corrected point
// and its address replace the cached latest position, and the screen goes back.
class QZ_WiFiLocModifyViewController : public QZ_BaseEditViewController, public QZ_MapSearchDelegate {
    Q_OBJECT
public:
    static constexpr double kZoom = 15;
    static constexpr int kBarHeight = 70;
    static constexpr int kPinSize = 30;
    static constexpr qint64 kBackDelayMsecs = 500;

    explicit QZ_WiFiLocModifyViewController(QWidget *parent = nullptr);

    // What the location screen's callout passes: "mDeviceInfo", "mCoordinate" {lat, lon},
    // "mRegion" {lat, lon, latitudeDelta, longitudeDelta}, "mAddressStr".
    void setArguments(const QVariantMap &args);

    QZ_MapView *mapView() const { return mMapView; }
    QLabel *mAddressLabel() const { return mAddressLabel_; }
    QPushButton *mSearchBtn() const { return mSearchBtn_; }
    QPushButton *saveButton() const { return mSaveBtn; }
    QVariantList mDeviceWiFi() const { return mDeviceWiFi_; }

    void qz_MapSearchSelectedAtLatitude(double latitude, double longitude, const QString &formattedAddress,
                                        qint32 state) override;
    // Asks for the networks the watch sees now (G_TRACKER_WIFI).
    void scoket_G_TRACKER_WIFI();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createAddressView();
    void centrePin();
    void showAddress(const QString &address);
    void searchAction();
    void socket_WiFiLocModify();
    void corrected(const QZ_ReplyEvent &reply);
    QString imei() const;

    QVariantMap mDeviceInfo;
    QGeoCoordinate mCoordinate{0, 0};
    QZ_CoordinateRegion mRegion;
    QString mAddressStr;
    QVariantList mDeviceWiFi_;
    QGeoCoordinate mModifyLoc;
    QString mModifyAddress; // empty when no address had arrived: the cached one stays
    QZ_NetHud mNetHud;
    QZ_MapView *mMapView = nullptr;
    QZ_CentreAddress *mAddress = nullptr;
    QLabel *mPin = nullptr;
    QLabel *mAddressLabel_ = nullptr;
    QPushButton *mSearchBtn_ = nullptr;
    QPushButton *mSaveBtn = nullptr;
};
