/*
 * Lets the user choose a place by moving the map under a pin that stays at its centre; the saved
 * place is read from the map's camera. The state, looked up through QZ_PlacePickerState, decides
 * which controls are built, where the map starts and what follows a save. viewDidLoad() builds the
 * map before the address bar, and viewDidAppear() then picks the starting centre. QZ_CentreAddress
 * reports address changes, which showAddress() puts in the bar. In the go-home state the stored
 * mark is also queried on loading, and its id later decides between updating and creating.
 */
#include "QZ_ArrivalMarkLocationViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_ArrivalMarkLocationDelegate.h"
#include "QZ_CentreAddress.h"
#include "QZ_FenceNet.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_MapSearchViewController.h"
#include "QZ_MapView.h"
#include "QZ_Notifier.h"
#include "QZ_PlacePickerState.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketLocMark.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"
#include "QZ_WearerKey.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace {
using QZ_FenceNet::canSend;

const QString kLat = QStringLiteral("lat");
const QString kLon = QStringLiteral("lon");
constexpr int kPickerNaviHeight = 64;
constexpr int kGoHomeType = 3;
constexpr int kCoordinateType = 4;
} // namespace

QZ_ArrivalMarkLocationViewController::QZ_ArrivalMarkLocationViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_ArrivalMarkLocationViewController"));
}

// Meant to run before the screen loads: with no map yet, the coordinate is only stored, and
// chooseStartCentre() uses it on appearing. A missing "state", "locationCoordinate" or "tag"
// leaves the present value alone, while a missing "mExternalStr" or asking screen clears what was
// set.
void QZ_ArrivalMarkLocationViewController::setArguments(const QVariantMap &args)
{
    if (args.contains(QStringLiteral("state")))
        setState(args.value(QStringLiteral("state")).toInt());
    if (args.contains(QStringLiteral("locationCoordinate")))
        setLocationCoordinate(QZ_PlacePickerState::coordinateOf(args.value(QStringLiteral("locationCoordinate")).toMap()));
    // The asking screen tells its requests apart by the view's tag.
    if (args.contains(QStringLiteral("tag")))
        setProperty("tag", args.value(QStringLiteral("tag")));
    setMExternalStr(args.value(QStringLiteral("mExternalStr")).toString());
    const QPointer<QObject> asking =
        args.value(QString::fromLatin1(QZ_ArrivalMarkLocationDelegate::kArgument)).value<QPointer<QObject>>();
    setArrivalMarkLocationDelegate(asking.data());
}

QVariantMap QZ_ArrivalMarkLocationViewController::device() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo();
}

// Empty until createMapView() has made mAddress, and as long as it has no address to give.
QString QZ_ArrivalMarkLocationViewController::formattedAddress() const
{
    return mAddress ? mAddress->address() : QString();
}

// ---- building ------------------------------------------------------------------------------

void QZ_ArrivalMarkLocationViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    const QZ_PlacePickerState mode = QZ_PlacePickerState::of(mState);
    setTitle(QZ_Localizable::text(mode.title));
    // A QWidget subclass needs this attribute to paint a style sheet background. The class name as
    // selector keeps the white off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_ArrivalMarkLocationViewController { background: white; }"));
    if (mode.saves)
        mSaveBtn = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveBtnAction(); });
    createMapView();
    createAddressView();
    if (!mode.touchable) {
        // Only the navigation bar's back button still answers.
        mMapView->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The label's parent is the whole bar, and the attribute covers a widget's children too,
        // so one call silences everything in it.
        mAddressLabel_->parentWidget()->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (mState == QZ_PlacePickerState::GoHome) {
        // The listeners are in place before queryGoHome() sends, so its reply cannot slip by.
        // Replies are heard by word and then sorted by id, so that other replies under the same
        // word are ignored.
        hearReply(QZ_SocketLocMark::kQueryWord, [this](const QZ_ReplyEvent &reply) {
            if (reply.id().toInt() == QZ_SocketLocMark::kQueryGoHomeId)
                goHomeFound(reply);
        });
        for (const QZ_ReplyWord word : {QZ_SocketLocMark::kCreateWord, QZ_SocketLocMark::kUpdateWord})
            hearReply(word, [this](const QZ_ReplyEvent &reply) {
                const int id = reply.id().toInt();
                if (id == QZ_SocketLocMark::kCreateGoHomeId || id == QZ_SocketLocMark::kUpdateGoHomeId)
                    goHomeSaved(reply.succeeded());
            });
        queryGoHome();
    }
}

void QZ_ArrivalMarkLocationViewController::createMapView()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    const int mapType = QZ_SystemConfig::shareSystemConfig()->mapType();
    mMapView = new QZ_MapView(mapType, this);
    mMapView->setObjectName(QStringLiteral("mMapView"));
    // On a screen 800 high this gives 736; the Google map loses the same 64 again and gets 672.
    const int height = screen.height() - kPickerNaviHeight;
    // The Google map leaves the height of a bar free below it.
    mMapView->setGeometry(0, 0, screen.width(), mapType == QZ_SystemConfig::kMapTypeGoogle ? height - kPickerNaviHeight : height);
    // Only a placeholder: the real centre comes from chooseStartCentre() once the screen appears.
    mMapView->setCamera({QGeoCoordinate(0, 0), kZoom});
    mAddress = new QZ_CentreAddress(mMapView, this);
    connect(mAddress, &QZ_CentreAddress::addressChanged, this, &QZ_ArrivalMarkLocationViewController::showAddress);
    connect(mMapView, &QZ_MapView::userLocationChanged, this, [this](const QGeoCoordinate &position) {
        // The phone's position is taken once.
        if (!position.isValid() || !mMapView->showsUserLocation())
            return;
        // Showing the user location doubles as the sign that a position is awaited.
        // centreOnPhone() turns it on, the first valid position turns it off here, and later ones
        // stop at the test above, so they cannot pull the map away from where the user has moved
        // it.
        mMapView->setShowsUserLocation(false);
        setLocationCoordinate(position);
    });

    mPin = new QLabel(this);
    mPin->setObjectName(QStringLiteral("locIV"));
    // The pin lies over the map's centre, so without this a drag begun on it would not reach the
    // map.
    mPin->setAttribute(Qt::WA_TransparentForMouseEvents);
    mPin->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzmodify_wifi_loc.png")));
    mPin->setScaledContents(true);
    mPin->resize(kPinSize, kPinSize);
    centrePin();
}

// Builds one of two layouts. A state that saves gets the search button behind a label indented by
// 60 to clear the icon; the others get the label alone, and mSearchBtn_ stays null.
void QZ_ArrivalMarkLocationViewController::createAddressView()
{
    const int width = QZ_KeyWindow::screenSize().width();
    const bool showing = !QZ_PlacePickerState::of(mState).saves;
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("mAddressBar"));
    bar->setGeometry(0, 0, width, kBarHeight);
    auto *background = new QLabel(bar);
    background->setGeometry(bar->rect());
    // Sliced, not scaled: the card's one-point edge stays one point wide across the screen.
    background->setObjectName(QStringLiteral("mAddressBarBack"));
    background->setStyleSheet(QStringLiteral("#mAddressBarBack { border-image: url(:/images/qzloc_infobg.svg) 0 1 0 1 stretch stretch; }"));

    mAddressLabel_ = new QLabel(QZ_Localizable::text("当前地理位置未知"), bar);
    mAddressLabel_->setObjectName(QStringLiteral("mAddressLabel"));
    mAddressLabel_->setWordWrap(true);
    // Dark on the light bar, where white would not read.
    mAddressLabel_->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kBodyText.name()));
    if (showing) {
        mAddressLabel_->setGeometry(20, 0, width - 60, kBarHeight);
        mAddressLabel_->setFont(QZ_ViewStyle::systemFont(12));
        return;
    }
    mAddressLabel_->setGeometry(60, 10, width - 80, 50);
    mAddressLabel_->setFont(QZ_ViewStyle::systemFont(14));
    mSearchBtn_ = new QPushButton(bar);
    mSearchBtn_->setObjectName(QStringLiteral("mSearchBtn"));
    mSearchBtn_->setGeometry(bar->rect());
    mSearchBtn_->setIcon(QZ_ViewStyle::image(QStringLiteral("qzmap_search.png")));
    mSearchBtn_->setIconSize(QSize(22, 22));
    mSearchBtn_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left;"
                                              " padding-left: 20px; }"));
    // The order matters: the button goes to the bottom, then the background goes below it. That
    // leaves background, button and label from back to front; the other way round the background
    // would cover the button.
    mSearchBtn_->lower();
    background->lower();
    connect(mSearchBtn_, &QPushButton::clicked, this, &QZ_ArrivalMarkLocationViewController::searchAction);
    // The label lies over the button: the bar's touches go to the button.
    mAddressLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QZ_ArrivalMarkLocationViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad() has made the map and the pin.
    if (!mMapView)
        return;
    mMapView->resizeToScreenFoot(width(), height());
    centrePin();
}

void QZ_ArrivalMarkLocationViewController::centrePin()
{
    // Its bottom edge on the map's centre.
    const QRect map = mMapView->geometry();
    // QRect::center() rounds down, hence the + 1. For a map 360 by 576 at (0, 0) the centre x is
    // 179, so the pin goes to x = 179 - 15 + 1 = 165 and covers 165 to 194, evenly about 180. Its
    // y is 288 - 30 = 258, so its foot ends at 288, half the map's height.
    mPin->move(map.center().x() - kPinSize / 2 + 1, map.top() + map.height() / 2 - kPinSize);
    mPin->raise();
}

// ---- appearing -----------------------------------------------------------------------------

void QZ_ArrivalMarkLocationViewController::viewWillAppear()
{
    // Page views are logged for the go-home state alone; viewWillDisappear() ends this one under
    // the same key.
    if (mState == QZ_PlacePickerState::GoHome)
        QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("GH"));
}

void QZ_ArrivalMarkLocationViewController::viewWillDisappear()
{
    if (mState == QZ_PlacePickerState::GoHome)
        QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("GH"));
}

void QZ_ArrivalMarkLocationViewController::viewDidAppear()
{
    QZ_BaseViewController::viewDidAppear();
    centrePin();
    chooseStartCentre();
}

// Weighs the state, the coordinate set so far and the watch's latest location. The result moves
// the map without being stored in mLocationCoordinate; with no valid result the phone's own
// position is used.
void QZ_ArrivalMarkLocationViewController::chooseStartCentre()
{
    const QVariantMap watch = QZ_GlobalData::shareQZData()->getDeviceLatestLocation(device().value(QZ_SocketKeys::kImei).toString());
    const QZ_PlacePickerState::Start start = QZ_PlacePickerState::startCentre(mState, mLocationCoordinate, watch);
    if (start.coordinate.isValid())
        moveMapTo(start.coordinate);
    else
        centreOnPhone();
}

// A position already known is used at once and the display is switched off again. Otherwise it
// stays on, and the userLocationChanged handler from createMapView() finishes the job.
void QZ_ArrivalMarkLocationViewController::centreOnPhone()
{
    mMapView->setShowsUserLocation(true);
    const QGeoCoordinate known = mMapView->userLocation();
    if (known.isValid()) {
        mMapView->setShowsUserLocation(false);
        setLocationCoordinate(known);
    }
}

void QZ_ArrivalMarkLocationViewController::setLocationCoordinate(const QGeoCoordinate &coordinate)
{
    // Both parts must be zero to count as unset: (0, 104.5) is accepted, (0, 0) is not. A rejected
    // coordinate leaves the earlier one and the map as they were.
    if (!coordinate.isValid() || (coordinate.latitude() == 0 && coordinate.longitude() == 0))
        return;
    mLocationCoordinate = coordinate;
    if (mMapView)
        moveMapTo(coordinate);
}

// The Google map is framed by zoom level, the others by a span in degrees. This moves only the
// map; callers that want the place remembered go through setLocationCoordinate().
void QZ_ArrivalMarkLocationViewController::moveMapTo(const QGeoCoordinate &coordinate)
{
    if (mMapView->mapType() == QZ_SystemConfig::kMapTypeGoogle)
        mMapView->setCamera({coordinate, kZoom});
    else
        mMapView->setRegion({coordinate, kSpanDegrees, kSpanDegrees});
}

void QZ_ArrivalMarkLocationViewController::showAddress()
{
    const QString address = formattedAddress();
    if (address.isEmpty())
        mAddressLabel_->setText(QZ_Localizable::text("当前地理位置未知"));
    else if (mState == QZ_PlacePickerState::ShowPushPosition)
        mAddressLabel_->setText(QStringLiteral("%1 %2").arg(mExternalStr, address));
    else
        mAddressLabel_->setText(address);
}

// ---- search and save -----------------------------------------------------------------------

void QZ_ArrivalMarkLocationViewController::searchAction()
{
    auto *search = new QZ_MapSearchViewController;
    // The search is given this screen's state and hands a state back with the chosen place.
    search->setState(mState);
    search->setQz_MapSearchDelegate(this);
    pushScreen(search);
}

// The returned state replaces mState, which later saves and address texts follow, while the title
// and buttons stay as viewDidLoad() built them. The map is moved first, and the found address is
// then set together with its own point.
void QZ_ArrivalMarkLocationViewController::qz_MapSearchSelectedAtLatitude(double latitude, double longitude,
                                                                          const QString &formattedAddress, qint32 state)
{
    mState = state;
    const QGeoCoordinate chosen(latitude, longitude);
    setLocationCoordinate(chosen);
    mAddress->setAddressFor(chosen, formattedAddress);
}

void QZ_ArrivalMarkLocationViewController::saveBtnAction()
{
    // Dragging the map does not change mLocationCoordinate, so the camera's target is what counts
    // as the chosen place.
    const QGeoCoordinate centre = mMapView->camera().target;
    // The delegate is told before the screen closes or stores anything. A missing or already
    // destroyed one gives a null cast and is skipped. The address handed over can still be empty.
    if (auto *delegate = qobject_cast<QZ_ArrivalMarkLocationDelegate *>(mDelegate.data()))
        delegate->arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(formattedAddress(), centre.latitude(),
                                                                               centre.longitude(), this);
    switch (QZ_PlacePickerState::of(mState).afterSave) {
    case QZ_PlacePickerState::AfterSave::Close: naviBackBtnAction(); break;
    case QZ_PlacePickerState::AfterSave::SaveGoHome: saveGoHomeAddress(); break;
    case QZ_PlacePickerState::AfterSave::Stay: break;
    }
}

// ---- the go-home address -------------------------------------------------------------------

void QZ_ArrivalMarkLocationViewController::queryGoHome()
{
    if (!canSend())
        return;
    const QVariantMap query{{QZ_SocketKeys::kImei, device().value(QZ_SocketKeys::kImei).toString()}, {QStringLiteral("locationType"), kGoHomeType}};
    // The wait indicator is shown only for a request that was really sent, since the reply or a
    // disconnect is what hides it.
    if (QZ_SocketLocMark::packageQueryLocMark(query))
        mNetHud.show();
}

void QZ_ArrivalMarkLocationViewController::goHomeFound(const QZ_ReplyEvent &reply)
{
    mNetHud.hide();
    if (!reply.succeeded())
        return;
    // An empty or missing list yields an empty map here, which the next test turns away.
    const QVariantMap mark = reply.para().value(QStringLiteral("locationMarks")).toList().value(0).toMap();
    const QVariant own = device().value(QZ_SocketKeys::kWearID);
    // The mark is taken only if it belongs to the current watch's wearer. The ids are compared as
    // 64-bit numbers, whatever type each QVariant holds.
    if (mark.isEmpty() || QZ_WearerKey::isNull(own) || QZ_WearerKey::int64Of(mark.value(QStringLiteral("wearerId"))) != QZ_WearerKey::int64Of(own))
        return;
    const QGeoCoordinate home = QZ_PlacePickerState::coordinateOf(mark);
    // Kept before the coordinate is checked: a mark without a usable position still supplies the
    // id that makes the next save an update.
    mGoHome = mark;
    if (!home.isValid())
        return;
    // Where the mark is shown, not a coordinate the guardian set: the start stays as chosen.
    moveMapTo(home);
    centrePin();
}

void QZ_ArrivalMarkLocationViewController::saveGoHomeAddress()
{
    // The address is stored with the mark, so nothing is sent until the centre has one; the user
    // is asked to wait and can press save again.
    const QString address = formattedAddress();
    if (address.isEmpty()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("请等待地图地址解析！"));
        return;
    }
    const QVariantMap watch = device();
    const QGeoCoordinate centre = mMapView->camera().target;
    QVariantMap mark{{QStringLiteral("name"), QStringLiteral("home")},
                     {QZ_SocketKeys::kAddress, address},
                     {kLat, centre.latitude()},
                     {kLon, centre.longitude()},
                     {QStringLiteral("locationType"), kGoHomeType},
                     {QStringLiteral("coordinateType"), kCoordinateType},
                     {QZ_SocketKeys::kImei, watch.value(QZ_SocketKeys::kImei).toString()}};
    if (!QZ_WearerKey::isNull(watch.value(QZ_SocketKeys::kWearID)))
        mark.insert(QStringLiteral("wearerId"), watch.value(QZ_SocketKeys::kWearID).toString());
    if (!canSend())
        return;
    bool sent = false;
    // A mark found with id 7 is updated under id 7. With none found mGoHome is empty, and a new
    // mark is created.
    if (mGoHome.contains(QZ_SocketKeys::kId)) {
        mark.insert(QZ_SocketKeys::kId, mGoHome.value(QZ_SocketKeys::kId));
        sent = QZ_SocketLocMark::packageUpdateGoHome(mark);
    } else {
        sent = QZ_SocketLocMark::packageCreateGoHome(mark);
    }
    if (sent)
        mNetHud.show();
}

// Reached from both the create and the update reply. A failure only hides the indicator and leaves
// the screen open with the chosen place; success shows a toast and goes back.
void QZ_ArrivalMarkLocationViewController::goHomeSaved(bool saved)
{
    mNetHud.hide();
    if (!saved)
        return;
    QZ_Notifier::instance().showToast(QZ_Localizable::text("设置成功"));
    naviBackBtnAction();
}

void QZ_ArrivalMarkLocationViewController::handleSocketDisconnect(const QZ_LinkDropped &)
{
    // After a disconnect the awaited reply may never come, and the indicator would otherwise stay
    // up.
    mNetHud.hide();
}
