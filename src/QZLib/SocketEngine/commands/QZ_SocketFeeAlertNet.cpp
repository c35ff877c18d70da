#include "QZ_SocketFeeAlertNet.h"

#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"

#include <QDebug>

using Support = QZ_SocketCommandSupport;

namespace {
std::function<bool()> &feeScreenOnTop()
{
    static std::function<bool()> check;
    return check;
}

QVariantMap setting(const QString &key, const QVariant &value)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
}

bool isJsonNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}
} // namespace

void QZ_SocketFeeAlertNet::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerParser(QStringLiteral("P_TARIFFS"), &parsePushTrackerFee);
    table.registerParser(QStringLiteral("R_Q_TARIFFS"), &parseQueryTrackerFee);
    table.registerParser(QStringLiteral("R_S_CONNECT_MODE"), &parseSetTrackerLinkNetMethod);
    table.registerParser(QStringLiteral("P_CM"), &parsePushTrackerLinkNetMethod);
    table.registerParser(QStringLiteral("R_S_RING_MODE"), &parseSetTrackerRingMethod);
    table.registerParser(QStringLiteral("P_RI"), &parsePushTrackerRingMethod);
    table.registerParser(QStringLiteral("R_S_SMS_LOC"), &parseSetSmsLoc);
    table.registerParser(QStringLiteral("P_SMS_LOC"), &parsePushSmsLoc);
    table.registerParser(QStringLiteral("R_S_AUTO_ANSWER"), &parseSetPaLoc);
    table.registerParser(QStringLiteral("P_AA"), &parsePushPaLoc);
}

void QZ_SocketFeeAlertNet::setFeeScreenOnTopCheck(std::function<bool()> check)
{
    feeScreenOnTop() = std::move(check);
}

// ---- packers ---------------------------------------------------------------------------------

bool QZ_SocketFeeAlertNet::packetQueryTrackerFeeWithContent(const QString &imei, const QString &queryType)
{
    if (!Support::isImei(imei) || !Support::isDecimal(queryType)) {
        qWarning() << "fee query not sent: the imei or the query type is missing or malformed";
        return false;
    }
    QString text = QStringLiteral("Q_TARIFFS&%1&%2&%3").arg(QZ_SocketObject::getCurrentDate(), imei, queryType);
    const QString mobile = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei).value(QStringLiteral("mobile")).toString();
    if (!mobile.isEmpty()) {
        if (!Support::isPhoneNumber(mobile)) {
            qWarning() << "fee query not sent: the watch's number is not a phone number";
            return false;
        }
        text += QLatin1Char('&') + mobile;
    }
    return QZ_SocketPackageSender::send(text);
}

bool QZ_SocketFeeAlertNet::packetSetTrackerRingMethod(const QVariantMap &record)
{
    const QVariantMap para = record.value(QStringLiteral("para")).toMap();
    const QString imei = para.value(QStringLiteral("imei")).toString();
    const QString mode = para.value(QStringLiteral("set")).toMap().value(QStringLiteral("value")).toString();
    if (!Support::isImei(imei) || !Support::isDecimal(mode)) {
        qWarning() << "ring mode not sent: the imei or the mode is missing or malformed";
        return false;
    }
    return QZ_SocketPackageSender::send(QStringLiteral("S_RING_MODE&%1&%2&%3").arg(QZ_SocketObject::getCurrentDate(), imei, mode));
}

bool QZ_SocketFeeAlertNet::packetSetTrackerLinkNetMethod(const QVariantMap &record)
{
    const QVariantMap para = record.value(QStringLiteral("para")).toMap();
    const QString imei = para.value(QStringLiteral("imei")).toString();
    if (imei.isEmpty()) {
        qWarning() << "connect mode not sent: no imei";
        return false;
    }
    const QVariantMap json{{QStringLiteral("imei"), imei},
                           {QStringLiteral("connect_mode"), para.value(QStringLiteral("set")).toMap().value(QStringLiteral("value"))}};
    return QZ_SocketPackageSender::send(QStringLiteral("S_CONNECT_MODE&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json)));
}

bool QZ_SocketFeeAlertNet::socketPackageSetSmsLocWithFlag(const QString &imei, int on)
{
    if (imei.isEmpty()) {
        qWarning() << "SMS location switch not sent: no imei";
        return false;
    }
    const QVariantMap json{{QStringLiteral("imei"), imei}, {QStringLiteral("sms_location"), QString::number(on)}};
    return QZ_SocketPackageSender::send(QStringLiteral("S_SMS_LOC&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json)));
}

bool QZ_SocketFeeAlertNet::socketPackageSetPaLocWithFlagWithTime(const QString &imei, int answerType, int time)
{
    if (!Support::isImei(imei)) {
        qWarning() << "auto answer not sent: the imei is missing or not an imei";
        return false;
    }
    return QZ_SocketPackageSender::send(QStringLiteral("S_AUTO_ANSWER&%1&%2&%3&%4")
                                            .arg(QZ_SocketObject::getCurrentDate(), imei, QString::number(answerType),
                                                 QString::number(time)));
}

// ---- replies ---------------------------------------------------------------------------------

QVariantMap QZ_SocketFeeAlertNet::parseStatusReply(const QString &payload, int id, bool withSuccessMsg,
                                                   bool postEmptyStatus)
{
    // R_WORD&<status>&<echo>&<message>[&<success message>]
    const QStringList parts = QZ_SocketObject::splitPayload(payload, withSuccessMsg ? 5 : 4);
    if (parts.size() < 2)
        return {};
    const QString &status = parts[1];
    QVariantMap para;
    if (!status.isEmpty()) {
        para.insert(QStringLiteral("status"), status);
        if (status != QLatin1String("0") && parts.size() >= 4) {
            Support::showReplyMessage(para, parts[3]);
        } else if (status == QLatin1String("0") && withSuccessMsg && parts.size() >= 5 && !parts[4].isEmpty()) {
            para.insert(QStringLiteral("successMsg"), parts[4]);
        }
    } else if (!postEmptyStatus) {
        return {};
    }
    return QZ_SocketObject::postSocketResult(parts[0], id, para);
}

QVariantMap QZ_SocketFeeAlertNet::parseQueryTrackerFee(const QString &payload)
{
    return parseStatusReply(payload, kTariffsId, false, false);
}

QVariantMap QZ_SocketFeeAlertNet::parseSetTrackerRingMethod(const QString &payload)
{
    return parseStatusReply(payload, kRingModeId, true, true);
}

QVariantMap QZ_SocketFeeAlertNet::parseSetTrackerLinkNetMethod(const QString &payload)
{
    return parseStatusReply(payload, kConnectModeId, true, true);
}

QVariantMap QZ_SocketFeeAlertNet::parseSetSmsLoc(const QString &payload)
{
    return parseStatusReply(payload, kSmsLocId, true, true);
}

QVariantMap QZ_SocketFeeAlertNet::parseSetPaLoc(const QString &payload)
{
    return parseStatusReply(payload, kAutoAnswerId, false, true);
}

// ---- pushes ----------------------------------------------------------------------------------

QVariantMap QZ_SocketFeeAlertNet::parsePushTrackerFee(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 2);
    if (parts.size() < 2)
        return {};
    const QVariant decoded = Support::decodeJson(parts[1]);
    if (decoded.typeId() != QMetaType::QVariantMap) {
        qWarning() << "fee result push dropped: its record is not a JSON object";
        return {};
    }
    const QVariantMap fee = decoded.toMap();
    const QString imei = fee.value(QStringLiteral("imei")).toString();
    const int selType = int(Support::integerValue(fee.value(QStringLiteral("selType"))));
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->saveDeviceTeleChargeWithImeiWithTypeWithContentWithTime(imei, selType, fee.value(QStringLiteral("result")).toString(),
                                                                   fee.value(QStringLiteral("currentTime")).toString());
    const QVariantMap userInfo{{QStringLiteral("cmd"), parts[0]}, {QStringLiteral("id"), kTariffsId}, {QStringLiteral("para"), fee}};
    QZ_SocketObject::postSocketReadNotification(userInfo);

    if (imei.isEmpty())
        return userInfo;
    const QString name = data->getOneDeviceInfoByImei(imei).value(QStringLiteral("wearName")).toString();
    QString text = name.isEmpty() ? QString() : QLatin1Char('"') + name + QLatin1Char('"');
    text += selType != 0 ? QZ_Localizable::text("有流量查询信息,请到'更多-话费查询'中查看")
                         : QZ_Localizable::text("有余额查询信息,请到'更多-话费查询'中查看");
    const bool shownByFeeScreen = imei == data->mCurDeviceInfo().value(QStringLiteral("imei")).toString()
                                  && feeScreenOnTop() && feeScreenOnTop()();
    if (!shownByFeeScreen)
        QZ_Notifier::showPlainAlert(text);
    return userInfo;
}

void QZ_SocketFeeAlertNet::cacheSettingPush(const QString &payload, const QString &jsonKey, const QString &settingKey)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 2);
    if (parts.size() < 2)
        return;
    const QVariantList elements = Support::decodeJson(parts[1]).toList();
    for (const QVariant &element : elements) {
        const QVariantMap record = element.toMap();
        const QVariant imei = record.value(QStringLiteral("imei"));
        if (!Support::isNonEmptyText(imei))
            continue;
        QVariantList entries;
        if (jsonKey == QLatin1String("ringing")) {
            // The ring mode is kept as the watch sent it.
            if (record.contains(jsonKey))
                entries << setting(settingKey, record.value(jsonKey));
        } else if (jsonKey == QLatin1String("auto_type")) {
            if (!isJsonNull(record.value(QStringLiteral("auto_type"))))
                entries << setting(QStringLiteral("paType"), Support::integerValue(record.value(QStringLiteral("auto_type"))));
            if (!isJsonNull(record.value(QStringLiteral("auto_time"))))
                entries << setting(QStringLiteral("paTime"), Support::integerValue(record.value(QStringLiteral("auto_time"))));
        } else if (!isJsonNull(record.value(jsonKey))) {
            entries << setting(settingKey, Support::integerValue(record.value(jsonKey)));
        }
        if (!entries.isEmpty())
            QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(imei.toString(), entries);
    }
}

namespace {
const QVariantMap kStatusZero{{QStringLiteral("status"), QStringLiteral("0")}};
} // namespace

QVariantMap QZ_SocketFeeAlertNet::parsePushTrackerRingMethod(const QString &payload)
{
    if (!payload.contains(QLatin1Char('&')))
        return {};
    cacheSettingPush(payload, QStringLiteral("ringing"), QStringLiteral("ring_mode"));
    return QZ_SocketObject::postSocketResult(QStringLiteral("P_RI"), kRingModeId, {});
}

QVariantMap QZ_SocketFeeAlertNet::parsePushTrackerLinkNetMethod(const QString &payload)
{
    if (!payload.contains(QLatin1Char('&')))
        return {};
    cacheSettingPush(payload, QStringLiteral("connect_mode"), QStringLiteral("connect_mode"));
    return QZ_SocketObject::postSocketResult(QStringLiteral("P_CM"), kConnectModePushId, {});
}

QVariantMap QZ_SocketFeeAlertNet::parsePushSmsLoc(const QString &payload)
{
    if (!payload.contains(QLatin1Char('&')))
        return {};
    cacheSettingPush(payload, QStringLiteral("sms_location"), QStringLiteral("smsSwh"));
    // Published under the reply word so a screen handles reply and push in one branch.
    return QZ_SocketObject::postSocketResult(QStringLiteral("R_S_SMS_LOC"), kSmsLocPushId, kStatusZero);
}

QVariantMap QZ_SocketFeeAlertNet::parsePushPaLoc(const QString &payload)
{
    if (!payload.contains(QLatin1Char('&')))
        return {};
    cacheSettingPush(payload, QStringLiteral("auto_type"), QString());
    return QZ_SocketObject::postSocketResult(QStringLiteral("P_AA"), kAutoAnswerPushId, kStatusZero);
}
