#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// Class operations shared by every account-service sender: the service addresses, MD5 texts, the
// request time stamp and the "auth" blocks with their check value. Holds no state.
class QZ_HttpEngine {
public:
    static QString getHttpHostUrl();
    static QString getHttpTmsUrl();

    // MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
    static QString QZ_MD5(const QString &text);
    // Local "now" as yyyyMMddhhmmss with the hour on the 12-hour clock (01..12, no AM/PM marker):
    // the server's check value covers this exact text.
    static QString getCurrentDateString();

    // The one JSON writer of the parameter records: the check value covers these bytes, so the
    // same text must be posted as "info".
    static QByteArray jsonText(const QVariantMap &record);

    // The account interface's auth block for a parameter record.
    static QVariantMap createAuthDicWithRequestInfo(const QVariantMap &info);
    // The same for a record already written as JSON text (the text that will be posted).
    static QVariantMap createAuthDicWithRequestInfoText(const QByteArray &infoText);
    // The second device family's auth block.
    static QVariantMap createAuthDicForHttpsRequest(const QVariantMap &info);
    static QVariantMap createAuthDicForHttpsRequestText(const QByteArray &infoText);

    // The "uid" of the auth block: the stored uid only while logged in, else "-1".
    static QString requestUid();
    // crc = MD5(timeStamp + deviceId + uid + MD5(verifyKey) + infoText).
    static QString checkValue(const QString &timeStamp, const QString &deviceId, const QString &uid,
                              const QString &verifyKey, const QByteArray &infoText);
};
