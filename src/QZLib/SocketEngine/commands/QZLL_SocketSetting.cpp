/*
 * Builds the requests of the "_YN" health commands and turns the matching replies and pushes into
 * records to post. A packer joins its fields with '&' and hands the text to
 * QZ_SocketPackageSender, whose result it returns. A decoder splits a payload and returns a
 * QZ_SocketDecoded without posting; QZ_SocketReply::post is the separate applying step. The
 * command table receives these decoder and applier pairs, and the parsers run the same pairs
 * through decodeThenApply, so both routes read a payload alike. Nothing is kept between calls.
 */
#include "QZLL_SocketSetting.h"

#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"

#include <QDebug>

using namespace QZ_SocketKeys;

using Support = QZ_SocketCommandSupport;

namespace {
// <push word>&<not read>&<JSON>: pushes carry no status, so they post "0" with the decoded content.
QVariantMap contentPushPara(const QStringList &parts)
{
    QVariantMap para{{kStatus, kStatusOk}};
    // A push of fewer than three fields, or one whose JSON does not decode, leaves the content key
    // out altogether, so a subscriber has to test for the key.
    const QVariant content = parts.size() >= 3 ? Support::decodeJson(parts[2]) : QVariant();
    if (content.isValid())
        para.insert(kContent, content);
    return para;
}
} // namespace

void QZLL_SocketSetting::registerCommands(QZ_SocketCommandTable &table)
{
    // Several words share a decoder. That works because each decoder passes the payload's own
    // first field into the record, so a sit-alarm save and a sleep save still differ after
    // decoding.
    table.registerCommand(kQuerySettingsWord, &decodeLLSocketQuerySetting, &QZ_SocketReply::post);
    table.registerCommand(kSaveSitAlarmWord, &decodeLLSocketSaveSetting, &QZ_SocketReply::post);
    table.registerCommand(kSitAlarmPushWord, &decodeLLSocketPushSitAlarm, &QZ_SocketReply::post);
    table.registerCommand(kHeartCheckWord, &decodeLLSocketRequestCheckHeart, &QZ_SocketReply::post);
    table.registerCommand(kHeartRatePushWord, &decodeLLSocketPushHearInfo, &QZ_SocketReply::post);
    table.registerCommand(kHeartHistoryWord, &decodeHistoryReply, &QZ_SocketReply::post);
    table.registerCommand(kSaveSleepWord, &decodeLLSocketSaveSetting, &QZ_SocketReply::post);
    table.registerCommand(kSleepPushWord, &decodeLLSocketPushSleepData, &QZ_SocketReply::post);
    table.registerCommand(kSleepHistoryReplyWord, &decodeHistoryReply, &QZ_SocketReply::post);
}

// ---- packers ---------------------------------------------------------------------------------

bool QZLL_SocketSetting::packageLLSocketQuerySetting(const QString &imei)
{
    // The date fills the second field here, where the save requests put the imei. With an empty
    // imei the request ends after it, as M_QS_YN&<date>.
    QString text = QStringLiteral("M_QS_YN&") + QZ_SocketObject::getCurrentDate();
    if (!imei.isEmpty())
        text += QLatin1Char('&') + Support::encodeJson(QVariantMap{{kImei, imei}});
    return QZ_SocketPackageSender::send(text);
}

// Sends <word>&<imei>&<JSON of the whole record>, the common form of both saves and the
// sleep-history query.
bool QZLL_SocketSetting::sendRecordWithImei(const QString &word, const QVariantMap &record)
{
    // The imei stands bare in the second field, so it must be nothing but an imei.
    const QString imei = record.value(kImei).toString();
    if (!Support::isImei(imei)) {
        qWarning() << word << "not sent: the record has no imei or a malformed one";
        return false;
    }
    // The imei goes out twice, bare in its own field and again inside the JSON, since the record
    // is encoded unchanged.
    return QZ_SocketPackageSender::send(word + QLatin1Char('&') + imei + QLatin1Char('&') + Support::encodeJson(record));
}

bool QZLL_SocketSetting::packageLLSocketSaveSitAlarm(const QVariantMap &settings)
{
    return sendRecordWithImei(QStringLiteral("M_SLS_YN"), settings);
}

bool QZLL_SocketSetting::packageLLSocketSaveSleepSetting(const QVariantMap &settings)
{
    return sendRecordWithImei(QStringLiteral("M_SPS_YN"), settings);
}

bool QZLL_SocketSetting::packageLLSocketQuerySleepHistory(const QVariantMap &record)
{
    return sendRecordWithImei(QStringLiteral("MQ_SPS_YN"), record);
}

bool QZLL_SocketSetting::packageLLSocketRequestCheckHeartWithInterval(const QString &imei, int interval)
{
    if (!Support::isImei(imei)) {
        qWarning() << "heart-rate check not sent: the imei is missing or not an imei";
        return false;
    }
    // The interval travels under the key "heartRate" and is passed on as given, with no range
    // check here.
    const QVariantMap json{{kImei, imei}, {QStringLiteral("heartRate"), interval}};
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the inserted
    // text is not expanded again.
    return QZ_SocketPackageSender::send(QStringLiteral("M_RT_YN&%1&%2").arg(imei, Support::encodeJson(json)));
}

bool QZLL_SocketSetting::packageLLSocketQueryHeartHistoryWithStartTimeWithEndTime(const QString &imei, const QString &start,
                                                                                  const QString &end)
{
    QString text = QStringLiteral("MQ_RT_YN&") + QZ_SocketObject::getCurrentDate();
    // The time range lives in the same JSON as the imei, so without an imei start and end are
    // dropped too and only the word and date are sent.
    if (!imei.isEmpty()) {
        QVariantMap json{{kImei, imei}};
        // An empty bound is left out of the JSON instead of being sent as empty text, so either
        // end of the range can be given alone.
        if (!start.isEmpty())
            json.insert(QStringLiteral("stratTime"), start); // the server's spelling
        if (!end.isEmpty())
            json.insert(QStringLiteral("endTime"), end);
        text += QLatin1Char('&') + Support::encodeJson(json);
    }
    return QZ_SocketPackageSender::send(text);
}

// ---- decoders --------------------------------------------------------------------------------

QZ_SocketDecoded QZLL_SocketSetting::decodeHealthReply(const QString &payload, bool withImei)
{
    // WORD&<status>&<imei>&<error detail>&<message>&<JSON>
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 6);
    // A short payload is not a failure here: the record is still built, and the status key is
    // simply absent when there is no second field.
    QVariantMap para;
    if (parts.size() >= 2)
        para.insert(kStatus, parts[1]);
    // value() yields an empty string past the end of the list, so the message key is present in
    // every record, if only as empty text.
    const QString message = parts.value(4);
    para.insert(kMsg, message);
    if (withImei && parts.size() >= 3)
        para.insert(kImei, parts[2]);
    // The JSON is read only under an ok status. If it does not decode, the record keeps its ok
    // status and has no content key.
    if (parts.value(1) == kStatusOk) {
        if (parts.size() >= 6 && !parts[5].isEmpty()) {
            const QVariant content = Support::decodeJson(parts[5]);
            if (content.isValid())
                para.insert(kContent, content);
        }
    }
    const QVariantMap record = QZ_SocketReply::record(parts.value(0), 0, para);
    // An alert needs both a status other than ok and a text to show. For example,
    // <word>&1&<imei>&<detail>&busy posts status "1" with the alert "busy", while the same reply
    // with an empty fifth field posts the plain record.
    const bool failed = parts.value(1) != kStatusOk && !message.isEmpty();
    return QZ_SocketDecoded::of(failed ? QZ_SocketReply::withAlert(record, message) : record);
}

QZ_SocketDecoded QZLL_SocketSetting::decodeHistoryReply(const QString &payload)
{
    // WORD&<status>&<echo>&<JSON or message>
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    // Unlike decodeHealthReply, a history reply without a status is refused, so no record is made
    // from it.
    if (parts.size() < 2 || parts[1].isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, parts[1]}};
    // The status decides how the fourth field is read: as a message when it is not ok, as JSON
    // otherwise. This return must come before the JSON step, or an error text would be decoded as
    // content.
    if (parts.size() >= 4 && parts[1] != kStatusOk)
        return QZ_SocketDecoded::of(QZ_SocketReply::withReplyMessage(QZ_SocketReply::record(parts[0], 0, para), parts[3]));
    if (parts.size() >= 4) {
        const QVariant content = Support::decodeJson(parts[3]);
        if (content.isValid())
            para.insert(kContent, content);
    }
    return QZ_SocketDecoded::of(QZ_SocketReply::record(parts[0], 0, para));
}

QZ_SocketDecoded QZLL_SocketSetting::decodeLLSocketQuerySetting(const QString &payload)
{
    // The imei field is not copied into the record of a settings query; the save replies do copy
    // it.
    return decodeHealthReply(payload, false);
}

QZ_SocketDecoded QZLL_SocketSetting::decodeLLSocketSaveSetting(const QString &payload)
{
    return decodeHealthReply(payload, true);
}

QZ_SocketDecoded QZLL_SocketSetting::decodeLLSocketRequestCheckHeart(const QString &payload)
{
    // AM_RT_YN&<status>&<imei>&<error detail>&<message>
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 5);
    if (parts.size() < 2 || parts[1].isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para;
    // The imei is added before the status is looked at, so success and failure both carry it.
    if (parts.size() >= 3)
        para.insert(kImei, parts[2]);
    if (parts[1] == kStatusOk) {
        para.insert(kStatus, kStatusOk);
        // The success text gets its own key, "successMsg", and raises no alert.
        if (parts.size() >= 5 && !parts[4].isEmpty())
            para.insert(QStringLiteral("successMsg"), parts[4]);
        return QZ_SocketDecoded::of(QZ_SocketReply::record(parts[0], 0, para));
    }
    // With AM_RT_YN&1&<imei>&7&<message> the posted status is "7", not "1". A failed reply of only
    // two or three fields has no status key at all.
    if (parts.size() >= 4)
        para.insert(kStatus, parts[3]); // the error detail stands in for the status
    const QVariantMap record = QZ_SocketReply::record(parts[0], 0, para);
    return QZ_SocketDecoded::of(parts.size() >= 5 ? QZ_SocketReply::withReplyMessage(record, parts[4]) : record);
}

QZ_SocketDecoded QZLL_SocketSetting::decodeLLSocketPushSitAlarm(const QString &payload)
{
    // PM_SLS_YN&<not read>&<JSON>
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 3);
    const QVariantMap para = contentPushPara(parts);
    const QVariantMap record = QZ_SocketReply::record(parts.value(0), 0, para);
    // The alert text is the message of the first record in a JSON list. Each conversion gives an
    // empty value when the shape differs, so other content ends in an empty message and no alert.
    const QString message = para.value(kContent).toList().value(0).toMap().value(kMsg).toString();
    return QZ_SocketDecoded::of(message.isEmpty() ? record : QZ_SocketReply::withAlert(record, message));
}

QZ_SocketDecoded QZLL_SocketSetting::decodeLLSocketPushHearInfo(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 3);
    // This push is refused without its third field, whereas the sit-alarm and sleep pushes are
    // then still posted with status "0". A third field that is present but does not decode is
    // posted without content.
    if (parts.size() < 3)
        return QZ_SocketDecoded::failure(QStringLiteral("no heart-rate record"));
    return QZ_SocketDecoded::of(QZ_SocketReply::record(parts[0], 0, contentPushPara(parts)));
}

QZ_SocketDecoded QZLL_SocketSetting::decodeLLSocketPushSleepData(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 3);
    return QZ_SocketDecoded::of(QZ_SocketReply::record(parts.value(0), 0, contentPushPara(parts)));
}

// ---- parsers ---------------------------------------------------------------------------------

QVariantMap QZLL_SocketSetting::parseLLSocketQuerySetting(const QString &payload)
{
    // The decoder is fixed by the parser and not looked up by the payload's word. A change of
    // decoder for a word therefore has to be made both here and in registerCommands.
    return decodeThenApply(payload, &decodeLLSocketQuerySetting, &QZ_SocketReply::post);
}

QVariantMap QZLL_SocketSetting::parseLLSocketSaveSitAlarm(const QString &payload)
{
    return decodeThenApply(payload, &decodeLLSocketSaveSetting, &QZ_SocketReply::post);
}

QVariantMap QZLL_SocketSetting::parseLLSocketPushSitAlarm(const QString &payload)
{
    return decodeThenApply(payload, &decodeLLSocketPushSitAlarm, &QZ_SocketReply::post);
}

QVariantMap QZLL_SocketSetting::parseLLSocketRequestCheckHeart(const QString &payload)
{
    return decodeThenApply(payload, &decodeLLSocketRequestCheckHeart, &QZ_SocketReply::post);
}

QVariantMap QZLL_SocketSetting::parseLLSocketPushHearInfo(const QString &payload)
{
    return decodeThenApply(payload, &decodeLLSocketPushHearInfo, &QZ_SocketReply::post);
}

QVariantMap QZLL_SocketSetting::praseLLSocketQueryHeartHistory(const QString &payload)
{
    // Reads the AMQ_RT_YN layout, which the sleep-history parser below shares.
    return decodeThenApply(payload, &decodeHistoryReply, &QZ_SocketReply::post);
}

QVariantMap QZLL_SocketSetting::parseLLSocketSaveSleepSetting(const QString &payload)
{
    return decodeThenApply(payload, &decodeLLSocketSaveSetting, &QZ_SocketReply::post);
}

QVariantMap QZLL_SocketSetting::parseLLSocketPushSleepData(const QString &payload)
{
    return decodeThenApply(payload, &decodeLLSocketPushSleepData, &QZ_SocketReply::post);
}

QVariantMap QZLL_SocketSetting::parseLLSocketQuerySleepHistory(const QString &payload)
{
    return decodeThenApply(payload, &decodeHistoryReply, &QZ_SocketReply::post);
}
