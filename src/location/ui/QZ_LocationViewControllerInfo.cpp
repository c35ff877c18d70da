// The live location screen's info bar, refresh indicator, addresses and callout functions.
#include "QZ_LocationViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomMapView.h"
#include "QZ_Clock.h"
#include "QZ_Geocoder.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_LocationInfoBar.h"
#include "QZ_LocationInfoText.h"
#include "QZ_LocationProgressBar.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SystemConfig.h"
#include "QZ_TelAddress.h"
#include "QZ_Timer.h"
#include "QZ_UrlOpener.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchLocation.h"

#include <QLabel>
#include <QPushButton>
#include <QTransform>

namespace {
// A record keeps its IMEI at the top level and its position in a nested map under "loc"; the
// address sits inside that nested map, so it has to be read through loc and not from the record
// itself.
const QString kLoc = QStringLiteral("loc");
const QString kImei = QStringLiteral("imei");
const QString kAddress = QStringLiteral("address");

} // namespace

// Fixed-width text of 14 digits with zero padding: five past nine in the morning gives 0905 after
// the eight date digits. Because the width never varies, comparing two stamps as text also
// compares them in time. Both the phone's own record and the positions relayed over Bluetooth are
// stamped with it.
QString QZ_LocationViewController::nowText()
{
    return QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

// ---- the info bar ------------------------------------------------------------------------------

void QZ_LocationViewController::refreshNotiViewContent(const QVariantMap &record)
{
    // A hidden bar is neither filled nor does it start a lookup. While the progress bar stands in
    // for the info bar, a refresh is therefore lost, which is why reply handlers stop the
    // indicator before they refresh.
    if (!mInfoBar || mInfoBar->isHidden())
        return;
    const QVariantMap loc = record.value(kLoc).toMap();
    // The value of "wt" comes from the cached latest data of the IMEI, not from the record passed
    // in; the picture is chosen from it together with the record's own locType.
    const QVariant cachedWt = QZ_GlobalData::shareQZData()->getOneDeviceLatestData(record.value(kImei).toString()).value(QStringLiteral("wt"));
    const QString address = loc.value(kAddress).toString();
    mInfoBar->showContent(QZ_LocationInfoText::locTypeImage(loc.value(QStringLiteral("locType")), cachedWt),
                          QZ_LocationInfoText::titleLine(record),
                          address.isEmpty() ? QZ_Localizable::text("当前地理位置未知") : address);
    // The placeholder text is already on the bar at this point, so a lookup that fails or never
    // answers leaves a readable line there.
    if (address.isEmpty() && judgeCurLocationIsValid(record))
        searchAddressFromLoc(loc, record.value(kImei).toString());
}

// Closing only hides the bar, and later refreshes skip it while it is hidden. In WatchMode the
// next turn of the refresh indicator brings it back, because stopRotateAnimation shows it when it
// puts the progress bar away.
void QZ_LocationViewController::closeNotiBtnAction()
{
    mInfoBar->hide();
}

void QZ_LocationViewController::showLocTypeHelpAction()
{
    QZ_WebPage page;
    page.title = QZ_Localizable::text("定位说明");
    page.newsPage = QZ_SystemConfig::shareSystemConfig()->isOverseaType() ? QStringLiteral("position_en.html")
                                                                           : QStringLiteral("position.html");
    pushScreen(QZ_ScreenFactoryTable::shared().createWebPage(page));
}

// ---- the refresh indicator ---------------------------------------------------------------------

bool QZ_LocationViewController::isIndicatorRunning() const
{
    return mIndicator && mIndicator->isActive();
}

// Starts the turning icon, or restarts its count when it already turns: the angle goes back to 0,
// so a second request gets the full time before nextRefreshAnimation gives up. Unlike
// stopRotateAnimation, this uses the timer and the widgets without a check, so they must exist by
// now.
void QZ_LocationViewController::startRotateAnimation()
{
    mAngle = 0;
    if (!mIndicator->isActive())
        mIndicator->start(kIndicatorTickMsecs);
    mTurning->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzloc_refreshLoc_a.png")).scaled(mTurning->size()));
    mTurning->show();
    mTurning->raise();
    // Only WatchMode swaps the info bar for the progress bar; in the other modes the icon turns
    // alone and the info bar stays as it is.
    if (selectedMode() != WatchMode)
        return;
    mInfoBar->hide();
    mProgress->show();
    mProgress->raise();
    mProgress->restart();
}

// One tick of the indicator. It draws the icon at the current angle and then advances the angle,
// so the first tick after a start still shows it upright.
void QZ_LocationViewController::nextRefreshAnimation()
{
    // Each tick turns a fresh copy of the image by the whole angle. Turning the previous result by
    // one step instead would blur it more with every tick.
    const QPixmap icon = QZ_ViewStyle::image(QStringLiteral("qzloc_refreshLoc_a.png")).scaled(mTurning->size());
    mTurning->setPixmap(icon.transformed(QTransform().rotate(mAngle), Qt::SmoothTransformation));
    mAngle += kIndicatorStepDegrees;
    // The angle is never wrapped at a full turn, since it also serves as the timeout: when no
    // reply stops the indicator, reaching the limit does.
    if (mAngle >= kIndicatorLimitDegrees) {
        stopRotateAnimation();
        return;
    }
    if (mProgress->isVisible())
        mProgress->grow();
}

// Called for replies, for a dropped link and at the angle limit, and harmless when nothing is
// turning.
void QZ_LocationViewController::stopRotateAnimation()
{
    if (!mIndicator)
        return;
    // A progress bar that is not hidden marks that startRotateAnimation swapped the info bar out,
    // so only then is the info bar shown again. If the indicator ran outside WatchMode, a bar the
    // user closed stays closed. isHidden asks for the widget's own state, so the swap is undone
    // even while the screen itself is not visible.
    if (!mProgress->isHidden()) {
        mInfoBar->show();
        mProgress->hide();
    }
    mIndicator->stop();
    mTurning->hide();
}

// ---- addresses ---------------------------------------------------------------------------------

void QZ_LocationViewController::searchAddressFromLoc(const QVariantMap &loc, const QString &imei)
{
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    if (!geocoder)
        return;
    // Each answer lands on the IMEI and the fix it was asked for, whatever the order of the
    // answers: a late one does not label the watch's newer fix.
    const QGeoCoordinate asked = QZ_WatchLocation::coordinateOfLoc(loc);
    geocoder->reverseGeocode(asked, kReverseRadiusMetres, this,
                             [this, imei, asked](bool ok, const std::optional<QZ_PlaceDetails> &place, const QString &) {
                                 if (ok && place && !place->formattedAddress.isEmpty())
                                     applyAddress(imei, asked, place->formattedAddress);
                             });
}

// Stores the address with the records first and then redraws the bar from them, so the bar shows
// what the records accepted and not the raw answer.
void QZ_LocationViewController::applyAddress(const QString &imei, const QGeoCoordinate &asked, const QString &address)
{
    if (imei.isEmpty())
        return;
    mRecords.applyAddress(imei, asked, address);
    // In WatchMode the current watch is drawn from the current record. Otherwise the bar is
    // redrawn only if it is showing this very IMEI and an entry for it exists; an answer for
    // another watch is stored silently.
    if (imei == mRecords.curImei() && selectedMode() == WatchMode)
        refreshNotiViewContent(mRecords.mCurWatchInfo());
    else if (mShowImei == imei && !mRecords.entry(imei).isEmpty())
        refreshNotiViewContent(mRecords.entry(imei));
}

// The mode is checked here, before asking, and not again when the answer comes. The Google variant
// does the reverse: it asks in every mode and drops the answer unless PhoneMode is selected by
// then.
void QZ_LocationViewController::mMapViewDidUpdateUserLocation(QZ_CustomMapView *, const QGeoCoordinate &location)
{
    if (selectedMode() != WatchMode)
        lookUpPhoneAddress(location, false);
}

void QZ_LocationViewController::googleMapViewDidUpdateUserLocation(QZ_CustomMapView *, const QGeoCoordinate &location)
{
    lookUpPhoneAddress(location, true);
}

// Turns the phone's position into a record shaped like a watch's, so the info bar can show either.
// The record mPhone is replaced only when an address was found; until then the earlier one stays,
// and QZ_BlueTooth_UpdateLoc may relay that one to a watch.
void QZ_LocationViewController::lookUpPhoneAddress(const QGeoCoordinate &location, bool needsPhoneMode)
{
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    if (!geocoder || !location.isValid())
        return;
    // Each lookup takes the next number, and only the latest may answer. With requests 1 and 2
    // under way mPhoneRequest is 2, so answer 1 is dropped even if it arrives last or request 2
    // fails.
    const quint64 request = ++mPhoneRequest;
    geocoder->reverseGeocode(location, kReverseRadiusMetres, this,
                             [this, request, location, needsPhoneMode](bool ok, const std::optional<QZ_PlaceDetails> &place, const QString &) {
                                 // An older request's answer would put the phone where it was.
                                 if (request != mPhoneRequest || !ok || !place || place->formattedAddress.isEmpty())
                                     return;
                                 if (needsPhoneMode && selectedMode() != PhoneMode)
                                     return;
                                 mPhone = {{kLoc, QVariantMap{{QStringLiteral("locType"), QStringLiteral("0")},
                                                               {kAddress, place->formattedAddress},
                                                               {QStringLiteral("lat"), location.latitude()},
                                                               {QStringLiteral("lon"), location.longitude()}}},
                                           {QStringLiteral("time"), nowText()},
                                           {QStringLiteral("wearName"), QZ_Localizable::text("我")}};
                                 // The record is kept whatever the bar shows; the bar changes only
                                 // while it is showing the phone.
                                 if (mShowImei == kPhoneImei)
                                     refreshNotiViewContent(mPhone);
                             });
}

// ---- callout functions and the screens they open -----------------------------------------------

void QZ_LocationViewController::customCallOutView(QZ_CustomCallOutView *, const QString &deviceID, int functionID)
{
    const QVariantMap device = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(deviceID);
    const QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    switch (functionID) {
    case 3:
        dial(device);
        break;
    case 4:
        pushScreen(screens.createNamedScreen(QStringLiteral("QZ_MonitorViewController"), {{QStringLiteral("device"), device}}));
        break;
    case 8:
        // The voice screen opens only for a watch that supports voice chat, whatever the callout
        // offered.
        if (QZ_SystemConfig::shareSystemConfig()->watchHasVoiceChatFunction(deviceID))
            pushScreen(screens.createNamedScreen(QStringLiteral("QZ_VoiceViewController"), {{QStringLiteral("device"), device}}));
        break;
    // Opens the position correction screen on the watch's cached position, keeping the map's
    // present span so that the zoom stays the same.
    case 18: {
        const QZ_CoordinateRegion region = mMap->mRegion();
        const QVariantMap loc = QZ_GlobalData::shareQZData()->getOneDeviceLatestData(deviceID).value(kLoc).toMap();
        const QGeoCoordinate point = QZ_WatchLocation::coordinateOfLoc(loc);
        // Only 0 for both values counts as no position; latitude 0 with longitude 30 is a real
        // point on the equator. Without a position the region centres on what the map shows now,
        // while mCoordinate still carries the 0, 0.
        const bool none = point.latitude() == 0 && point.longitude() == 0;
        const QGeoCoordinate centre = none ? region.center : point;
        QVariantMap args{{QStringLiteral("mDeviceInfo"), device},
                         {QStringLiteral("mCoordinate"), QVariantMap{{QStringLiteral("lat"), point.latitude()}, {QStringLiteral("lon"), point.longitude()}}},
                         {QStringLiteral("mRegion"), QVariantMap{{QStringLiteral("lat"), centre.latitude()},
                                                                 {QStringLiteral("lon"), centre.longitude()},
                                                                 {QStringLiteral("latitudeDelta"), region.latitudeDelta},
                                                                 {QStringLiteral("longitudeDelta"), region.longitudeDelta}}}};
        // The address argument is left out altogether when none is known, so the opened screen
        // gets no empty text.
        if (!loc.value(kAddress).toString().isEmpty())
            args.insert(QStringLiteral("mAddressStr"), loc.value(kAddress).toString());
        pushScreen(screens.createNamedScreen(QStringLiteral("QZ_WiFiLocModifyViewController"), args));
        break;
    }
    default:
        break;
    }
}

void QZ_LocationViewController::dial(const QVariantMap &device)
{
    // A number the phone-number check refuses is asked for like a missing one.
    const QUrl tel = QZ_TelAddress::fromPhoneNumber(device.value(QStringLiteral("mobile")).toString());
    if (!tel.isValid()) {
        // The alert's answer can come after this screen is gone, so the callback holds a guarded
        // pointer and does nothing once it is null.
        QPointer<QZ_LocationViewController> self(this);
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("完善资料"), QZ_Localizable::text("未设置手表的电话号码,无法拨打电话,是否完善资料?"),
                                          {QZ_Localizable::text("取消"), QZ_Localizable::text("完善资料")}, [self](int index) {
                                              if (self)
                                                  self->alertViewClickedButtonAtIndex(kCompleteNumberTag, index);
                                          });
        return;
    }
    QZ_UrlOpener::openURL(tel);
    QZ_AnalyticsService::shared().event(QStringLiteral("CA"));
    reenterSelectedMode();
}

// Index 1 is the second button, which agrees to complete the data; index 0 is cancel, and any
// other index is ignored as well. The tag tells which of the two alerts was answered.
void QZ_LocationViewController::alertViewClickedButtonAtIndex(int tag, int buttonIndex)
{
    if (buttonIndex != 1)
        return;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    if (tag == kCompleteNumberTag) {
        openAddDevice(data->getOneDeviceInfoByImei(mShowImei));
    } else if (tag == kCompleteProfileTag) {
        // After a scan the watch to complete is taken to be the last one in the device list, the
        // same rule the bind reply uses.
        const QVariantList all = data->getTotalDeviceArray();
        if (!all.isEmpty())
            openAddDevice(all.last().toMap());
    }
}

// An empty record opens nothing, so callers may pass on the result of a lookup without checking
// it.
void QZ_LocationViewController::openAddDevice(const QVariantMap &device)
{
    if (device.isEmpty())
        return;
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("QZ_AddDeviceViewController"), {{QStringLiteral("mShowType"), 1}, {QStringLiteral("mDeviceInfo"), device}}));
}

void QZ_LocationViewController::moreBtnAction()
{
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_DeviceSettingViewController")));
}

