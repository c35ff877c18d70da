/*
 * Turns coordinates into addresses through the installed geocoder and passes them on as signals. A
 * watch's answer carries its IMEI and the coordinate asked about, so the receiver can match it;
 * the phone's requests are numbered instead. With no geocoder, a failed lookup or an empty address
 * no signal comes, so callers must not wait for one.
 */
#include "QZ_LocationAddressLookup.h"

#include "QZ_Geocoder.h"
#include "QZ_WatchLocation.h"

QZ_LocationAddressLookup::QZ_LocationAddressLookup(QObject *parent) : QObject(parent) {}

void QZ_LocationAddressLookup::searchAddressFromLoc(const QVariantMap &loc, const QString &imei)
{
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    if (!geocoder)
        return;
    // A late answer does not label the watch's newer fix: it carries the fix it was asked for.
    const QGeoCoordinate asked = QZ_WatchLocation::coordinateOfLoc(loc);
    geocoder->reverseGeocode(asked, kReverseRadiusMetres, this,
                             [this, imei, asked](bool ok, const std::optional<QZ_PlaceDetails> &place, const QString &) {
                                 if (ok && place && !place->formattedAddress.isEmpty())
                                     emit watchAddressFound(imei, asked, place->formattedAddress);
                             });
}

void QZ_LocationAddressLookup::lookUpPhoneAddress(const QGeoCoordinate &location, bool needsPhoneMode)
{
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    if (!geocoder || !location.isValid())
        return;
    // If request 2 goes out before 1 is answered, the answer to 1 is dropped, even if 2 then
    // fails. An invalid location returned above takes no number and so cancels nothing.
    const quint64 request = ++mPhoneRequest;
    geocoder->reverseGeocode(location, kReverseRadiusMetres, this,
                             [this, request, location, needsPhoneMode](bool ok, const std::optional<QZ_PlaceDetails> &place, const QString &) {
                                 // An older request's answer would put the phone where it was.
                                 if (request == mPhoneRequest && ok && place && !place->formattedAddress.isEmpty())
                                     emit phoneAddressFound(location, place->formattedAddress, needsPhoneMode);
                             });
}
