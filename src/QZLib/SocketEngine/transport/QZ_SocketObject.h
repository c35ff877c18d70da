#pragma once

#include "QZ_LatestReport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Base of the command classes: the request stamp, the result notification and the one way to
// split a payload into its fields. It lies with the transport, whose engine and dispatcher use the
// same notification names, stamp and split.
class QZ_SocketObject {
public:
    // The notification a host application hears every reply and push under (the link's other
    // notices are QZ_SessionNotices).
    static constexpr char kSocketReadData[] = "QZ_SocketReadData";

    // "yyyyMMddHHmmssSSS" of the current local time: the second field of most requests.
    static QString getCurrentDate();
    // Hands the record {cmd, id, para} (and a latest-data word's typed reports) to the subscribers
    // of its word, then posts the record as "QZ_SocketReadData" (with the object, when there is
    // one) for the host application.
    static void postSocketReadNotification(const QVariantMap &userInfo, const QVariant &object = {},
                                           const QList<QZ_LatestReport> &reports = {});
    // The result record of a reply, {cmd, id, para}; without an id (an invalid QVariant) it is {cmd, para}.
    static QVariantMap socketResult(const QString &cmd, const QVariant &id, const QVariantMap &para);
    // Posts socketResult(cmd, id, para) as "QZ_SocketReadData" and returns it to the parser's caller.
    static QVariantMap postSocketResult(const QString &cmd, const QVariant &id, const QVariantMap &para);
    // The same for replies that carry no id.
    static QVariantMap postSocketResult(const QString &cmd, const QVariantMap &para);

    // Splits at "&" only as far as the fixed fields reach: at most fieldCount fields, the last one
    // being the whole rest of the payload, so an "&" inside a JSON text, a name or an address
    // survives. A payload with fewer fields gives fewer entries; callers check the count.
    static QStringList splitPayload(const QString &payload, int fieldCount);
    // The same for binary payloads: text fields first, the raw bytes as the last entry.
    static QList<QByteArray> splitPayload(const QByteArray &payload, int fieldCount);
};
