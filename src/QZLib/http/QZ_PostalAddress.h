#pragma once

#include <QString>
#include <QVariantMap>

// The one written form of an address on every screen that shows where a watch or the phone is:
// in Chinese as a Chinese address is written, largest part first and run together
// ("深圳市福田区福中三路"); elsewhere smallest part first, separated by commas
// ("10 Downing Street, Westminster, London"). Province and country are left out: the map shows them.
class QZ_PostalAddress {
public:
    // From a geocoder's address parts ("city", "city_district", "road", "house_number", ...);
    // the fallback when they name nothing.
    static QString format(const QVariantMap &parts, const QString &fallback);
};
