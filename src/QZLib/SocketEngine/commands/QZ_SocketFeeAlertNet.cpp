/*
 * Sends the requests of five watch functions and turns their replies and pushes into records for
 * the rest of the program. Going out, a packer checks its arguments, joins the command word, the
 * current date stamp and the values with '&', and hands the text to the sender. Coming in,
 * registerCommands ties each word to a decoder, which builds a record, and to an applier, which
 * publishes it. Replies share decodeStatusReply and setting pushes share decodeSettingPush, while
 * the fee push has a decoder and an applier of its own. The only state kept here is the fee screen
 * check, which applyPushTrackerFee consults before it raises an alert.
 */
#include "QZ_SocketFeeAlertNet.h"

#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"

#include <QDebug>

using namespace QZ_SocketKeys;

using Support = QZ_SocketCommandSupport;

namespace {
// Keeps the check in a function-local static, so it exists on first use whatever the order of
// static initialisation. It stays empty until setFeeScreenOnTopCheck fills it, and calling an
// empty std::function throws, so test it before the call.
std::function<bool()> &feeScreenOnTop()
{
    static std::function<bool()> check;
    return check;
}
} // namespace

// The pairs must stay the same as those in the parse functions below, or a payload would be
// handled differently depending on its route. Replies are only posted, while the four setting
// pushes also save the settings they carry.
void QZ_SocketFeeAlertNet::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerCommand(kTariffsPushWord, &decodePushTrackerFee, &applyPushTrackerFee);
    table.registerCommand(kTariffsWord, &decodeQueryTrackerFee, &QZ_SocketReply::post);
    table.registerCommand(kConnectModeWord, &decodeSetTrackerLinkNetMethod, &QZ_SocketReply::post);
    table.registerCommand(kConnectModePushWord, &decodePushTrackerLinkNetMethod, &QZ_SocketReply::saveSettingsAndPost);
    table.registerCommand(kRingModeWord, &decodeSetTrackerRingMethod, &QZ_SocketReply::post);
    table.registerCommand(kRingModePushWord, &decodePushTrackerRingMethod, &QZ_SocketReply::saveSettingsAndPost);
    table.registerCommand(kSmsLocWord, &decodeSetSmsLoc, &QZ_SocketReply::post);
    table.registerCommand(kSmsLocPushWord, &decodePushSmsLoc, &QZ_SocketReply::saveSettingsAndPost);
    table.registerCommand(kAutoAnswerWord, &decodeSetPaLoc, &QZ_SocketReply::post);
    table.registerCommand(kAutoAnswerPushWord, &decodePushPaLoc, &QZ_SocketReply::saveSettingsAndPost);
}

// Replaces the earlier check. The function is held until the next call, so whatever it captures
// must live that long; passing an empty one makes every fee push that names a watch raise an
// alert.
void QZ_SocketFeeAlertNet::setFeeScreenOnTopCheck(std::function<bool()> check)
{
    feeScreenOnTop() = std::move(check);
}

// ---- packers ---------------------------------------------------------------------------------

bool QZ_SocketFeeAlertNet::packetQueryTrackerFeeWithContent(const QString &imei, const QString &queryType)
{
    // Both values go into the '&'-separated text as they are, without any escaping, so a malformed
    // one could shift the fields after it.
    if (!Support::isImei(imei) || !Support::isDecimal(queryType)) {
        qWarning() << "fee query not sent: the imei or the query type is missing or malformed";
        return false;
    }
    // The multi-argument arg() fills all markers in one pass, so a '%' sequence inside a value is
    // not taken for a marker.
    QString text = QStringLiteral("Q_TARIFFS&%1&%2&%3").arg(QZ_SocketObject::getCurrentDate(), imei, queryType);
    const QString mobile = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei).value(QStringLiteral("mobile")).toString();
    // The number is an optional fifth field: with query type 1 the text ends in "&1" when no
    // number is known and in "&1&<mobile>" otherwise. A number that fails the check stops the
    // whole query instead of being left out.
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
    // The mode sits at para.set.value. A missing level converts to an empty map and finally to an
    // empty string, so one check further down covers every incomplete record.
    const QVariantMap para = record.value(kPara).toMap();
    const QString imei = para.value(kImei).toString();
    const QString mode = para.value(QStringLiteral("set")).toMap().value(QStringLiteral("value")).toString();
    if (!Support::isImei(imei) || !Support::isDecimal(mode)) {
        qWarning() << "ring mode not sent: the imei or the mode is missing or malformed";
        return false;
    }
    return QZ_SocketPackageSender::send(QStringLiteral("S_RING_MODE&%1&%2&%3").arg(QZ_SocketObject::getCurrentDate(), imei, mode));
}

bool QZ_SocketFeeAlertNet::packetSetTrackerLinkNetMethod(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    const QString imei = para.value(kImei).toString();
    if (imei.isEmpty()) {
        qWarning() << "connect mode not sent: no imei";
        return false;
    }
    // Unlike the ring mode, this request carries a JSON object, and the value keeps the variant
    // type the caller gave it.
    const QVariantMap json{{kImei, imei},
                           {QStringLiteral("connect_mode"), para.value(QStringLiteral("set")).toMap().value(QStringLiteral("value"))}};
    return QZ_SocketPackageSender::send(QStringLiteral("S_CONNECT_MODE&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json)));
}

bool QZ_SocketFeeAlertNet::socketPackageSetSmsLocWithFlag(const QString &imei, int on)
{
    if (imei.isEmpty()) {
        qWarning() << "SMS location switch not sent: no imei";
        return false;
    }
    // The switch travels as text: on = 1 is sent as the string "1", not as a JSON number.
    const QVariantMap json{{kImei, imei}, {QStringLiteral("sms_location"), QString::number(on)}};
    return QZ_SocketPackageSender::send(QStringLiteral("S_SMS_LOC&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json)));
}

bool QZ_SocketFeeAlertNet::socketPackageSetPaLocWithFlagWithTime(const QString &imei, int answerType, int time)
{
    if (!Support::isImei(imei)) {
        qWarning() << "auto answer not sent: the imei is missing or not an imei";
        return false;
    }
    // Plain fields instead of JSON, so their order matters: answerType 1 with time 5 ends the text
    // in "&1&5".
    return QZ_SocketPackageSender::send(QStringLiteral("S_AUTO_ANSWER&%1&%2&%3&%4")
                                            .arg(QZ_SocketObject::getCurrentDate(), imei, QString::number(answerType),
                                                 QString::number(time)));
}

// ---- decoders --------------------------------------------------------------------------------

namespace {
const QString kFee = QStringLiteral("fee");
// The para of the SMS location and auto answer pushes, which are given the ok status here because
// decodeSettingPush reads none from the payload.
const QVariantMap kStatusZero{{kStatus, kStatusOk}};

// A missing key yields an invalid variant and a JSON null yields a null one; both count as "no
// value sent".
bool isJsonNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// The settings a push's element carries for its watch, as the cache keeps them.
QVariantList settingsOf(const QVariantMap &element, const QString &jsonKey, const QString &settingKey)
{
    QVariantList entries;
    // Tests for the key and not for a value, so an explicit null still produces an entry here,
    // unlike in the other branches.
    if (jsonKey == QLatin1String("ringing")) {
        // The ring mode is kept as the watch sent it.
        if (element.contains(jsonKey))
            entries << QZ_SocketReply::setting(settingKey, element.value(jsonKey));
    } else if (jsonKey == QLatin1String("auto_type")) {
        // One push key stands for two settings, paType and paTime, and settingKey is not used.
        // Each is checked separately, so an element with only auto_time still yields paTime.
        if (!isJsonNull(element.value(QStringLiteral("auto_type"))))
            entries << QZ_SocketReply::setting(QStringLiteral("paType"), Support::integerValue(element.value(QStringLiteral("auto_type"))));
        if (!isJsonNull(element.value(QStringLiteral("auto_time"))))
            entries << QZ_SocketReply::setting(QStringLiteral("paTime"), Support::integerValue(element.value(QStringLiteral("auto_time"))));
    } else if (!isJsonNull(element.value(jsonKey))) {
        // The remaining keys map one to one, for example sms_location to smsSwh, with the value
        // turned into an integer.
        entries << QZ_SocketReply::setting(settingKey, Support::integerValue(element.value(jsonKey)));
    }
    // An empty list tells decodeSettingPush to add nothing for this watch.
    return entries;
}
} // namespace

// Shared by the five reply decoders. withSuccessMsg asks for a fifth field, which is used only
// with an ok status; postEmptyStatus decides whether an empty status still produces a record or
// counts as a failure.
QZ_SocketDecoded QZ_SocketFeeAlertNet::decodeStatusReply(const QString &payload, int id, bool withSuccessMsg, bool postEmptyStatus)
{
    // R_WORD&<status>&<echo>&<message>[&<success message>]
    const QStringList parts = QZ_SocketObject::splitPayload(payload, withSuccessMsg ? 5 : 4);
    // Only the status is required. The later fields are each guarded by their own size check, so a
    // shortened reply still decodes.
    if (parts.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    const QString &status = parts[1];
    if (status.isEmpty()) {
        // When allowed, the record goes out with an empty para, so a subscriber must be ready to
        // find no status in it.
        if (!postEmptyStatus)
            return QZ_SocketDecoded::failure(QStringLiteral("empty status"));
        return QZ_SocketDecoded::of(QZ_SocketReply::record(parts[0], id, {}));
    }
    QVariantMap para{{kStatus, status}};
    // An empty success message is left out, so the presence of successMsg means there is text to
    // show.
    if (status == kStatusOk && withSuccessMsg && parts.size() >= 5 && !parts[4].isEmpty())
        para.insert(QStringLiteral("successMsg"), parts[4]);
    const QVariantMap record = QZ_SocketReply::record(parts[0], id, para);
    // A refusal takes its text from the fourth field, index 3, while success uses index 4. A
    // refusal too short to hold a message falls through and is returned with its status alone.
    if (status != kStatusOk && parts.size() >= 4)
        return QZ_SocketDecoded::of(QZ_SocketReply::withReplyMessage(record, parts[3]));
    return QZ_SocketDecoded::of(record);
}

// The only reply decoder that treats an empty status as a failure. The queried fee itself arrives
// later, through decodePushTrackerFee.
QZ_SocketDecoded QZ_SocketFeeAlertNet::decodeQueryTrackerFee(const QString &payload)
{
    return decodeStatusReply(payload, kTariffsId, false, false);
}

QZ_SocketDecoded QZ_SocketFeeAlertNet::decodeSetTrackerRingMethod(const QString &payload)
{
    return decodeStatusReply(payload, kRingModeId, true, true);
}

QZ_SocketDecoded QZ_SocketFeeAlertNet::decodeSetTrackerLinkNetMethod(const QString &payload)
{
    return decodeStatusReply(payload, kConnectModeId, true, true);
}

QZ_SocketDecoded QZ_SocketFeeAlertNet::decodeSetSmsLoc(const QString &payload)
{
    return decodeStatusReply(payload, kSmsLocId, true, true);
}

// Takes an empty status like the other setting replies, but reads no success message, so it asks
// for four fields.
QZ_SocketDecoded QZ_SocketFeeAlertNet::decodeSetPaLoc(const QString &payload)
{
    return decodeStatusReply(payload, kAutoAnswerId, false, true);
}

// The record holds the fee twice: the JSON object unchanged as the para for subscribers, and a
// copy under "fee" with fixed types for applyPushTrackerFee.
QZ_SocketDecoded QZ_SocketFeeAlertNet::decodePushTrackerFee(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 2);
    if (parts.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no fee record"));
    const QVariant decoded = Support::decodeJson(parts[1]);
    // Checked before toMap(), which would silently turn an array or unreadable text into an empty
    // fee.
    if (decoded.typeId() != QMetaType::QVariantMap)
        return QZ_SocketDecoded::failure(QStringLiteral("the fee record is not a JSON object"));
    const QVariantMap fee = decoded.toMap();
    QVariantMap record = QZ_SocketReply::record(parts[0], kTariffsId, fee);
    // A missing or unusable selType becomes 0, which the applier words as a balance message;
    // missing texts become empty strings.
    record.insert(kFee, QVariantMap{{kImei, fee.value(kImei).toString()},
                                    {QStringLiteral("selType"), Support::intValue(fee.value(QStringLiteral("selType"))).value_or(0)},
                                    {QStringLiteral("result"), fee.value(QStringLiteral("result")).toString()},
                                    {QStringLiteral("currentTime"), fee.value(QStringLiteral("currentTime")).toString()}});
    return QZ_SocketDecoded::of(record);
}

// Starts from the posted record, which fixes the word, id and para subscribers see, and adds the
// settings of each watch in the JSON array to it. Callers choose the key to read and the name to
// store it under.
QZ_SocketDecoded QZ_SocketFeeAlertNet::decodeSettingPush(const QString &payload, const QString &jsonKey, const QString &settingKey,
                                                         const QVariantMap &posted)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 2);
    if (parts.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no settings"));
    QVariantMap record = posted;
    // Anything but a JSON array converts to an empty list, so the loop is skipped and the record
    // is still returned as decoded, without settings.
    for (const QVariant &element : Support::decodeJson(parts[1]).toList()) {
        const QVariantMap watch = element.toMap();
        const QVariant imei = watch.value(kImei);
        // Settings are filed by imei, so an element without one is skipped and the rest still
        // count: of two elements with one imei between them, one watch is updated.
        if (!Support::isNonEmptyText(imei))
            continue;
        const QVariantList entries = settingsOf(watch, jsonKey, settingKey);
        if (!entries.isEmpty())
            QZ_SocketReply::addDeviceSettings(record, imei.toString(), entries);
    }
    return QZ_SocketDecoded::of(record);
}

QZ_SocketDecoded QZ_SocketFeeAlertNet::decodePushTrackerRingMethod(const QString &payload)
{
    // The ring mode push is posted with the id of the reply, 8071, as it has no push id; the word
    // tells the two apart.
    return decodeSettingPush(payload, QStringLiteral("ringing"), QStringLiteral("ring_mode"),
                             QZ_SocketReply::record(kRingModePushWord, kRingModeId, {}));
}

QZ_SocketDecoded QZ_SocketFeeAlertNet::decodePushTrackerLinkNetMethod(const QString &payload)
{
    // The JSON key and the setting name are the same text here, but they are separate arguments
    // and need not stay equal.
    return decodeSettingPush(payload, QStringLiteral("connect_mode"), QStringLiteral("connect_mode"),
                             QZ_SocketReply::record(kConnectModePushWord, kConnectModePushId, {}));
}

QZ_SocketDecoded QZ_SocketFeeAlertNet::decodePushSmsLoc(const QString &payload)
{
    // Published under the reply word so a screen handles reply and push in one branch.
    return decodeSettingPush(payload, QStringLiteral("sms_location"), QStringLiteral("smsSwh"),
                             QZ_SocketReply::record(kSmsLocWord, kSmsLocPushId, kStatusZero));
}

QZ_SocketDecoded QZ_SocketFeeAlertNet::decodePushPaLoc(const QString &payload)
{
    // The setting name is empty because settingsOf supplies paType and paTime itself for
    // "auto_type". This push keeps its own word, unlike the SMS location push.
    return decodeSettingPush(payload, QStringLiteral("auto_type"), QString(),
                             QZ_SocketReply::record(kAutoAnswerPushWord, kAutoAnswerPushId, kStatusZero));
}

// ---- appliers and parsers --------------------------------------------------------------------

QVariantMap QZ_SocketFeeAlertNet::applyPushTrackerFee(const QVariantMap &record)
{
    const QVariantMap fee = record.value(kFee).toMap();
    const QString imei = fee.value(kImei).toString();
    const int selType = fee.value(QStringLiteral("selType")).toInt();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // Saved before the post, so a subscriber that reads the cache in response finds the new fee.
    data->saveDeviceTeleChargeWithImeiWithTypeWithContentWithTime(imei, selType, fee.value(QStringLiteral("result")).toString(),
                                                                   fee.value(QStringLiteral("currentTime")).toString());
    const QVariantMap userInfo = QZ_SocketReply::post(record);
    // Without an imei there is no watch to name, so the push is posted but raises no alert.
    if (imei.isEmpty())
        return userInfo;
    const QString name = data->getOneDeviceInfoByImei(imei).value(QStringLiteral("wearName")).toString();
    // The quoted name comes first, and is left out entirely when the watch has none. A selType
    // other than 0 picks the data usage text, 0 the balance text.
    QString text = name.isEmpty() ? QString() : QLatin1Char('"') + name + QLatin1Char('"');
    text += selType != 0 ? QZ_Localizable::text("有流量查询信息,请到'更多-话费查询'中查看")
                         : QZ_Localizable::text("有余额查询信息,请到'更多-话费查询'中查看");
    // The alert is dropped only if the fee is for the selected watch and the fee screen says it is
    // on top. The order matters: the stored check is tested for being empty before it is called. A
    // push for another watch alerts even while that screen is open.
    const bool shownByFeeScreen = imei == data->mCurDeviceInfo().value(kImei).toString() && feeScreenOnTop() && feeScreenOnTop()();
    if (!shownByFeeScreen)
        QZ_Notifier::showPlainAlert(text);
    return userInfo;
}

// Runs a payload through the same decoder and applier that registerCommands ties to its word, as
// do the other parse functions.
QVariantMap QZ_SocketFeeAlertNet::parseQueryTrackerFee(const QString &payload)
{
    return decodeThenApply(payload, &decodeQueryTrackerFee, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketFeeAlertNet::parseSetTrackerRingMethod(const QString &payload)
{
    return decodeThenApply(payload, &decodeSetTrackerRingMethod, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketFeeAlertNet::parseSetTrackerLinkNetMethod(const QString &payload)
{
    return decodeThenApply(payload, &decodeSetTrackerLinkNetMethod, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketFeeAlertNet::parseSetSmsLoc(const QString &payload)
{
    return decodeThenApply(payload, &decodeSetSmsLoc, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketFeeAlertNet::parseSetPaLoc(const QString &payload)
{
    return decodeThenApply(payload, &decodeSetPaLoc, &QZ_SocketReply::post);
}

// Goes through applyPushTrackerFee, so calling it directly also updates the fee cache and may
// raise an alert.
QVariantMap QZ_SocketFeeAlertNet::parsePushTrackerFee(const QString &payload)
{
    return decodeThenApply(payload, &decodePushTrackerFee, &applyPushTrackerFee);
}

QVariantMap QZ_SocketFeeAlertNet::parsePushTrackerRingMethod(const QString &payload)
{
    return decodeThenApply(payload, &decodePushTrackerRingMethod, &QZ_SocketReply::saveSettingsAndPost);
}

QVariantMap QZ_SocketFeeAlertNet::parsePushTrackerLinkNetMethod(const QString &payload)
{
    return decodeThenApply(payload, &decodePushTrackerLinkNetMethod, &QZ_SocketReply::saveSettingsAndPost);
}

// The posted record carries the reply word R_S_SMS_LOC, not the push word the payload came with.
QVariantMap QZ_SocketFeeAlertNet::parsePushSmsLoc(const QString &payload)
{
    return decodeThenApply(payload, &decodePushSmsLoc, &QZ_SocketReply::saveSettingsAndPost);
}

QVariantMap QZ_SocketFeeAlertNet::parsePushPaLoc(const QString &payload)
{
    return decodeThenApply(payload, &decodePushPaLoc, &QZ_SocketReply::saveSettingsAndPost);
}
