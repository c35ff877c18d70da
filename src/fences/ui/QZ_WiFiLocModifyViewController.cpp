/*
 * Lets a point be picked by moving a map under a fixed pin, and sends that point with a watch's
 * cached networks to the server. setArguments and the search callback only store a centre, a span
 * and an address, which viewDidAppear then puts on the map. Saving reads the map's centre and
 * holds it in mModifyLoc and mModifyAddress until the reply, when corrected() writes them into the
 * shared latest data. Both requests share mNetHud, which a reply or a dropped link hides.
 */
#include "QZ_WiFiLocModifyViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_CentreAddress.h"
#include "QZ_FenceNet.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_MapSearchViewController.h"
#include "QZ_MapView.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketModifyWiFi.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchLocation.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace {
using QZ_FenceNet::canSend;

const QString kWifis = QStringLiteral("wifis");
constexpr int kFixNaviHeight = 64;

// A missing or unreadable entry becomes 0, so a callout without a coordinate ends up at (0, 0),
// which viewDidLoad takes as no position.
double number(const QVariantMap &record, const char *key)
{
    return QZ_WatchLocation::degrees(record.value(QString::fromLatin1(key))).value_or(0);
}

// A network as the server learns it: its "mac", and its "s" sent as "ssid".
QVariantMap networkOf(const QVariantMap &cached)
{
    // A key the cached record lacks is left out of the result too, instead of being sent with an
    // empty value.
    QVariantMap network;
    if (cached.contains(QStringLiteral("mac")))
        network.insert(QStringLiteral("mac"), cached.value(QStringLiteral("mac")));
    if (cached.contains(QStringLiteral("s")))
        network.insert(QStringLiteral("ssid"), cached.value(QStringLiteral("s")));
    return network;
}
} // namespace

QZ_WiFiLocModifyViewController::QZ_WiFiLocModifyViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_WiFiLocModifyViewController"));
}

// Has to run before viewDidLoad, which reads mCoordinate and uses imei() for both the reply filter
// and the first request.
void QZ_WiFiLocModifyViewController::setArguments(const QVariantMap &args)
{
    mDeviceInfo = args.value(QStringLiteral("mDeviceInfo")).toMap();
    const QVariantMap coordinate = args.value(QStringLiteral("mCoordinate")).toMap();
    mCoordinate = QGeoCoordinate(number(coordinate, "lat"), number(coordinate, "lon"));
    const QVariantMap region = args.value(QStringLiteral("mRegion")).toMap();
    mRegion = {QGeoCoordinate(number(region, "lat"), number(region, "lon")), number(region, "latitudeDelta"),
               number(region, "longitudeDelta")};
    mAddressStr = args.value(QStringLiteral("mAddressStr")).toString();
}

QString QZ_WiFiLocModifyViewController::imei() const
{
    return mDeviceInfo.value(QZ_SocketKeys::kImei).toString();
}

// ---- building ------------------------------------------------------------------------------

void QZ_WiFiLocModifyViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("位置修正"));
    // Without this attribute Qt does not paint a style sheet background on a plain QWidget
    // subclass, and the white set below would not show.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_WiFiLocModifyViewController { background: white; }"));
    mSaveBtn = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { socket_WiFiLocModify(); });

    const QSize screen = QZ_KeyWindow::screenSize();
    const int mapType = QZ_SystemConfig::shareSystemConfig()->mapType();
    const bool google = mapType == QZ_SystemConfig::kMapTypeGoogle;
    mMapView = new QZ_MapView(mapType, this);
    mMapView->setObjectName(QStringLiteral("mMapView"));
    const int height = screen.height() - kFixNaviHeight;
    // Google's map gives up the navigation height a second time: on a screen 800 high it gets 672,
    // the other map 736.
    mMapView->setGeometry(0, 0, screen.width(), google ? height - kFixNaviHeight : height);
    mMapView->setCamera({QGeoCoordinate(0, 0), kZoom});
    // Google is left at the start camera here and gets its centre in viewDidAppear. For the other
    // map, (0, 0) means that no position was handed over, so the region is not set.
    if (!google && !(mCoordinate.latitude() == 0 && mCoordinate.longitude() == 0))
        mMapView->setRegion({mCoordinate, 0.015, 0.015});
    mAddress = new QZ_CentreAddress(mMapView, this);
    connect(mAddress, &QZ_CentreAddress::addressChanged, this, &QZ_WiFiLocModifyViewController::showAddress);

    mPin = new QLabel(this);
    mPin->setObjectName(QStringLiteral("locIV"));
    // Mouse events pass through the pin, so a drag that starts on it still moves the map below.
    mPin->setAttribute(Qt::WA_TransparentForMouseEvents);
    mPin->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzmodify_wifi_loc.png")));
    mPin->setScaledContents(true);
    mPin->resize(kPinSize, kPinSize);
    // Reads the map's geometry and moves mPin, so both must exist by now. The address bar is
    // created after the map and therefore stacks above it.
    centrePin();
    createAddressView();

    // Both handlers are registered before the request at the end of this method goes out, so its
    // reply finds a listener.
    hearReply(QZ_SocketModifyWiFi::kModifyWord, [this](const QZ_ReplyEvent &reply) { corrected(reply); });
    hearReply(QZ_SocketModifyWiFi::kGetWifiWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        const QVariantMap para = reply.para();
        // A reply for another watch still hides the HUD but does not replace the list. The list is
        // only handed out by mDeviceWiFi(); saving takes its networks from the latest data in
        // QZ_GlobalData.
        if (reply.succeeded() && para.value(QZ_SocketKeys::kImei).toString() == imei())
            mDeviceWiFi_ = para.value(kWifis).toList();
    }, imei());
    scoket_G_TRACKER_WIFI();
}

void QZ_WiFiLocModifyViewController::createAddressView()
{
    const int width = QZ_KeyWindow::screenSize().width();
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("mAddressBar"));
    bar->setGeometry(0, 0, width, kBarHeight);
    auto *background = new QLabel(bar);
    background->setGeometry(bar->rect());
    // Sliced, not scaled: the card's one-point edge stays one point wide across the screen.
    background->setObjectName(QStringLiteral("mAddressBarBack"));
    background->setStyleSheet(QStringLiteral("#mAddressBarBack { border-image: url(:/images/qzloc_infobg.svg) 0 1 0 1 stretch stretch; }"));
    mSearchBtn_ = new QPushButton(bar);
    mSearchBtn_->setObjectName(QStringLiteral("mSearchBtn"));
    // The button fills the whole bar, so a click anywhere on it opens the search; the label
    // created later lies on top and lets the mouse through.
    mSearchBtn_->setGeometry(bar->rect());
    mSearchBtn_->setIcon(QZ_ViewStyle::image(QStringLiteral("qzmap_search.png")));
    mSearchBtn_->setIconSize(QSize(22, 22));
    mSearchBtn_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left;"
                                              " padding-left: 20px; }"));
    connect(mSearchBtn_, &QPushButton::clicked, this, &QZ_WiFiLocModifyViewController::searchAction);
    mAddressLabel_ = new QLabel(QZ_Localizable::text("当前地理位置未知"), bar);
    mAddressLabel_->setObjectName(QStringLiteral("mAddressLabel"));
    // Starts at 60 to clear the icon, which takes up roughly 20 to 42, and ends 20 short of the
    // right edge.
    mAddressLabel_->setGeometry(60, 5, width - 80, kBarHeight - 10);
    mAddressLabel_->setFont(QZ_ViewStyle::systemFont(14));
    mAddressLabel_->setWordWrap(true);
    // Dark on the light bar, where white would not read; the bar's touches go to the search button.
    mAddressLabel_->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kBodyText.name()));
    mAddressLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QZ_WiFiLocModifyViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the map.
    if (!mMapView)
        return;
    // The map is resized first because centrePin works from its new geometry.
    mMapView->resizeToScreenFoot(width(), height());
    centrePin();
}

void QZ_WiFiLocModifyViewController::centrePin()
{
    const QRect map = mMapView->geometry();
    // Puts the middle of the pin's bottom edge on the map's centre, the point that saving reads.
    // QRect::center() rounds down for even sizes, hence the + 1: on a 400 by 600 map at the origin
    // it gives x 199, the pin goes to (185, 270), spans 185 to 214 and ends at height 300.
    mPin->move(map.center().x() - kPinSize / 2 + 1, map.top() + map.height() / 2 - kPinSize);
    mPin->raise();
}

// ---- appearing -----------------------------------------------------------------------------

void QZ_WiFiLocModifyViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("LU"));
}

void QZ_WiFiLocModifyViewController::viewWillDisappear()
{
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("LU"));
}

void QZ_WiFiLocModifyViewController::viewDidAppear()
{
    // Runs again on the return from the search, which is how a chosen place reaches the map. The
    // map is moved before the address is set, since the address is tied to the camera target read
    // at that moment.
    QZ_BaseEditViewController::viewDidAppear();
    centrePin();
    if (mMapView->mapType() == QZ_SystemConfig::kMapTypeGoogle)
        mMapView->setCamera({mCoordinate, kZoom});
    else
        mMapView->setRegion(mRegion);
    // The address handed over (or chosen in the search) is the address of this centre.
    if (!mAddressStr.isEmpty())
        mAddress->setAddressFor(mMapView->camera().target, mAddressStr);
}

void QZ_WiFiLocModifyViewController::showAddress(const QString &address)
{
    // An empty address brings back the "unknown" text, so the label never keeps the address of a
    // previous centre.
    mAddressLabel_->setText(address.isEmpty() ? QZ_Localizable::text("当前地理位置未知") : address);
}

void QZ_WiFiLocModifyViewController::searchAction()
{
    // The choice comes back through qz_MapSearchSelectedAtLatitude, for which this screen is set
    // as the delegate.
    auto *search = new QZ_MapSearchViewController;
    search->setQz_MapSearchDelegate(this);
    pushScreen(search);
}

void QZ_WiFiLocModifyViewController::qz_MapSearchSelectedAtLatitude(double latitude, double longitude,
                                                                    const QString &formattedAddress, qint32)
{
    // Only stores the choice; the map itself moves at the next viewDidAppear.
    const QGeoCoordinate chosen(latitude, longitude);
    // AMap keeps the span it shows; Google goes back to its zoom.
    mRegion = {chosen, mMapView->region().latitudeDelta, mMapView->region().longitudeDelta};
    mCoordinate = chosen;
    mAddressStr = formattedAddress;
}

// ---- the correction ------------------------------------------------------------------------

void QZ_WiFiLocModifyViewController::socket_WiFiLocModify()
{
    // The server needs networks to tie the point to, so with none cached the save ends here with a
    // toast and nothing is sent.
    const QVariantList cached = QZ_GlobalData::shareQZData()->getOneDeviceLatestData(imei()).value(kWifis).toList();
    if (cached.isEmpty()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("设备周围未发现WiFi"));
        return;
    }
    QVariantList wifis;
    for (const QVariant &entry : cached)
        wifis.append(networkOf(entry.toMap()));
    // The camera target is the spot under the pin's tip, wherever the map has been moved since it
    // opened.
    const QGeoCoordinate centre = mMapView->camera().target;
    const QVariantMap para{{QZ_SocketKeys::kImei, imei()}, {QStringLiteral("latitude"), centre.latitude()},
                           {QStringLiteral("longitude"), centre.longitude()}, {kWifis, wifis}};
    // Checked before the members below change, so a save that cannot go out leaves the previous
    // pending point alone.
    if (!canSend())
        return;
    // The point and address are fixed at sending: the map can still move before the reply, and
    // corrected() must store what the server was given.
    mModifyLoc = centre;
    mModifyAddress = mAddress->address();
    // The HUD appears only when the record went out, as otherwise no reply would come to hide it.
    if (QZ_SocketPackageSender::sendRecord({{QZ_SocketKeys::kId, QZ_SocketModifyWiFi::kModifyId},
                                            {QZ_SocketKeys::kCmd, QStringLiteral("U_WIFI_LOCATION")},
                                            {QZ_SocketKeys::kPara, para}}))
        mNetHud.show();
}

void QZ_WiFiLocModifyViewController::corrected(const QZ_ReplyEvent &reply)
{
    // Comes first so that the HUD goes away on failure as well as on success.
    mNetHud.hide();
    if (!reply.succeeded()) {
        // With a message the command layer has shown it already.
        if (!reply.para().contains(QZ_SocketKeys::kMsg))
            QZ_Notifier::instance().showToast(QZ_Localizable::text("WiFi修正不成功"));
        return;
    }
    QZ_Notifier::instance().showToast(QZ_Localizable::text("WiFi修正成功"));
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // The maps are copies: the changed position has to be put back into the record and the record
    // saved. Starting from the cached record keeps its other entries, among them the networks a
    // later save needs.
    QVariantMap latest = data->getOneDeviceLatestData(imei());
    QVariantMap loc = latest.value(QZ_SocketKeys::kLoc).toMap();
    loc.insert(QStringLiteral("lat"), mModifyLoc.latitude());
    loc.insert(QStringLiteral("lon"), mModifyLoc.longitude());
    if (!mModifyAddress.isEmpty())
        loc.insert(QZ_SocketKeys::kAddress, mModifyAddress);
    latest.insert(QZ_SocketKeys::kLoc, loc);
    data->saveOneDeviceLatestDataWithImei(latest, imei());
    // The screen stays for another 500 ms after the toast is requested, then leaves by the same
    // action as the back button.
    QZ_Timing::singleShot(kBackDelayMsecs, this, [this] { naviBackBtnAction(); });
}

void QZ_WiFiLocModifyViewController::scoket_G_TRACKER_WIFI()
{
    if (!canSend())
        return;
    if (QZ_SocketPackageSender::sendRecord({{QZ_SocketKeys::kId, QZ_SocketModifyWiFi::kGetWifiId},
                                            {QZ_SocketKeys::kCmd, QStringLiteral("G_TRACKER_WIFI")},
                                            {QZ_SocketKeys::kPara, QVariantMap{{QZ_SocketKeys::kImei, imei()}}}}))
        mNetHud.show();
}

void QZ_WiFiLocModifyViewController::handleSocketDisconnect(const QZ_LinkDropped &)
{
    // A reply still awaited may not arrive once the link is gone, so the HUD must not wait for it.
    mNetHud.hide();
}
