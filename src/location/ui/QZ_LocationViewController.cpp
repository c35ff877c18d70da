/*
 * Puts the live map screen together and keeps its bars, pins and server requests in step. Watch
 * positions from the link or over Bluetooth are written to mRecords first; the info panel and the
 * pins are then redrawn from it, as far as the checked mode button calls for it. Reporting, the
 * Bluetooth delegate and the hidden navigation bar are switched on in the appear methods and
 * undone in viewWillDisappear. A change of watch has a fixed order: stop reporting, make the new
 * watch current, reread the records, redraw, then report again.
 */
#include "QZ_LocationViewController.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_AnalyticsService.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_Clock.h"
#include "QZ_CustomMapView.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_LiveLocationLink.h"
#include "QZ_LiveMapModes.h"
#include "QZ_Localizable.h"
#include "QZ_LocateIndicator.h"
#include "QZ_LocationCallouts.h"
#include "QZ_LocationInfoBar.h"
#include "QZ_LocationInfoPanel.h"
#include "QZ_LocationModeBar.h"
#include "QZ_LocationProgressBar.h"
#include "QZ_LocationTitleBar.h"
#include "QZ_MapView.h"
#include "QZ_NavigationBar.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_PhonePosition.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SessionNotices.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace {
constexpr int kTitleBarHeight = QZ_NavigationBar::kHeight;
constexpr int kBottomMargin = 20;
constexpr int kSideMargin = 10;
constexpr int kRefreshSize = 45;
constexpr int kScaleAboveModeBar = 8;
constexpr int kSlideListWidth = 200;
} // namespace

QZ_LocationViewController::QZ_LocationViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

QZ_LocationViewController::~QZ_LocationViewController()
{
    // The flag is still set only if the screen goes away without viewWillDisappear. The engine
    // must then drop its pointer to this object; otherwise the delegate may by now be another
    // screen's and is left alone.
    if (mRelayRegistered)
        if (QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed())
            accompany->setMUpdateLocDelegate(nullptr);
}

bool QZ_LocationViewController::judgeCurLocationIsValid(const QVariantMap &record)
{
    return QZ_LiveLocationRecords::judgeCurLocationIsValid(record);
}

int QZ_LocationViewController::selectedMode() const
{
    // Needs the mode bar, so it may be called only once viewDidLoad has made it. The result is 0
    // when no button is checked.
    return mModeBar->selectedMode();
}

// ---- building ----------------------------------------------------------------------------------

void QZ_LocationViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    // The link is connected before the indicator and mode bar exist. Its lambdas look those
    // members up when a signal arrives, not when they are connected.
    followLink();
    mCallouts = new QZ_LocationCallouts([this] { return mInfo->mShowWatchImei(); }, this);
    connect(mCallouts, &QZ_LocationCallouts::screenChosen, this, &QZ_LocationViewController::pushScreen);
    connect(mCallouts, &QZ_LocationCallouts::dialled, this, &QZ_LocationViewController::reenterSelectedMode);
    setTitle(QZ_Localizable::text("定位"));
    const bool sdk = QZ_SystemConfig::shareSystemConfig()->isSDkVersion();
    // A screen covered by another one ignores the offer, so the prompt does not come up from
    // underneath.
    const auto offerProfileOnTop = [this](const QZ_CompleteProfileOffer &) {
        if (QZ_NavigationController *navigation = navigationController(); navigation && navigation->topViewController() == this)
            mCallouts->offerToCompleteProfile();
    };
    if (sdk)
        QZ_AppEvent<QZ_CompleteProfileOffer>::subscribe(this, offerProfileOnTop);
    // The result is not used: the screen is built in full even when the phone cannot be located,
    // since the watches do not depend on it.
    judgeLocationManager();
    const QSize screen = QZ_KeyWindow::screenSize();
    mMap = new QZ_CustomMapView(QRect(QPoint(0, 0), screen), this);
    mMap->setObjectName(QStringLiteral("mMapView"));
    mMap->setMDelegate(this);
    mMapModes = new QZ_LiveMapModes(mMap, this);
    mTitleBar = new QZ_LocationTitleBar(QSize(screen.width(), kTitleBarHeight), QZ_Localizable::text("定位"), this);
    connect(mTitleBar, &QZ_LocationTitleBar::backTapped, this, [this] { naviBackBtnAction(); });
    connect(mTitleBar, &QZ_LocationTitleBar::moreTapped, this, &QZ_LocationViewController::moreBtnAction);
    // The mode is handed over as a function because mModeBar is made further down. Calling it
    // before then would go through a null pointer.
    mInfo = new QZ_LocationInfoPanel(mRecords, [this] { return selectedMode(); }, this);
    mInfo->mNotiBackView()->move(0, kTitleBarHeight);
    connect(mInfo->mNotiBackView(), &QZ_LocationInfoBar::helpRequested, this, &QZ_LocationViewController::showLocTypeHelpAction);
    // Has the same place, width and height as the info bar, so that one can stand in for the
    // other. It starts hidden, and both are handed to mIndicator.
    mProgress = new QZ_LocationProgressBar(screen.width(), QZ_LocationInfoBar::kHeight, this);
    mProgress->move(0, kTitleBarHeight);
    mProgress->hide();
    mModeBar = new QZ_LocationModeBar(this);
    connect(mModeBar, &QZ_LocationModeBar::modeTapped, this, [this](QPushButton *button, int mode) {
        if (mode == QZ_LocationModeBar::WatchMode)
            showDeviceRegionBtnAction(button);
        else if (mode == QZ_LocationModeBar::PhoneMode)
            showPhoneRegionBtnAction(button);
        else
            showAllRegionBtnAction(button);
    });
    // Must come after the map, info panel, progress bar and mode bar: the indicator takes two of
    // them, and layoutBottom() uses the others.
    initRefreshButton();
    if (sdk) {
        // Made only in the SDK version. Elsewhere mSlide stays null, which is why its uses are
        // guarded.
        mSlide = new QZ_SlideWearListView(QRect(0, kTitleBarHeight, kSlideListWidth, screen.height() - kTitleBarHeight), this);
        mSlide->setMDelegate(this);
    }
}
void QZ_LocationViewController::judgeLocationManager()
{
    // With no position source installed the alert is shown too, just as when the source may not
    // locate.
    QZ_PhonePosition *phone = QZ_PhonePosition::installed();
    if (phone && phone->canLocate())
        return;
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("无法定位手机"),
                                      QZ_Localizable::text("请在本机的隐私设置中允许尼博斯访问你当前的位置"),
                                      {QZ_Localizable::text("确定")});
}

void QZ_LocationViewController::initRefreshButton()
{
    mRefresh = new QPushButton(this);
    mRefresh->setObjectName(QStringLiteral("refreshBtn"));
    mRefresh->setIcon(QIcon(QZ_ViewStyle::image(QStringLiteral("qzloc_refreshLoc.png"))));
    mRefresh->setIconSize(QSize(kRefreshSize, kRefreshSize));
    mRefresh->setFlat(true);
    mRefresh->setFocusPolicy(Qt::NoFocus);
    mRefresh->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    mRefresh->resize(kRefreshSize, kRefreshSize);
    connect(mRefresh, &QPushButton::clicked, this, &QZ_LocationViewController::refreshBtnAction);
    mIndicator = new QZ_LocateIndicator(mInfo->mNotiBackView(), mProgress, this);
    layoutBottom();
}

void QZ_LocationViewController::layoutBottom()
{
    // Before the view has loaded or has a width, the screen size stands in for the widget's own.
    const QSize size = isViewLoaded() && width() > 0 ? this->size() : QZ_KeyWindow::screenSize();
    mModeBar->move(kSideMargin, size.height() - kBottomMargin - QZ_LocationModeBar::kHeight);
    // On a 375 by 667 view the mode bar goes to y 667 - 20 - 40 = 607 and this button to (320,
    // 602), so both end at 647.
    mRefresh->move(size.width() - kSideMargin - kRefreshSize, size.height() - kBottomMargin - kRefreshSize);
    const int turning = QZ_LocateIndicator::kTurningSize;
    // The turning image is a widget of its own, not a child of the button, so it is centred on the
    // button again after each move.
    mIndicator->mRefreshIV()->move(mRefresh->geometry().center() - QPoint(turning / 2, turning / 2));
    // The map's scale bar stands just above the mode buttons, never under them.
    if (QZ_MapView *map = mMap->mMapView())
        map->setScaleOrigin(QPointF(mModeBar->x() + 2, mModeBar->y() - kScaleAboveModeBar));
}

void QZ_LocationViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // A resize can come before viewDidLoad, when neither the map nor the parts layoutBottom()
    // moves exist.
    if (!mMap)
        return;
    mMap->resize(event->size());
    layoutBottom();
}

// ---- life cycle --------------------------------------------------------------------------------

void QZ_LocationViewController::viewWillAppear()
{
    // This screen has its own title bar in that place. viewWillDisappear brings the navigation bar
    // back for the next screen.
    if (QZ_NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    // Asked on every appearance; the engine's own checks stand in for the send gate.
    const QString imei = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
    QZ_SocketWatchDo::packageWatchDo_Loc(imei);
    if (QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed()) {
        accompany->setMUpdateLocDelegate(this);
        // Remembered so that the destructor can withdraw the delegate if viewWillDisappear never
        // runs.
        mRelayRegistered = true;
    }
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("L"));
}

void QZ_LocationViewController::viewDidAppear()
{
    QZ_BaseViewController::viewDidAppear();
    // The records are reread before any mode is entered, because the pins and the info bar are
    // filled from them.
    mRecords.initCurDeviceInfo();
    mRecords.initAllDeviceInfo();
    if (mMapModes->isStarted()) {
        const int mode = selectedMode();
        // On a return to the screen, watch and all modes are drawn again from the fresh records,
        // while phone mode is left as it was.
        if (mode == QZ_LocationModeBar::WatchMode || mode == QZ_LocationModeBar::AllMode)
            reenterSelectedMode();
    } else {
        mMapModes->start();
        // The first appearance enters watch mode with nullptr: the watch button is checked from
        // the start, so passing it would return at once and draw nothing.
        showDeviceRegionBtnAction(nullptr);
    }
    // Paired with stopReporting() in viewWillDisappear, so the watch reports only while the screen
    // is on show.
    mLink->keepReporting();
    if (mSlide)
        mSlide->raise();
}

void QZ_LocationViewController::viewWillDisappear()
{
    if (QZ_NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    mIndicator->stopRotateAnimation();
    mLink->stopReporting();
    if (QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed())
        accompany->setMUpdateLocDelegate(nullptr);
    // Cleared so that the destructor does not later remove a delegate set by another screen.
    mRelayRegistered = false;
    if (mSlide)
        mSlide->slideToHide();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("L"));
}

// ---- modes -------------------------------------------------------------------------------------

void QZ_LocationViewController::showDeviceRegionBtnAction(QPushButton *button)
{
    // A tap on the selected mode changes nothing. This test works because the mode bar undoes the
    // button's own toggle before it emits modeTapped. With nullptr both button steps are skipped
    // and the mode is drawn again.
    if (button && button->isChecked())
        return;
    if (button)
        mModeBar->resetBtnSelectedWithBtn(button);
    // Refresh asks the current watch to locate, so the button is offered in this mode and hidden
    // in the other two.
    mRefresh->show();
    mInfo->mNotiBackView()->show();
    mInfo->showCurWatch();
    // A press passes the mode's tag, and a re-entry passes 0, which asks for no restoring of the
    // saved view.
    mMapModes->showCurWatch(button ? QZ_LocationModeBar::WatchMode : 0, mRecords.curWatchPin());
}

void QZ_LocationViewController::showPhoneRegionBtnAction(QPushButton *button)
{
    // Unlike the other two modes, a second tap here has an effect: the map goes back to following
    // the phone, and the rest of the screen stays as it is.
    if (button && button->isChecked()) {
        mMap->followPhoneAgain();
        return;
    }
    if (button)
        mModeBar->resetBtnSelectedWithBtn(button);
    mRefresh->hide();
    // The turning image would stay on the map if only the button were hidden.
    mIndicator->mRefreshIV()->hide();
    mInfo->mNotiBackView()->show();
    mInfo->showPhone();
    mMapModes->showPhone(button ? QZ_LocationModeBar::PhoneMode : 0, mRecords.curWatchPin());
}

void QZ_LocationViewController::showAllRegionBtnAction(QPushButton *button)
{
    if (button && button->isChecked())
        return;
    if (button)
        mModeBar->resetBtnSelectedWithBtn(button);
    if (mSlide)
        mSlide->slideToHide();
    mRefresh->hide();
    mIndicator->mRefreshIV()->hide();
    // The bar describes a single record, so it is hidden while all watches are shown. Entering
    // either other mode shows it again.
    mInfo->mNotiBackView()->hide();
    // The pins are drawn at once from the positions already held. The request that follows brings
    // newer ones, which handleSocket_AllDevLoc draws if this mode is still selected.
    mMapModes->showAllWatches(button ? QZ_LocationModeBar::AllMode : 0, mRecords.allWatchPins(), mRecords.curWatchPin());
    mLink->socketCall_GetAllLoc();
}

void QZ_LocationViewController::reenterSelectedMode()
{
    // Phone mode and no mode are left alone. nullptr is passed because the selected button would
    // make the entry return early.
    const int mode = selectedMode();
    if (mode == QZ_LocationModeBar::WatchMode)
        showDeviceRegionBtnAction(nullptr);
    else if (mode == QZ_LocationModeBar::AllMode)
        showAllRegionBtnAction(nullptr);
}

void QZ_LocationViewController::refreshBtnAction()
{
    if (mSlide)
        mSlide->slideToHide();
    // Nothing is redrawn here: the indicator follows the link's locatingStarted and locatingEnded,
    // and the new position comes in through positionReported.
    mLink->socketCall_Loc(mRecords.mCurWatchInfo());
}

void QZ_LocationViewController::showLocTypeHelpAction()
{
    QZ_WebPage page;
    page.title = QZ_Localizable::text("定位说明");
    page.newsPage = QZ_SystemConfig::shareSystemConfig()->isOverseaType() ? QStringLiteral("position_en.html")
                                                                           : QStringLiteral("position.html");
    pushScreen(QZ_ScreenFactoryTable::shared().createWebPage(page));
}

void QZ_LocationViewController::moreBtnAction()
{
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_DeviceSettingViewController")));
}

// ---- the map's reports -------------------------------------------------------------------------

void QZ_LocationViewController::mMapViewUpdateRegion(QZ_CustomMapView *, const QZ_CoordinateRegion &region)
{
    const int mode = selectedMode();
    // The region is kept per mode, but in each mode only while the current watch has a valid
    // position. The camera report below needs only a selected mode.
    if (mode != 0 && judgeCurLocationIsValid(mRecords.mCurWatchInfo()))
        mMapModes->saveRegion(mode, region);
}

void QZ_LocationViewController::googleMapViewDidUpdateCamera(QZ_CustomMapView *, const QZ_CameraPosition &camera)
{
    const int mode = selectedMode();
    if (mode != 0)
        mMapModes->saveCamera(mode, camera);
}

bool QZ_LocationViewController::googleMapViewDidTapMarker(QZ_MapView *map, int marker)
{
    return mMapModes->focusMarker(map, marker, selectedMode());
}

void QZ_LocationViewController::mMapViewDidUpdateUserLocation(QZ_CustomMapView *, const QGeoCoordinate &location)
{
    // Here the mode is checked before the lookup, and the answer counts whatever mode is on show
    // by then. The other map's report does the reverse: it looks up in each mode, and its answer
    // counts only in phone mode.
    if (selectedMode() != QZ_LocationModeBar::WatchMode)
        mInfo->lookUpPhoneAddress(location, false);
}

void QZ_LocationViewController::googleMapViewDidUpdateUserLocation(QZ_CustomMapView *, const QGeoCoordinate &location)
{
    mInfo->lookUpPhoneAddress(location, true);
}

void QZ_LocationViewController::customMapViewSelectDevice(const QString &deviceID)
{
    if (mSlide)
        mSlide->slideToHide();
    mInfo->selectDevice(deviceID);
}

void QZ_LocationViewController::customCallOutView(QZ_CustomCallOutView *, const QString &deviceID, int functionID)
{
    mCallouts->customCallOutView(deviceID, functionID, mMap->mRegion());
}

// ---- the server's positions --------------------------------------------------------------------

void QZ_LocationViewController::followLink()
{
    // The link gets a function, not a fixed IMEI, so it follows a change of watch without being
    // set up again.
    mLink = new QZ_LiveLocationLink([this] { return mRecords.curImei(); }, this);
    mLink->hearWatchReplies();
    // The mode is read at the moment locating starts, so the indicator is told whether watch mode
    // is on show then.
    connect(mLink, &QZ_LiveLocationLink::locatingStarted, this,
            [this] { mIndicator->startRotateAnimation(selectedMode() == QZ_LocationModeBar::WatchMode); });
    connect(mLink, &QZ_LiveLocationLink::locatingEnded, this, [this] { mIndicator->stopRotateAnimation(); });
    connect(mLink, &QZ_LiveLocationLink::positionReported, this, &QZ_LocationViewController::handleSocket_WatchNewestInfo);
    connect(mLink, &QZ_LiveLocationLink::allLocationsReported, this, &QZ_LocationViewController::handleSocket_AllDevLoc);
    connect(mLink, &QZ_LiveLocationLink::wearersChanged, this, &QZ_LocationViewController::handleWearerList);
    connect(mLink, &QZ_LiveLocationLink::watchBound, this, &QZ_LocationViewController::handleWatchBound);
}

void QZ_LocationViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    // The connection can drop before the view has loaded, when mIndicator is still null. Stopping
    // here keeps it from turning for a reply that the lost connection cannot bring.
    if (isViewLoaded())
        mIndicator->stopRotateAnimation();
}

void QZ_LocationViewController::changeCurrentWatch(const std::function<void()> &makeCurrent)
{
    // The watch being left still is the current record when it is told to stop.
    mLink->stopReporting();
    // Runs between the stop and the reread, so the records never mix the two watches. Reporting
    // stays off afterwards: each caller must call keepReporting() itself once it has redrawn.
    makeCurrent();
    mRecords.initCurDeviceInfo();
    mRecords.initAllDeviceInfo();
}

void QZ_LocationViewController::handleWearerList()
{
    // The current watch is not switched here, so reporting is neither stopped nor started. Only
    // the records and the bar are brought up to date.
    mRecords.initCurDeviceInfo();
    mRecords.initAllDeviceInfo();
    mInfo->refreshShownEntry();
}

void QZ_LocationViewController::handleWatchBound()
{
    // A newly bound watch becomes the one followed.
    changeCurrentWatch([] {
        // The last entry of the list is taken as the new watch. With an empty list the current one
        // stays, though the records are still reread.
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        const QVariantList all = data->getTotalDeviceArray();
        if (!all.isEmpty())
            data->setMCurDeviceInfo(all.last().toMap());
    });
    mInfo->refreshShownEntry();
    mLink->keepReporting();
}

void QZ_LocationViewController::handleSocket_WatchNewestInfo(const QZ_LatestReport &report)
{
    // When the records do not take the report, the bar and the map have nothing new to show and
    // are left as they are.
    if (!mRecords.applyLatestReport(report))
        return;
    mInfo->refreshShownWatch(report.imei);
    redrawAfterPosition(report.imei);
}

void QZ_LocationViewController::redrawAfterPosition(const QString &imei)
{
    // In all mode a position of any watch redraws the whole set of pins. In watch mode it must be
    // the current watch's, and in phone mode the map is not touched: the new position waits in the
    // records until a mode that shows it is entered.
    const int mode = selectedMode();
    if (mode == QZ_LocationModeBar::AllMode)
        mMapModes->redrawAllWatches(mRecords.allWatchPins(), mRecords.curWatchPin());
    else if (mode == QZ_LocationModeBar::WatchMode && imei == mRecords.curImei())
        mMapModes->redrawCurWatch(mRecords.curWatchPin());
}

void QZ_LocationViewController::handleSocket_AllDevLoc(const QVariantMap &para)
{
    // The records are updated in each mode, the map only in all mode. A reply without "locs" gives
    // an empty list.
    mRecords.applyAllLocations(para.value(QStringLiteral("locs")).toList());
    if (selectedMode() == QZ_LocationModeBar::AllMode)
        mMapModes->redrawAllWatches(mRecords.allWatchPins(), mRecords.curWatchPin());
}

// ---- watches chosen, and positions relayed over Bluetooth ---------------------------------------

void QZ_LocationViewController::QZ_SlideWearListView_selectNewDevice(QZ_SlideWearListView *)
{
    // The list has already made the chosen watch current.
    changeCurrentWatch([] {});
    // Draws the chosen watch if its mode or all mode is selected. The keepReporting() after it
    // restarts what changeCurrentWatch() stopped, now for the new watch.
    reenterSelectedMode();
    mLink->keepReporting();
}

void QZ_LocationViewController::QZ_SlideWearListView_addNewDevice(QZ_SlideWearListView *)
{
    QZLib::shareQZ()->qzlibOpenAddVC(this);
}

void QZ_LocationViewController::QZ_BlueTooth_UpdateLoc(const QString &imei, const QGeoCoordinate &location)
{
    // Without a loaded view mInfo and mModeBar are null, and both are used below.
    if (imei.isEmpty() || !isViewLoaded())
        return;
    // Fourteen digits from year to second with leading zeros, so a time of 09:07:02 ends in
    // 090702.
    const QString now = QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QVariantMap phone = mInfo->mCurPhoneDic();
    // The phone's own record is preferred, as the watch is beside it and the record may already
    // hold an address. The coordinate passed in is used only when that record is not valid.
    if (judgeCurLocationIsValid(phone)) {
        const QVariantMap phoneLoc = phone.value(QZ_SocketKeys::kLoc).toMap();
        mRecords.relayPhoneLocation(imei, phoneLoc, now);
        // With an address at hand the bar can be refreshed at once. Without one a lookup is
        // started, and its answer fills in the record and the bar later.
        if (!phoneLoc.value(QZ_SocketKeys::kAddress).toString().isEmpty())
            mInfo->refreshShownWatch(imei);
        else
            mInfo->searchAddressFromLoc(phoneLoc, imei);
    } else if (mRecords.relayCoordinate(imei, location, now)) {
        // When the records have no entry under this IMEI, the current watch's record supplies the
        // position to look up.
        const QVariantMap entry = mRecords.entry(imei).isEmpty() ? mRecords.mCurWatchInfo() : mRecords.entry(imei);
        mInfo->searchAddressFromLoc(entry.value(QZ_SocketKeys::kLoc).toMap(), imei);
    }
    // Reached on each path past the first check, so the pin moves without waiting for the address.
    redrawAfterPosition(imei);
}
