/*
 * Decides whose position the info bar describes and keeps its text up to date. mShowImei holds the
 * watch or phone being shown, and later updates are compared with it before they redraw anything.
 * A record with a valid position but no address starts a lookup; the answer is stored in the
 * records and the bar is drawn again from them. The phone has its own record, mPhone, because it
 * is not among the watches.
 */
#include "QZ_LocationInfoPanel.h"

#include "QZ_Clock.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_LiveLocationRecords.h"
#include "QZ_Localizable.h"
#include "QZ_LocationAddressLookup.h"
#include "QZ_LocationInfoBar.h"
#include "QZ_LocationInfoText.h"
#include "QZ_LocationModeBar.h"
#include "QZ_PhonePosition.h"
#include "QZ_SocketKeys.h"

namespace {

// The phone's record: "me", located now.
QVariantMap phoneRecord(const QVariantMap &loc)
{
    // There is no IMEI in this record, so a cached watch value cannot be found for it.
    return {{QZ_SocketKeys::kLoc, loc},
            {QStringLiteral("time"), QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"))},
            {QStringLiteral("wearName"), QZ_Localizable::text("我")}};
}
} // namespace

QZ_LocationInfoPanel::QZ_LocationInfoPanel(QZ_LiveLocationRecords &records, std::function<int()> selectedMode, QWidget *host)
    : QObject(host), mRecords(records), mSelectedMode(std::move(selectedMode)),
      mInfoBar(new QZ_LocationInfoBar(QZ_KeyWindow::screenSize().width(), host)), mAddresses(new QZ_LocationAddressLookup(this))
{
    connect(mInfoBar, &QZ_LocationInfoBar::closeRequested, mInfoBar, &QWidget::hide);
    connect(mAddresses, &QZ_LocationAddressLookup::watchAddressFound, this, &QZ_LocationInfoPanel::applyAddress);
    connect(mAddresses, &QZ_LocationAddressLookup::phoneAddressFound, this,
            [this](const QGeoCoordinate &location, const QString &address, bool needsPhoneMode) {
                // The mode is checked when the answer arrives, not when it was asked for.
                if (needsPhoneMode && mSelectedMode() != QZ_LocationModeBar::PhoneMode)
                    return;
                mPhone = phoneRecord({{QStringLiteral("locType"), QStringLiteral("0")},
                                      {QZ_SocketKeys::kAddress, address},
                                      {QStringLiteral("lat"), location.latitude()},
                                      {QStringLiteral("lon"), location.longitude()}});
                // The record is renewed even while a watch is shown, ready for the next switch to
                // the phone.
                if (mShowImei == kPhoneImei)
                    refreshNotiViewContent(mPhone);
            });
}

void QZ_LocationInfoPanel::refreshNotiViewContent(const QVariantMap &record)
{
    // A closed bar is neither filled nor does it cause address lookups.
    if (mInfoBar->isHidden())
        return;
    const QVariantMap loc = record.value(QZ_SocketKeys::kLoc).toMap();
    const QString imei = record.value(QZ_SocketKeys::kImei).toString();
    const QVariant cachedWt = QZ_GlobalData::shareQZData()->getOneDeviceLatestData(imei).value(QStringLiteral("wt"));
    const QString address = loc.value(QZ_SocketKeys::kAddress).toString();
    mInfoBar->showContent(QZ_LocationInfoText::locTypeImage(loc.value(QStringLiteral("locType")), cachedWt),
                          QZ_LocationInfoText::titleLine(record),
                          address.isEmpty() ? QZ_Localizable::text("当前地理位置未知") : address);
    // The unknown-address text stands in until the answer arrives through applyAddress.
    if (address.isEmpty() && QZ_LiveLocationRecords::judgeCurLocationIsValid(record))
        searchAddressFromLoc(loc, imei);
}

void QZ_LocationInfoPanel::showCurWatch()
{
    refreshNotiViewContent(mRecords.mCurWatchInfo());
    // Set even when the bar is hidden, so that later updates still know which watch is meant.
    mShowImei = mRecords.curImei();
}

void QZ_LocationInfoPanel::showPhone()
{
    // The placeholder is made just once; afterwards the last address found is shown at once while
    // a new lookup runs.
    if (mPhone.isEmpty())
        mPhone = phoneRecord({{QStringLiteral("locType"), QStringLiteral("0")}, {QZ_SocketKeys::kAddress, QZ_Localizable::text("当前地理位置未知")}});
    refreshNotiViewContent(mPhone);
    // Must come before the lookup, whose answer redraws the bar only if the phone is the one
    // shown.
    mShowImei = kPhoneImei;
    // A phone standing still reports no new position: the last one known gets its address now.
    if (QZ_PhonePosition *phone = QZ_PhonePosition::installed(); phone && phone->lastPosition().isValid())
        lookUpPhoneAddress(phone->lastPosition(), false);
}

void QZ_LocationInfoPanel::selectDevice(const QString &deviceID)
{
    if (deviceID.isEmpty() || deviceID == kPhoneImei) {
        refreshNotiViewContent(mPhone);
        return;
    }
    // Must come before the refresh, which does nothing on a hidden bar. A tapped pin thus reopens
    // a bar the user had closed.
    mInfoBar->show();
    mShowImei = deviceID;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    QVariantMap record = data->getOneDeviceInfoByImei(deviceID);
    const QVariantMap latest = data->getOneDeviceLatestData(deviceID);
    // The latest data wins where both maps have a key; the device information supplies the rest.
    for (auto it = latest.cbegin(); it != latest.cend(); ++it)
        record.insert(it.key(), it.value());
    refreshNotiViewContent(record);
}

void QZ_LocationInfoPanel::refreshShownWatch(const QString &imei)
{
    // A watch with no entry of its own is drawn from the current watch's record.
    if (mShowImei == imei)
        refreshNotiViewContent(mRecords.entry(imei).isEmpty() ? mRecords.mCurWatchInfo() : mRecords.entry(imei));
}

void QZ_LocationInfoPanel::refreshShownEntry()
{
    const QVariantMap shown = mRecords.entry(mShowImei);
    // With no entry for what is shown, the bar keeps its present text.
    if (!shown.isEmpty())
        refreshNotiViewContent(shown);
}

void QZ_LocationInfoPanel::searchAddressFromLoc(const QVariantMap &loc, const QString &imei)
{
    mAddresses->searchAddressFromLoc(loc, imei);
}

void QZ_LocationInfoPanel::lookUpPhoneAddress(const QGeoCoordinate &location, bool needsPhoneMode)
{
    mAddresses->lookUpPhoneAddress(location, needsPhoneMode);
}

void QZ_LocationInfoPanel::applyAddress(const QString &imei, const QGeoCoordinate &asked, const QString &address)
{
    // Without an IMEI there is no watch record to put the address in.
    if (imei.isEmpty())
        return;
    // Stored first, because the redraws below read the records again.
    mRecords.applyAddress(imei, asked, address);
    // In watch mode the current watch is drawn from mCurWatchInfo; otherwise the address matters
    // to the bar only if it belongs to the watch shown there.
    if (imei == mRecords.curImei() && mSelectedMode() == QZ_LocationModeBar::WatchMode)
        refreshNotiViewContent(mRecords.mCurWatchInfo());
    else if (mShowImei == imei && !mRecords.entry(imei).isEmpty())
        refreshNotiViewContent(mRecords.entry(imei));
}
