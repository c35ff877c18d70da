#pragma once

#include <QGeoCoordinate>
#include <QObject>
#include <QVariantMap>

// The addresses of the positions the live location screen shows, from the installed geocoder.
// Each watch answer lands on the IMEI and the fix it was asked for, whatever the order of the
// answers; of the phone's answers only the latest request's counts.
class QZ_LocationAddressLookup : public QObject {
    Q_OBJECT
public:
    static constexpr int kReverseRadiusMetres = 200;

    explicit QZ_LocationAddressLookup(QObject *parent);

    void searchAddressFromLoc(const QVariantMap &loc, const QString &imei);
    // needsPhoneMode travels with the answer: whether it counts only while the phone is shown.
    void lookUpPhoneAddress(const QGeoCoordinate &location, bool needsPhoneMode);

signals:
    void watchAddressFound(const QString &imei, const QGeoCoordinate &asked, const QString &address);
    void phoneAddressFound(const QGeoCoordinate &location, const QString &address, bool needsPhoneMode);

private:
    quint64 mPhoneRequest = 0;
};
