/*
 * Produces the "auth" blocks that accompany a parameter record, along with the time stamp, uid and
 * check value they are made of. Both block builders gather the stamp, device id, uid and current
 * verify key and pass them with the record's JSON text to checkValue(). The verify key and login
 * state are read from the shared data at each call, so a block reflects the moment it was built.
 * The sender must post the very bytes the block was computed from.
 */
#include "QZ_HttpEngine.h"

#include "QZ_Clock.h"
#include "QZ_DeviceInfo.h"
#include "QZ_GlobalData.h"
#include "QZ_SystemConfig.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString flag(bool oversea)
{
    return oversea ? QStringLiteral("2") : QStringLiteral("1");
}
} // namespace

QString QZ_HttpEngine::getHttpHostUrl()
{
    return QZ_SystemConfig::shareSystemConfig()->getHttpHostUrl();
}

QString QZ_HttpEngine::getHttpTmsUrl()
{
    return QZ_SystemConfig::shareSystemConfig()->getHttpTmsUrl();
}

QString QZ_HttpEngine::QZ_MD5(const QString &text)
{
    return md5Hex(text.toUtf8());
}

QString QZ_HttpEngine::getCurrentDateString()
{
    // Read once, so that date, hour and minutes belong to the same instant even when the clock
    // passes midnight or a full hour between the calls.
    const QDateTime now = QZ_Clock::now();
    // Qt's "hh" is the 24-hour clock unless an AM/PM marker is present, so the hour is built by hand.
    const int hour12 = now.time().hour() % 12 == 0 ? 12 : now.time().hour() % 12;
    // For 5 March 2024, 15:04:09 the hour is 15 % 12 = 3, padded to "03", which gives
    // 20240305030409. Midnight and noon both leave remainder 0 and are written as 12.
    return now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(hour12, 2, 10, QLatin1Char('0'))
           + now.toString(QStringLiteral("mmss"));
}

QByteArray QZ_HttpEngine::jsonText(const QVariantMap &record)
{
    return QJsonDocument(QJsonObject::fromVariantMap(record)).toJson(QJsonDocument::Compact);
}

QVariantMap QZ_HttpEngine::createAuthDicWithRequestInfo(const QVariantMap &info)
{
    // A caller of this variant has to post jsonText(info) of the unchanged record, or the check
    // value no longer matches.
    return createAuthDicWithRequestInfoText(jsonText(info));
}

QVariantMap QZ_HttpEngine::createAuthDicWithRequestInfoText(const QByteArray &infoText)
{
    // Stamp, device id and uid are each fetched once and used both as fields and in the check
    // value; a second reading of the clock could fall in the next second and contradict
    // "time_stamp".
    const QString stamp = getCurrentDateString();
    const QString deviceId = QZ_DeviceInfo::deviceIdentifier();
    const QString uid = requestUid();
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    return {
        {QStringLiteral("app_key"), config->getNimbroseKey()},
        {QStringLiteral("imei"), deviceId},
        {QStringLiteral("os"), QZ_DeviceInfo::systemName()},
        {QStringLiteral("os_version"), QZ_DeviceInfo::systemVersion()},
        {QStringLiteral("app_version"), QZ_DeviceInfo::appShortVersion()},
        {QStringLiteral("ver"), QStringLiteral("4.0")},
        {QStringLiteral("uid"), uid},
        {QStringLiteral("crc"), checkValue(stamp, deviceId, uid, data->mHttpVerifyKey, infoText)},
        {QStringLiteral("time_stamp"), stamp},
        {QStringLiteral("versionType"), flag(config->isOverseaType())},
        {QStringLiteral("loginType"), QString::number(data->mLoginType)},
    };
}

QVariantMap QZ_HttpEngine::createAuthDicForHttpsRequest(const QVariantMap &info)
{
    return createAuthDicForHttpsRequestText(jsonText(info));
}

QVariantMap QZ_HttpEngine::createAuthDicForHttpsRequestText(const QByteArray &infoText)
{
    const QString stamp = getCurrentDateString();
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const bool oversea = QZ_SystemConfig::shareSystemConfig()->isOverseaType();
    // The device id and uid are not sent in this block but still bind the check value.
    const QString crc =
        checkValue(stamp, QZ_DeviceInfo::deviceIdentifier(), requestUid(), data->mHttpVerifyKey, infoText);
    return {
        {QStringLiteral("os"), QZ_DeviceInfo::systemName()},
        {QStringLiteral("os_version"), QZ_DeviceInfo::systemVersion()},
        {QStringLiteral("client_version"), QZ_DeviceInfo::appShortVersion()},
        {QStringLiteral("crc"), crc},
        {QStringLiteral("time_stamp"), stamp},
        {QStringLiteral("version_type"), flag(oversea)},
        {QStringLiteral("locale"), oversea ? QStringLiteral("en") : QStringLiteral("cn")},
        {QStringLiteral("login_type"), QString::number(data->mLoginType)},
        {QStringLiteral("client_type"), QStringLiteral("1")},
    };
}

QString QZ_HttpEngine::requestUid()
{
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // Both conditions are needed: a uid left in the shared data does not count while the login
    // flag is off, and a login without a uid still sends "-1".
    if (data->mLoginSuccess && !data->mLoginUidStr.isEmpty())
        return data->mLoginUidStr;
    return QStringLiteral("-1");
}

QString QZ_HttpEngine::checkValue(const QString &timeStamp, const QString &deviceId, const QString &uid,
                                  const QString &verifyKey, const QByteArray &infoText)
{
    // The parts are joined without separators, so their order is fixed. The verify key enters as
    // the 32 hex characters of its MD5, not as raw digest bytes, and infoText is appended as it
    // stands, without conversion.
    return md5Hex(timeStamp.toUtf8() + deviceId.toUtf8() + uid.toUtf8() + QZ_MD5(verifyKey).toLatin1() + infoText);
}
