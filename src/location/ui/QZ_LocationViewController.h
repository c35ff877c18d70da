#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_BlueToothUpdateLocDelegate.h"
#include "QZ_CustomMapViewDelegate.h"
#include "QZ_LiveLocationRecords.h"
#include "QZ_SlideWearListView.h"

#include <functional>

class QPushButton;
class QZ_LiveLocationLink;
class QZ_LiveMapModes;
class QZ_LocateIndicator;
class QZ_LocationCallouts;
class QZ_LocationInfoPanel;
class QZ_LocationModeBar;
class QZ_LocationProgressBar;
class QZ_LocationTitleBar;

// Where the watches are: the current watch, the phone itself or every bound watch on the map,
// with the shown position's type, time and address in the info bar. While the screen is on show
// the current watch is kept reporting; the refresh button asks it to locate now and an indicator
// runs until its position comes. A pin's callout calls the watch, listens to it, chats with it
// or corrects its WiFi position. The region (or camera) last seen in each mode comes back when
// its mode button is pressed again.
// One class over ~400 lines: it builds the screen and routes the user's taps, the map's reports
// and the server's positions to its parts by one rule, the mode selected; the bars, indicator,
// info panel, map modes, server link and callout functions are classes of their own.
class QZ_LocationViewController : public QZ_BaseViewController,
                                  public QZ_CustomMapViewDelegate,
                                  public QZ_BlueToothUpdateLocDelegate,
                                  public QZ_SlideWearListViewDelegate {
    Q_OBJECT
public:
    explicit QZ_LocationViewController(QWidget *parent = nullptr);
    ~QZ_LocationViewController() override;

    // The records.
    QVariantMap mCurWatchInfo() const { return mRecords.mCurWatchInfo(); }
    QVariantList mAllWatchInfoArr() const { return mRecords.mAllWatchInfoArr(); }
    static bool judgeCurLocationIsValid(const QVariantMap &record);

    // The parts, for the client and tests.
    QZ_CustomMapView *mMapView() const { return mMap; }
    QZ_LocationTitleBar *titleBar() const { return mTitleBar; }
    QZ_LocationInfoPanel *infoPanel() const { return mInfo; }
    QZ_LocationProgressBar *mLocProgressBackView() const { return mProgress; }
    QZ_LocationModeBar *modeBar() const { return mModeBar; }
    QPushButton *refreshBtn() const { return mRefresh; }
    QZ_LocateIndicator *indicator() const { return mIndicator; }
    QZ_SlideWearListView *mSlideView() const { return mSlide; }
    QZ_LiveLocationLink *link() const { return mLink; }
    QZ_LiveMapModes *mapModes() const { return mMapModes; }

    // Modes: a button enters its mode; nullptr re-enters the selected one without restoring.
    void showDeviceRegionBtnAction(QPushButton *button);
    void showPhoneRegionBtnAction(QPushButton *button);
    void showAllRegionBtnAction(QPushButton *button);
    void refreshBtnAction();
    void showLocTypeHelpAction();
    void moreBtnAction();

    // The map facade's reports.
    void customMapViewSelectDevice(const QString &deviceID) override;
    void mMapViewUpdateRegion(QZ_CustomMapView *map, const QZ_CoordinateRegion &region) override;
    void mMapViewDidUpdateUserLocation(QZ_CustomMapView *map, const QGeoCoordinate &location) override;
    void googleMapViewDidUpdateUserLocation(QZ_CustomMapView *map, const QGeoCoordinate &location) override;
    void googleMapViewDidUpdateCamera(QZ_CustomMapView *map, const QZ_CameraPosition &camera) override;
    bool googleMapViewDidTapMarker(QZ_MapView *map, int marker) override;
    void customCallOutView(QZ_CustomCallOutView *callOut, const QString &deviceID, int functionID) override;
    // The accompany engine's relay of a watch beside the phone.
    void QZ_BlueTooth_UpdateLoc(const QString &imei, const QGeoCoordinate &location) override;
    // The wearer slide list.
    void QZ_SlideWearListView_selectNewDevice(QZ_SlideWearListView *list) override;
    void QZ_SlideWearListView_addNewDevice(QZ_SlideWearListView *list) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    int selectedMode() const;
    void judgeLocationManager();
    void initRefreshButton();
    void layoutBottom();
    void followLink();
    void reenterSelectedMode();
    void changeCurrentWatch(const std::function<void()> &makeCurrent);
    void handleSocket_WatchNewestInfo(const QZ_LatestReport &report);
    void handleSocket_AllDevLoc(const QVariantMap &para);
    void handleWearerList();
    void handleWatchBound();
    void redrawAfterPosition(const QString &imei);

    QZ_LiveLocationRecords mRecords;
    QZ_LiveLocationLink *mLink = nullptr;
    QZ_LocationCallouts *mCallouts = nullptr;
    QZ_CustomMapView *mMap = nullptr;
    QZ_LiveMapModes *mMapModes = nullptr;
    QZ_LocationTitleBar *mTitleBar = nullptr;
    QZ_LocationInfoPanel *mInfo = nullptr;
    QZ_LocationProgressBar *mProgress = nullptr;
    QZ_LocationModeBar *mModeBar = nullptr;
    QPushButton *mRefresh = nullptr;
    QZ_LocateIndicator *mIndicator = nullptr;
    QZ_SlideWearListView *mSlide = nullptr;
    bool mRelayRegistered = false;
};
