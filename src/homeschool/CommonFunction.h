#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QTimeZone>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QZ_BaseViewController;

// The home-school module's utilities: one shared date formatter through which the pages turn
// dates into texts and back, colours from hexadecimal texts, the user's server list, the device
// identifier, URL, Base64, MD5, Triple DES and RSA coding, the cache folders, the screen in front,
// a local notification, and hexadecimal and advertisement-data conversions. Main thread only.
class CommonFunction {
public:
    static constexpr const char *kDeviceUuidService = "com.GVX.app.device_uuid";
    static constexpr const char *kServerSelectedKey = "serverSelected";
    static constexpr int kLocalNotificationApplicationId = 50001;

    static CommonFunction *shareManager();
    static void destroyShareManager();

    // Dates on the shared formatter, read and written in en_US whatever the phone's language. An
    // invalid zone or an empty format keeps the one the previous call left on the formatter.
    // Nothing (an invalid date, a null text) for an empty text or an invalid date.
    QDateTime strToDateByFormatByTimeZone(const QString &text, const QString &format, const QTimeZone &zone = {});
    QString dateToStrByFormatByTimeZone(const QDateTime &date, const QString &format, const QTimeZone &zone = {});
    // The date moved by the system time zone's offset from GMT at that date.
    static QDateTime timezoneConversion(const QDateTime &date);

    // "#RRGGBB" or "0xRRGGBB" (blanks around it ignored) with the alpha; clear when it does not fit.
    static QColor colorWithHexStringAlpha(const QString &text, double alpha);
    // A 1 x 1 image of the colour.
    static QImage createImageWithColor(const QColor &color);

    // The user's servers, records {"serverName", "serverUrl"}: those added at run time, then the
    // built-in ones.
    QList<QVariantMap> getServerList() const;
    // The first added server becomes the chosen one (its name kept under "serverSelected").
    void addValidServerAddresssUrl(const QVariantMap &entry);
    void clrValidServerUrls() { mValidServerUrls.clear(); }
    void setUsrSelectedserverUrl(const QString &url) { mUsrSelectedserverUrl = url; }
    void clrSelectedserverUrl() { mUsrSelectedserverUrl.clear(); }
    QString usrSelectedserverUrl() const { return mUsrSelectedserverUrl; }
    QList<QVariantMap> validServerUrls() const { return mValidServerUrls; }
    QList<QVariantMap> defaultserverUrls() const { return mDefaultserverUrls; }
    void setDefaultserverUrls(const QList<QVariantMap> &servers) { mDefaultserverUrls = servers; }

    // A new random UUID, upper-case hexadecimal groups joined by hyphens.
    static QString gen_uuid();
    // The phone's identifier for the services, made once and kept in the secret store (a file
    // only the user can read when there is no keyring); handed over when the store answers. The
    // empty text when the kept record holds none. Never logged.
    static void getDeviceUUID(std::function<void(const QString &uuid)> onAnswer);

    // Percent escapes of everything but letters, digits, "-", "_" and "."; the empty text when the
    // text does not convert to the encoding.
    static QString encodeURLEncoding(const QString &text, QStringConverter::Encoding encoding);
    static QString decodeURLEncoding(const QString &text, QStringConverter::Encoding encoding);

    // 32 lower-case hexadecimal digits of the UTF-8 bytes; a null text for a null text.
    static QString strToMD5(const QString &text);
    static QString base64StringFromText(const QString &text);
    static QString textFromBase64String(const QString &base64);
    static QString base64EncodedStringFrom(const QByteArray &bytes);
    // Standard alphabet; blanks and "=" skipped wherever they stand. A null array for a null
    // text, a character outside the alphabet or a lone last character.
    static QByteArray dataWithBase64EncodedString(const QString &text);

    // Triple DES, ECB, PKCS#7, the key's UTF-8 bytes zero-padded to 24; a null array on failure.
    static QByteArray DESEncryptWithKey(const QByteArray &plain, const QString &key);
    static QByteArray DESDecryptWithKey(const QByteArray &cipher, const QString &key);
    // The RSA public key (DER) of the deployment's certificate, made once; empty without one.
    static QByteArray getPublicKey();
    // PKCS#1 v1.5 with that key, block by block; a null array without a key or on failure.
    static QByteArray rsaEncryptString(const QString &text);

    static void setUserDefaultsSpaceForValueForKey(const QVariant &value, const QString &key);
    static QVariant getUserDefaultsSpaceforKey(const QString &key);

    // Folders under the user's cache folder, made when missing.
    static QString getFileDownLoadPath();
    static QString getImageCachePath();

    // The screen the user sees in the application's window, or none.
    static QZ_BaseViewController *getCurrentVC();
    // True in the background.
    static bool ApplicationState();
    // A local notification at once with {"applicationID": 50001, "notificationGroupID": groupId}.
    static bool presentLocalNotificationNowGroupId(const QString &text, int groupId);

    // User-perceived characters from `from`, `length` of them; those before the end when the
    // range runs past it.
    static QString subStringWithStrFromLength(const QString &text, int from, int length);
    // Character pairs from the end to the start ("A1B2C3" gives "C3B2A1"); an odd first one dropped.
    static QString formatHexStr(const QString &text);
    // Decimal text of the value (characters that are no hexadecimal digit count 0); the empty
    // text when it does not fit a signed 64-bit number.
    static QString hexToInt(const QString &text);
    // "yyyy-MM-dd HH:mm:00" of that many minutes after 1970-01-01 00:00 UTC, in the system zone.
    static QString hexToTimeStr(const QString &text);
    // The leading hexadecimal number's 32 bits as an IEEE 754 single ("3F800000" gives 1.0).
    static float hexToFloat(const QString &text);
    // Two lower-case hexadecimal digits per byte.
    static QString analysisAdvertisementDataManufacturerData(const QByteArray &bytes);

private:
    CommonFunction() = default;
    void useZoneAndFormat(const QTimeZone &zone, const QString &format);

    // The shared formatter's state: each call sets only what it is given.
    QTimeZone mZone = QTimeZone::systemTimeZone();
    QString mFormat;
    QString mUsrSelectedserverUrl;
    QList<QVariantMap> mValidServerUrls;
    QList<QVariantMap> mDefaultserverUrls;
};
