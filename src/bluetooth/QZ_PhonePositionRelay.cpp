/*
 * Passes the phone's position on as that of a linked watch, at separate paces for the screen's
 * delegate and the device server, and keeps a saved position with its address under AMap. The
 * first path is pulled by relay(), watch by watch; the second is pushed by the phone's
 * positionUpdated signal. Both rely on followPhone(), which binds to the installed position
 * source, and on mWanting, which records whether want() is still to be matched by release().
 */
#include "QZ_PhonePositionRelay.h"

#include "QZ_ApplicationState.h"
#include "QZ_BlueToothUpdateLocDelegate.h"
#include "QZ_Clock.h"
#include "QZ_Geocoder.h"
#include "QZ_PhonePosition.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketSetTracker.h"
#include "QZ_SystemConfig.h"

namespace {
bool counts(const QGeoCoordinate &fix)
{
    // One zero coordinate is enough to reject a position here, while phoneMoved() rejects only the
    // pair 0, 0.
    return fix.isValid() && fix.latitude() != 0 && fix.longitude() != 0;
}

bool isAMap()
{
    return QZ_SystemConfig::shareSystemConfig()->mapType() == QZ_SystemConfig::kMapTypeAMap;
}
} // namespace

QZ_PhonePositionRelay::QZ_PhonePositionRelay(QObject *parent) : QObject(parent)
{
    followPhone();
}

QZ_PhonePositionRelay::~QZ_PhonePositionRelay()
{
    if (mPhone && mWanting)
        mPhone->release();
}

// The phone's position source may be installed after the engine is made: followed from its first use.
void QZ_PhonePositionRelay::followPhone()
{
    QZ_PhonePosition *phone = QZ_PhonePosition::installed();
    if (phone != mPhone) {
        if (mPhone) {
            disconnect(mPhone, nullptr, this, nullptr);
            if (mWanting)
                mPhone->release();
        }
        // The new source has not been asked for anything yet; with the flag cleared,
        // updateWanting() below asks it afresh.
        mWanting = false;
        mPhone = phone;
        if (mPhone)
            connect(mPhone, &QZ_PhonePosition::positionUpdated, this, &QZ_PhonePositionRelay::phoneMoved);
    }
    updateWanting();
}

// Positions are wanted while the screen listens, and all along with AMap (the saved position).
void QZ_PhonePositionRelay::updateWanting()
{
    const bool want = mPhone && (mDelegate || isAMap());
    // Only a change reaches the source, so repeated calls do not pile up want() calls that a
    // single release() could not match.
    if (want == mWanting)
        return;
    mWanting = want;
    if (want)
        mPhone->want();
    else
        mPhone->release();
}

void QZ_PhonePositionRelay::setDelegate(QZ_BlueToothUpdateLocDelegate *delegate, const QStringList &linkedImeis)
{
    // Set before followPhone(), because updateWanting() decides by it whether positions are
    // wanted.
    mDelegate = delegate;
    followPhone();
    if (!mDelegate)
        return;
    const std::optional<QGeoCoordinate> fix = usableFix();
    if (!fix)
        return;
    for (const QString &imei : linkedImeis)
        tell(imei, *fix);
}

std::optional<QGeoCoordinate> QZ_PhonePositionRelay::usableFix() const
{
    if (!mPhone || QZ_ApplicationState::shared()->isHidden())
        return std::nullopt;
    const QGeoCoordinate fix = mPhone->lastPosition();
    return counts(fix) ? std::optional<QGeoCoordinate>(fix) : std::nullopt;
}

void QZ_PhonePositionRelay::tell(const QString &imei, const QGeoCoordinate &fix)
{
    // Stamped before the delegate hears, so a relay() made from within its call finds this watch
    // already told.
    mUpdateLocDic.insert(imei, QZ_Clock::currentMSecsSinceEpoch());
    mDelegate->QZ_BlueTooth_UpdateLoc(imei, fix);
}

void QZ_PhonePositionRelay::relay(const QString &imei)
{
    followPhone();
    if (!mDelegate || imei.isEmpty() || !usableFix())
        return;
    const qint64 now = QZ_Clock::currentMSecsSinceEpoch();
    const auto told = mUpdateLocDic.constFind(imei);
    // A watch without a stamp is told at once. After that, a turn 29,999 ms after the last telling
    // is skipped and one at 30,000 ms is taken.
    if (told == mUpdateLocDic.constEnd() || now - *told >= kDelegateEveryMsecs)
        tell(imei, *usableFix());
    // The screen may have let go of the relay while hearing.
    if (!mDelegate)
        return;
    const auto uploaded = mModifyLocDic.constFind(imei);
    // The server has its own stamps: with turns exactly 30 s apart the screen hears at each one,
    // the server at every fourth.
    if (uploaded == mModifyLocDic.constEnd() || now - *uploaded >= kUploadEveryMsecs)
        upload(imei);
}

void QZ_PhonePositionRelay::upload(const QString &imei)
{
    // Read again, since the delegate's code may have run since relay() checked.
    const std::optional<QGeoCoordinate> fix = usableFix();
    if (!fix)
        return;
    // Stamped whether or not the packer sends: a watch with its own GPS fix is not asked again soon.
    mModifyLocDic.insert(imei, QZ_Clock::currentMSecsSinceEpoch());
    QZ_SocketSetTracker::packetAgeUpdateTrackerLatestLocationWithImeiWithLatWithLon(imei, fix->latitude(), fix->longitude());
}

void QZ_PhonePositionRelay::forgetTimes()
{
    // Without stamps the next relay() of a watch is due at once for both screen and server. The
    // saved position is kept.
    mUpdateLocDic.clear();
    mModifyLocDic.clear();
}

QVariantMap QZ_PhonePositionRelay::savedPosition()
{
    // A source installed late is picked up here too, but the map stays empty until that source
    // reports a position.
    followPhone();
    return mSavedLocInfo;
}

void QZ_PhonePositionRelay::phoneMoved(const QGeoCoordinate &position)
{
    if (!isAMap() || !position.isValid() || (position.latitude() == 0 && position.longitude() == 0))
        return;
    mSavedLocInfo.insert(QStringLiteral("lat"), position.latitude());
    mSavedLocInfo.insert(QStringLiteral("lon"), position.longitude());
    if (!mSavedLocInfo.contains(QZ_SocketKeys::kAddress))
        mSavedLocInfo.insert(QZ_SocketKeys::kAddress, QString());
    // One address per place, not one request per fix: small moves keep the address they have.
    const qint64 now = QZ_Clock::currentMSecsSinceEpoch();
    // Both limits must hold to keep the address: 10 m after 9 minutes asks nothing, 60 m after 1
    // minute asks again. The distance is taken from the place of the last request, so many small
    // moves add up.
    if (mAddressedAt.isValid() && mAddressedAt.distanceTo(position) < kReaddressMetres
        && now - mAddressedMsecs < kReaddressMsecs)
        return;
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    if (!geocoder)
        return;
    // Stamped at the request, not at its answer, so positions arriving meanwhile do not ask again
    // and a failed request is not repeated at once. Without a geocoder nothing is stamped, and the
    // next position tries again.
    mAddressedAt = position;
    mAddressedMsecs = now;
    mSavedLocInfo.insert(QZ_SocketKeys::kAddress, QString()); // a failed answer leaves no stale address
    geocoder->reverseGeocode(position, kGeocodeRadiusMetres, this,
                             [this](bool ok, const std::optional<QZ_PlaceDetails> &place, const QString &) {
                                 if (ok && place && !place->formattedAddress.isEmpty())
                                     mSavedLocInfo.insert(QZ_SocketKeys::kAddress, place->formattedAddress);
                             });
}
