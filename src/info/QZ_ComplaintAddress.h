#pragma once

#include <QString>
#include <QUrl>
#include <QVariantList>

// The complaint (feedback) page of the FAQ host: "complain-mobile.html" over https with the query
// os=IOS_Apple_<phone model>_<system version>, v=<short version>, then tp, ts and imei: the
// watches' "productId", "sVer" and "imei" joined by "," in list order ("null" in place of a tp or
// ts text shorter than two characters). A record lacking a value adds an empty entry and its
// other values are still read. Every value is escaped by the query, so none can add a parameter.
class QZ_ComplaintAddress {
public:
    struct Phone {
        QString model;
        QString systemVersion;
        QString shortVersion;
    };

    // watches: the watch records, or none while no guardian is logged in. An invalid URL when the
    // deployment names no FAQ host.
    static QUrl build(const QString &faqHost, const Phone &phone, const QVariantList &watches);
};
