#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_BlueToothUpdateLocDelegate.h"
#include "QZ_CustomMapViewDelegate.h"
#include "QZ_LiveLocationRecords.h"
#include "QZ_NavigationBar.h"
#include "QZ_SlideWearListView.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWatchDo.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <optional>

class QLabel;
class QPushButton;
class QZ_LocationInfoBar;
class QZ_LocationProgressBar;
class QZ_Timer;

// Where the watches are: the current watch, the phone itself or every bound watch on the map,
// with the shown position's type, time and address in the info bar. While the screen is on show
// the current watch is kept reporting (locate 1 now and every 480 s, locate 0 on leaving or when
// another watch is chosen); the refresh button asks it to locate now and a progress bar runs for
// at most 60 s until its position comes. A pin's callout calls the watch, listens to it, chats
// with it or corrects its WiFi position. The region (or camera) last seen in each mode comes
// back when its mode button is pressed again.
class QZ_LocationViewController : public QZ_BaseViewController,
                                  public QZ_CustomMapViewDelegate,
                                  public QZ_BlueToothUpdateLocDelegate,
                                  public QZ_SlideWearListViewDelegate {
    Q_OBJECT
public:
    enum Mode { WatchMode = 1001, PhoneMode = 1002, AllMode = 1003 };
    enum AlertTag { kCompleteNumberTag = 3300, kCompleteProfileTag = 3301 };
    static constexpr qint64 kKeepAliveMsecs = 480 * 1000;
    static constexpr qint64 kIndicatorTickMsecs = 100;
    static constexpr int kIndicatorStepDegrees = 10;
    static constexpr int kIndicatorLimitDegrees = 6000; // 600 ticks: 60 s
    static constexpr int kReverseRadiusMetres = 200;
    static constexpr int kTitleBarHeight = QZ_NavigationBar::kHeight;
    static constexpr double kMarkerZoom = 16;
    static inline const QString kPhoneImei = QStringLiteral("iPhone");

    explicit QZ_LocationViewController(QWidget *parent = nullptr);
    ~QZ_LocationViewController() override;

    // The records.
    QVariantMap mCurWatchInfo() const { return mRecords.mCurWatchInfo(); }
    QVariantList mAllWatchInfoArr() const { return mRecords.mAllWatchInfoArr(); }
    QVariantMap mCurPhoneDic() const { return mPhone; }
    QString mShowWatchImei() const { return mShowImei; }
    static bool judgeCurLocationIsValid(const QVariantMap &record);

    // The parts, for the client and tests.
    QZ_CustomMapView *mMapView() const { return mMap; }
    QList<QPushButton *> mLocTypeBtnArr() const { return mModeButtons; }
    QPushButton *refreshBtn() const { return mRefresh; }
    QPushButton *backButton() const { return mBack; }
    QPushButton *moreButton() const { return mMore; }
    QZ_LocationInfoBar *mNotiBackView() const { return mInfoBar; }
    QZ_LocationProgressBar *mLocProgressBackView() const { return mProgress; }
    QLabel *mRefreshIV() const { return mTurning; }
    QZ_SlideWearListView *mSlideView() const { return mSlide; }
    int selectedMode() const;
    bool isIndicatorRunning() const;
    bool isKeepAliveRunning() const;
    int mTurnAngle() const { return mAngle; }
    // The region text saved for a mode ("1001" ...); none when nothing is saved.
    std::optional<QString> savedRegion(int mode) const;

    // Modes: a button enters its mode; nullptr re-enters the selected one without restoring.
    void showDeviceRegionBtnAction(QPushButton *button);
    void showPhoneRegionBtnAction(QPushButton *button);
    void showAllRegionBtnAction(QPushButton *button);
    void refreshBtnAction();

    // The info bar, its indicator and the addresses.
    void refreshNotiViewContent(const QVariantMap &record);
    void closeNotiBtnAction();
    void showLocTypeHelpAction();
    void startRotateAnimation();
    void stopRotateAnimation();
    void searchAddressFromLoc(const QVariantMap &loc, const QString &imei);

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

    void moreBtnAction();
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;
    void handleSocketDisconnect(const QZ_Notification &notification) override;

private:
    bool isGoogle() const;
    void judgeLocationManager();
    void initTitleBar();
    void initModeBar();
    void initNotiView();
    void createLocationProgressView();
    void layoutBottom();
    void resetBtnSelectedWithBtn(QPushButton *button);
    // What a mode entry with this button restores: the saved region text, if any.
    std::optional<QString> regionFor(QPushButton *button) const;
    std::optional<QZ_CameraPosition> cameraFor(int mode) const;
    void modifyMapViewRegionWithRegionStr(const QString &region);
    void reenterSelectedMode();

    // Requests.
    void socketCall_Loc(const QVariantMap &record);
    void socketCall_GetAllLoc();
    void socketSetLocationAction(int locate);
    void startActiveLocTimer();
    void closeActiveLocTimer();
    void changeCurrentWatch(const std::function<void()> &makeCurrent);

    // Replies.
    void hearWatchReplies();
    void handleSocket_WatchNewestInfo(const QVariantMap &para);
    void handleSocket_AllDevLoc(const QVariantMap &para);
    void handleWearerList();
    void handleScanQRCodeAddDeviceSuccessAction();
    void redrawAfterPosition(const QString &imei);
    void nextRefreshAnimation();

    // Addresses.
    void applyAddress(const QString &imei, const QGeoCoordinate &asked, const QString &address);
    void lookUpPhoneAddress(const QGeoCoordinate &location, bool needsPhoneMode);
    static QString nowText();

    void dial(const QVariantMap &device);
    void openAddDevice(const QVariantMap &device);

    QZ_LiveLocationRecords mRecords;
    QVariantMap mPhone;
    QString mShowImei;
    // Saved per mode under "%d" of its tag; no map yet before the first appearance.
    std::optional<QHash<QString, QString>> mRegionDic;
    QHash<QString, QZ_CameraPosition> mCameraDic;

    QZ_CustomMapView *mMap = nullptr;
    QWidget *mTitleBar = nullptr;
    QPushButton *mBack = nullptr;
    QPushButton *mMore = nullptr;
    QWidget *mModeBar = nullptr;
    QList<QPushButton *> mModeButtons;
    QPushButton *mRefresh = nullptr;
    QLabel *mTurning = nullptr;
    QZ_LocationInfoBar *mInfoBar = nullptr;
    QZ_LocationProgressBar *mProgress = nullptr;
    QZ_SlideWearListView *mSlide = nullptr;
    QZ_Timer *mKeepAlive = nullptr;
    QZ_Timer *mIndicator = nullptr;
    int mAngle = 0;
    // Phone address answers count only for the latest request.
    quint64 mPhoneRequest = 0;
    bool mRelayRegistered = false;
};
