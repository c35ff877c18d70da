#include "QZ_LocationViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomMapView.h"
#include "QZ_GlobalData.h"
#include "QZ_GoogleCustomMarker.h"
#include "QZ_GoogleMarkerLayer.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_LocationInfoBar.h"
#include "QZ_LocationProgressBar.h"
#include "QZ_MapView.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_PhonePosition.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timer.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace {
constexpr int kModeBarWidth = 150;
constexpr int kModeBarHeight = 40;
constexpr int kModeButtonWidth = 50;
constexpr int kBottomMargin = 20;
constexpr int kSideMargin = 10;
constexpr int kRefreshSize = 45;
constexpr int kTurningSize = 30;
constexpr int kSlideListTop = QZ_LocationViewController::kTitleBarHeight;
constexpr int kScaleAboveModeBar = 8;
constexpr int kSlideListWidth = 200;

QString modeKey(int tag)
{
    return QString::number(tag);
}
} // namespace

QZ_LocationViewController::QZ_LocationViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

QZ_LocationViewController::~QZ_LocationViewController()
{
    if (mRelayRegistered)
        if (QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed())
            accompany->setMUpdateLocDelegate(nullptr);
}

bool QZ_LocationViewController::isGoogle() const
{
    return QZ_SystemConfig::shareSystemConfig()->mapType() == QZ_SystemConfig::kMapTypeGoogle;
}

bool QZ_LocationViewController::judgeCurLocationIsValid(const QVariantMap &record)
{
    return QZ_LiveLocationRecords::judgeCurLocationIsValid(record);
}

// ---- building ----------------------------------------------------------------------------------

void QZ_LocationViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    hearWatchReplies();
    setTitle(QZ_Localizable::text("定位"));
    const bool sdk = QZ_SystemConfig::shareSystemConfig()->isSDkVersion();
    if (sdk)
        QZ_NotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("QZ_ScanQRCodeAddDevice_Notification"),
                                                            [this](const QZ_Notification &) { handleScanQRCodeAddDeviceSuccessAction(); });
    judgeLocationManager();
    const QSize screen = QZ_KeyWindow::screenSize();
    mMap = new QZ_CustomMapView(QRect(QPoint(0, 0), screen), this);
    mMap->setObjectName(QStringLiteral("mMapView"));
    mMap->setMDelegate(this);
    initTitleBar();
    initNotiView();
    createLocationProgressView();
    initModeBar();
    if (sdk) {
        mSlide = new QZ_SlideWearListView(QRect(0, kSlideListTop, kSlideListWidth, screen.height() - kSlideListTop), this);
        mSlide->setMDelegate(this);
    }
    mKeepAlive = new QZ_Timer(this);
    connect(mKeepAlive, &QZ_Timer::timeout, this, [this] { socketSetLocationAction(1); });
    mIndicator = new QZ_Timer(this);
    connect(mIndicator, &QZ_Timer::timeout, this, [this] { nextRefreshAnimation(); });
}

void QZ_LocationViewController::judgeLocationManager()
{
    QZ_PhonePosition *phone = QZ_PhonePosition::installed();
    if (phone && phone->canLocate())
        return;
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("无法定位手机"),
                                      QZ_Localizable::text("请在iPhone的“设置-隐私-位置”选项中，允许尼博斯访问你当前的位置"),
                                      {QZ_Localizable::text("确定")});
}

void QZ_LocationViewController::initTitleBar()
{
    // The navigation bar's place, height and title look: the map runs under this bar of its own.
    const int width = QZ_KeyWindow::screenSize().width();
    mTitleBar = new QWidget(this);
    mTitleBar->setObjectName(QStringLiteral("locationTitleBar"));
    mTitleBar->setGeometry(0, 0, width, kTitleBarHeight);
    mTitleBar->setStyleSheet(QStringLiteral("#locationTitleBar { border-image: url(:/images/qznavi_bg.svg); }"));
    mTitleBar->setAttribute(Qt::WA_StyledBackground);

    mBack = new QPushButton(mTitleBar);
    mBack->setObjectName(QStringLiteral("backBtn"));
    mBack->setIcon(QIcon(QZ_ViewStyle::image(QStringLiteral("qznav_back.png"))));
    mBack->setGeometry(0, 0, 44, kTitleBarHeight);
    mMore = new QPushButton(mTitleBar);
    mMore->setObjectName(QStringLiteral("moreBtn"));
    mMore->setIcon(QIcon(QZ_ViewStyle::image(QStringLiteral("qz_more.png"))));
    mMore->setIconSize(QSize(30, 30));
    mMore->setGeometry(width - 27 - 55 / 2, (kTitleBarHeight - 40) / 2, 55, 40);
    for (QPushButton *button : {mBack, mMore}) {
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    }
    connect(mBack, &QPushButton::clicked, this, [this] { naviBackBtnAction(); });
    connect(mMore, &QPushButton::clicked, this, [this] { moreBtnAction(); });

    auto *title = new QLabel(QZ_Localizable::text("定位"), mTitleBar);
    title->setObjectName(QStringLiteral("locationTitle"));
    title->setFont(QZ_NavigationController::navigationTitleFont());
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QZ_ViewStyle::naviTextColor().name()));
    title->setAlignment(Qt::AlignCenter);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Centred on the bar, as the navigation bar centres its titles.
    const int half = std::min(width / 2 - mBack->geometry().right() - 1, mMore->x() - width / 2);
    title->setGeometry(width / 2 - half, 0, 2 * half, kTitleBarHeight);
}

void QZ_LocationViewController::initNotiView()
{
    mInfoBar = new QZ_LocationInfoBar(QZ_KeyWindow::screenSize().width(), this);
    mInfoBar->move(0, kTitleBarHeight);
    connect(mInfoBar, &QZ_LocationInfoBar::helpRequested, this, [this] { showLocTypeHelpAction(); });
    connect(mInfoBar, &QZ_LocationInfoBar::closeRequested, this, [this] { closeNotiBtnAction(); });
}

void QZ_LocationViewController::createLocationProgressView()
{
    mProgress = new QZ_LocationProgressBar(QZ_KeyWindow::screenSize().width(), QZ_LocationInfoBar::kHeight, this);
    mProgress->move(0, kTitleBarHeight);
    mProgress->hide();
}

void QZ_LocationViewController::initModeBar()
{
    mModeBar = new QWidget(this);
    mModeBar->setObjectName(QStringLiteral("modeBar"));
    mModeBar->resize(kModeBarWidth, kModeBarHeight);
    mModeBar->setStyleSheet(QStringLiteral("#modeBar { border-image: url(:/images/qzloc_TypeBg.svg); }"));
    mModeBar->setAttribute(Qt::WA_StyledBackground);
    // Listed all, watch, phone; laid out left to right watch, phone, all.
    const QList<std::pair<int, QString>> modes{
        {AllMode, QStringLiteral("qzloc_locAll.png")},
        {WatchMode, QStringLiteral("qzloc_locChild.png")},
        {PhoneMode, QStringLiteral("qzloc_locSelf.png")},
    };
    const QHash<int, int> centreX{{WatchMode, 25}, {PhoneMode, 75}, {AllMode, 125}};
    for (const auto &[tag, image] : modes) {
        auto *button = new QPushButton(mModeBar);
        button->setObjectName(QStringLiteral("mode%1").arg(tag));
        button->setProperty("tag", tag);
        button->setCheckable(true);
        button->setIcon(QIcon(QZ_ViewStyle::image(image)));
        button->setIconSize(QSize(30, 30));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; border-radius: 6px; }"
                                             "QPushButton:checked { background: rgba(47, 124, 192, 60); }"));
        button->setGeometry(centreX.value(tag) - kModeButtonWidth / 2, 0, kModeButtonWidth, kModeBarHeight);
        // The button's own toggle is undone: the mode entry decides the selection.
        connect(button, &QPushButton::clicked, this, [this, button, tag] {
            button->setChecked(!button->isChecked());
            if (tag == WatchMode)
                showDeviceRegionBtnAction(button);
            else if (tag == PhoneMode)
                showPhoneRegionBtnAction(button);
            else
                showAllRegionBtnAction(button);
        });
        mModeButtons << button;
    }
    mModeButtons.at(1)->setChecked(true);

    mRefresh = new QPushButton(this);
    mRefresh->setObjectName(QStringLiteral("refreshBtn"));
    mRefresh->setIcon(QIcon(QZ_ViewStyle::image(QStringLiteral("qzloc_refreshLoc.png"))));
    mRefresh->setIconSize(QSize(kRefreshSize, kRefreshSize));
    mRefresh->setFlat(true);
    mRefresh->setFocusPolicy(Qt::NoFocus);
    mRefresh->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    mRefresh->resize(kRefreshSize, kRefreshSize);
    connect(mRefresh, &QPushButton::clicked, this, [this] { refreshBtnAction(); });
    mTurning = new QLabel(this);
    mTurning->setObjectName(QStringLiteral("mRefreshIV"));
    mTurning->resize(kTurningSize, kTurningSize);
    mTurning->setAlignment(Qt::AlignCenter);
    mTurning->setAttribute(Qt::WA_TransparentForMouseEvents);
    mTurning->hide();
    layoutBottom();
}

void QZ_LocationViewController::layoutBottom()
{
    const QSize size = isViewLoaded() && width() > 0 ? this->size() : QZ_KeyWindow::screenSize();
    mModeBar->move(kSideMargin, size.height() - kBottomMargin - kModeBarHeight);
    mRefresh->move(size.width() - kSideMargin - kRefreshSize, size.height() - kBottomMargin - kRefreshSize);
    mTurning->move(mRefresh->geometry().center() - QPoint(kTurningSize / 2, kTurningSize / 2));
    // The map's scale bar stands just above the mode buttons, never under them.
    if (QZ_MapView *map = mMap->mMapView())
        map->setScaleOrigin(QPointF(mModeBar->x() + 2, mModeBar->y() - kScaleAboveModeBar));
}

void QZ_LocationViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    if (!mMap)
        return;
    mMap->resize(event->size());
    layoutBottom();
}

// ---- life cycle --------------------------------------------------------------------------------

void QZ_LocationViewController::viewWillAppear()
{
    if (QZ_NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    // Asked on every appearance; the engine's own checks stand in for the send gate.
    const QString imei = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QStringLiteral("imei")).toString();
    QZ_SocketWatchDo::packageWatchDo_Loc(imei);
    if (QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed()) {
        accompany->setMUpdateLocDelegate(this);
        mRelayRegistered = true;
    }
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("L"));
}

void QZ_LocationViewController::viewDidAppear()
{
    QZ_BaseViewController::viewDidAppear();
    mRecords.initCurDeviceInfo();
    mRecords.initAllDeviceInfo();
    if (mRegionDic) {
        const int mode = selectedMode();
        if (mode == WatchMode || mode == AllMode)
            reenterSelectedMode();
    } else {
        mRegionDic.emplace();
        showDeviceRegionBtnAction(nullptr);
    }
    socketSetLocationAction(1);
    startActiveLocTimer();
    if (mSlide)
        mSlide->raise();
}

void QZ_LocationViewController::viewWillDisappear()
{
    if (QZ_NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    stopRotateAnimation();
    socketSetLocationAction(0);
    closeActiveLocTimer();
    if (QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed())
        accompany->setMUpdateLocDelegate(nullptr);
    mRelayRegistered = false;
    if (mSlide)
        mSlide->slideToHide();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("L"));
}

// ---- modes -------------------------------------------------------------------------------------

int QZ_LocationViewController::selectedMode() const
{
    for (QPushButton *button : mModeButtons)
        if (button->isChecked())
            return button->property("tag").toInt();
    return 0;
}

void QZ_LocationViewController::resetBtnSelectedWithBtn(QPushButton *button)
{
    for (QPushButton *each : mModeButtons)
        each->setChecked(each == button);
}

std::optional<QString> QZ_LocationViewController::savedRegion(int mode) const
{
    if (!mRegionDic || !mRegionDic->contains(modeKey(mode)))
        return std::nullopt;
    return mRegionDic->value(modeKey(mode));
}

std::optional<QString> QZ_LocationViewController::regionFor(QPushButton *button) const
{
    // The screen's own re-entries pass no button: key "0", under which nothing is saved.
    const std::optional<QString> region = savedRegion(button ? button->property("tag").toInt() : 0);
    return region && !region->isEmpty() ? region : std::nullopt;
}

std::optional<QZ_CameraPosition> QZ_LocationViewController::cameraFor(int mode) const
{
    if (!mCameraDic.contains(modeKey(mode)))
        return std::nullopt;
    return mCameraDic.value(modeKey(mode));
}

void QZ_LocationViewController::modifyMapViewRegionWithRegionStr(const QString &region)
{
    const QStringList parts = region.split(QLatin1Char(':'));
    if (parts.size() != 4)
        return;
    const QZ_CoordinateRegion restored{QGeoCoordinate(parts.at(0).toDouble(), parts.at(1).toDouble()), parts.at(2).toDouble(),
                                       parts.at(3).toDouble()};
    // After the mode switch that asked for it, on the next turn of the main loop.
    QMetaObject::invokeMethod(this, [this, restored] { mMap->setMRegion(restored); }, Qt::QueuedConnection);
}

void QZ_LocationViewController::showDeviceRegionBtnAction(QPushButton *button)
{
    if (button && button->isChecked())
        return;
    if (button)
        resetBtnSelectedWithBtn(button);
    mRefresh->show();
    mInfoBar->show();
    refreshNotiViewContent(mRecords.mCurWatchInfo());
    mShowImei = mRecords.curImei();
    const std::optional<QString> region = regionFor(button);
    if (region)
        modifyMapViewRegionWithRegionStr(*region);
    mMap->showCurWatchLocation(mRecords.mCurWatchInfo(), region.has_value(), isGoogle() ? cameraFor(WatchMode) : std::nullopt);
}

void QZ_LocationViewController::showPhoneRegionBtnAction(QPushButton *button)
{
    if (button && button->isChecked()) {
        mMap->followPhoneAgain();
        return;
    }
    if (button)
        resetBtnSelectedWithBtn(button);
    mRefresh->hide();
    mTurning->hide();
    mInfoBar->show();
    if (mPhone.isEmpty())
        mPhone = {{QStringLiteral("loc"), QVariantMap{{QStringLiteral("locType"), QStringLiteral("0")},
                                                        {QStringLiteral("address"), QZ_Localizable::text("当前地理位置未知")}}},
                  {QStringLiteral("time"), nowText()},
                  {QStringLiteral("wearName"), QZ_Localizable::text("我")}};
    refreshNotiViewContent(mPhone);
    mShowImei = kPhoneImei;
    // A phone standing still reports no new position: the last one known gets its address now.
    if (QZ_PhonePosition *phone = QZ_PhonePosition::installed(); phone && phone->lastPosition().isValid())
        lookUpPhoneAddress(phone->lastPosition(), false);
    const std::optional<QString> region = regionFor(button);
    if (region)
        modifyMapViewRegionWithRegionStr(*region);
    mMap->showPhoneLocation(mRecords.mCurWatchInfo(), region.has_value());
}

void QZ_LocationViewController::showAllRegionBtnAction(QPushButton *button)
{
    if (button && button->isChecked())
        return;
    if (button)
        resetBtnSelectedWithBtn(button);
    if (mSlide)
        mSlide->slideToHide();
    mRefresh->hide();
    mTurning->hide();
    mInfoBar->hide();
    const QVariantList all = mRecords.mAllWatchInfoArr();
    const std::optional<QString> region = regionFor(button);
    if (region)
        modifyMapViewRegionWithRegionStr(*region);
    mMap->showAllDeviceLocation(all, mRecords.mCurWatchInfo(), region.has_value(), isGoogle() ? cameraFor(AllMode) : std::nullopt);
    socketCall_GetAllLoc();
}

void QZ_LocationViewController::reenterSelectedMode()
{
    const int mode = selectedMode();
    if (mode == WatchMode)
        showDeviceRegionBtnAction(nullptr);
    else if (mode == AllMode)
        showAllRegionBtnAction(nullptr);
}

void QZ_LocationViewController::refreshBtnAction()
{
    if (mSlide)
        mSlide->slideToHide();
    socketCall_Loc(mRecords.mCurWatchInfo());
}

// ---- the map's reports -------------------------------------------------------------------------

void QZ_LocationViewController::mMapViewUpdateRegion(QZ_CustomMapView *, const QZ_CoordinateRegion &region)
{
    const int mode = selectedMode();
    if (!mRegionDic || mode == 0 || !judgeCurLocationIsValid(mRecords.mCurWatchInfo()))
        return;
    mRegionDic->insert(modeKey(mode), QString::asprintf("%lf:%lf:%lf:%lf", region.center.latitude(), region.center.longitude(),
                                                        region.latitudeDelta, region.longitudeDelta));
}

void QZ_LocationViewController::googleMapViewDidUpdateCamera(QZ_CustomMapView *, const QZ_CameraPosition &camera)
{
    const int mode = selectedMode();
    if (mode != 0)
        mCameraDic.insert(modeKey(mode), camera);
}

bool QZ_LocationViewController::googleMapViewDidTapMarker(QZ_MapView *map, int marker)
{
    std::optional<QGeoCoordinate> position;
    const QZ_GoogleMarkerLayer *markers = mMap->markerLayer();
    for (const QZ_GoogleCustomMarker *watch : markers->googleMarkerArray())
        if (watch->googleMarker == marker)
            position = watch->position();
    if (!position && markers->selfPostionMarker() && markers->selfPostionMarker()->googleMarker == marker)
        position = markers->selfPostionMarker()->position();
    if (!map || !position)
        return false;
    const std::optional<QZ_CameraPosition> saved = cameraFor(selectedMode());
    map->setCamera({*position, saved ? saved->zoom : kMarkerZoom});
    return true;
}

void QZ_LocationViewController::customMapViewSelectDevice(const QString &deviceID)
{
    if (mSlide)
        mSlide->slideToHide();
    if (deviceID.isEmpty() || deviceID == kPhoneImei) {
        refreshNotiViewContent(mPhone);
        return;
    }
    mInfoBar->show();
    mShowImei = deviceID;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    QVariantMap record = data->getOneDeviceInfoByImei(deviceID);
    const QVariantMap latest = data->getOneDeviceLatestData(deviceID);
    for (auto it = latest.cbegin(); it != latest.cend(); ++it)
        record.insert(it.key(), it.value());
    refreshNotiViewContent(record);
}
