/*
 * Follows the map's two camera signals to keep one address in step with the centre. A move
 * discards what no longer belongs to the centre, and a rest starts a new lookup whose answer comes
 * back through the lambda to take, the one place that changes the address and emits the signal.
 */
#include "QZ_CentreAddress.h"

#include "QZ_Geocoder.h"
#include "QZ_MapView.h"

QZ_CentreAddress::QZ_CentreAddress(QZ_MapView *map, QObject *parent) : QObject(parent), mMap(map)
{
    connect(map, &QZ_MapView::cameraChanged, this, &QZ_CentreAddress::centreMoved);
    connect(map, &QZ_MapView::cameraIdle, this, &QZ_CentreAddress::centreRested);
}

bool QZ_CentreAddress::isAtCentre(const QGeoCoordinate &coordinate) const
{
    // The validity test keeps an unset coordinate from ever matching the centre.
    return coordinate.isValid() && coordinate == mMap->camera().target;
}

void QZ_CentreAddress::setAddressFor(const QGeoCoordinate &coordinate, const QString &address)
{
    // The coordinate is stored with the address so that centreMoved keeps it when the map arrives
    // there.
    mAddressOf = coordinate;
    take(address);
}

void QZ_CentreAddress::take(const QString &address)
{
    if (address == mAddress)
        return;
    mAddress = address;
    emit addressChanged(mAddress);
}

void QZ_CentreAddress::centreMoved()
{
    if (!isAtCentre(mAsked))
        delete mLookup.data(); // its answer would name a point the pin has left
    if (isAtCentre(mAddressOf))
        return;
    mAddressOf = QGeoCoordinate();
    take(QString());
}

void QZ_CentreAddress::centreRested()
{
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    if (!geocoder)
        return;
    // At most one lookup is kept; deleting a null pointer does nothing, and the QPointer clears
    // itself.
    delete mLookup.data();
    auto *lookup = new QObject(this);
    mLookup = lookup;
    const QGeoCoordinate asked = mMap->camera().target;
    // Remembered so that centreMoved can tell whether the pending lookup still fits the centre.
    mAsked = asked;
    geocoder->reverseGeocode(asked, kRadiusMetres, lookup,
                             [this, asked](bool ok, const std::optional<QZ_PlaceDetails> &place, const QString &) {
                                 // An answer without an address changes nothing.
                                 if (!ok || !place || place->formattedAddress.isEmpty() || !isAtCentre(asked))
                                     return;
                                 mAddressOf = asked;
                                 take(place->formattedAddress);
                             });
}
