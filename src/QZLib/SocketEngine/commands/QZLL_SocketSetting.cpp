#include "QZLL_SocketSetting.h"

#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"

#include <QDebug>

using namespace QZ_SocketKeys;

using Support = QZ_SocketCommandSupport;

namespace {
// <push word>&<not read>&<JSON>: pushes carry no status, so they post "0" with the decoded content.
QVariantMap contentPushPara(const QStringList &parts)
{
    QVariantMap para{{kStatus, QStringLiteral("0")}};
    const QVariant content = parts.size() >= 3 ? Support::decodeJson(parts[2]) : QVariant();
    if (content.isValid())
        para.insert(kContent, content);
    return para;
}
} // namespace

void QZLL_SocketSetting::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerParser(QStringLiteral("AM_QS_YN"), &parseLLSocketQuerySetting);
    table.registerParser(QStringLiteral("AM_SLS_YN"), &parseLLSocketSaveSitAlarm);
    table.registerParser(QStringLiteral("PM_SLS_YN"), &parseLLSocketPushSitAlarm);
    table.registerParser(QStringLiteral("AM_RT_YN"), &parseLLSocketRequestCheckHeart);
    table.registerParser(QStringLiteral("PM_RT_YN"), &parseLLSocketPushHearInfo);
    table.registerParser(QStringLiteral("AMQ_RT_YN"), &praseLLSocketQueryHeartHistory);
    table.registerParser(QStringLiteral("AM_SPS_YN"), &parseLLSocketSaveSleepSetting);
    table.registerParser(QStringLiteral("PM_SPS_YN"), &parseLLSocketPushSleepData);
    table.registerParser(QString::fromLatin1(kSleepHistoryReplyWord), &parseLLSocketQuerySleepHistory);
}

// ---- packers ---------------------------------------------------------------------------------

bool QZLL_SocketSetting::packageLLSocketQuerySetting(const QString &imei)
{
    QString text = QStringLiteral("M_QS_YN&") + QZ_SocketObject::getCurrentDate();
    if (!imei.isEmpty())
        text += QLatin1Char('&') + Support::encodeJson(QVariantMap{{kImei, imei}});
    return QZ_SocketPackageSender::send(text);
}

bool QZLL_SocketSetting::sendRecordWithImei(const QString &word, const QVariantMap &record)
{
    // The imei stands bare in the second field, so it must be nothing but an imei.
    const QString imei = record.value(kImei).toString();
    if (!Support::isImei(imei)) {
        qWarning() << word << "not sent: the record has no imei or a malformed one";
        return false;
    }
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
    const QVariantMap json{{kImei, imei}, {QStringLiteral("heartRate"), interval}};
    return QZ_SocketPackageSender::send(QStringLiteral("M_RT_YN&%1&%2").arg(imei, Support::encodeJson(json)));
}

bool QZLL_SocketSetting::packageLLSocketQueryHeartHistoryWithStartTimeWithEndTime(const QString &imei, const QString &start,
                                                                                  const QString &end)
{
    QString text = QStringLiteral("MQ_RT_YN&") + QZ_SocketObject::getCurrentDate();
    if (!imei.isEmpty()) {
        QVariantMap json{{kImei, imei}};
        if (!start.isEmpty())
            json.insert(QStringLiteral("stratTime"), start); // the server's spelling
        if (!end.isEmpty())
            json.insert(QStringLiteral("endTime"), end);
        text += QLatin1Char('&') + Support::encodeJson(json);
    }
    return QZ_SocketPackageSender::send(text);
}

// ---- parsers ---------------------------------------------------------------------------------

QVariantMap QZLL_SocketSetting::parseHealthReply(const QString &payload, bool withImei)
{
    // WORD&<status>&<imei>&<error detail>&<message>&<JSON>
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 6);
    QVariantMap para;
    if (parts.size() >= 2)
        para.insert(kStatus, parts[1]);
    const QString message = parts.value(4);
    para.insert(kMsg, message);
    if (withImei && parts.size() >= 3)
        para.insert(kImei, parts[2]);
    if (parts.value(1) == QLatin1String("0")) {
        if (parts.size() >= 6 && !parts[5].isEmpty()) {
            const QVariant content = Support::decodeJson(parts[5]);
            if (content.isValid())
                para.insert(kContent, content);
        }
    } else if (!message.isEmpty()) {
        Support::showFailureAlert(message);
    }
    return QZ_SocketObject::postSocketResult(parts.value(0), 0, para);
}

QVariantMap QZLL_SocketSetting::parseHistoryReply(const QString &payload)
{
    // WORD&<status>&<echo>&<JSON or message>
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    if (parts.size() < 2 || parts[1].isEmpty())
        return {};
    QVariantMap para{{kStatus, parts[1]}};
    if (parts.size() >= 4) {
        if (parts[1] == QLatin1String("0")) {
            const QVariant content = Support::decodeJson(parts[3]);
            if (content.isValid())
                para.insert(kContent, content);
        } else {
            Support::showReplyMessage(para, parts[3]);
        }
    }
    return QZ_SocketObject::postSocketResult(parts[0], 0, para);
}

QVariantMap QZLL_SocketSetting::parseLLSocketQuerySetting(const QString &payload)
{
    return parseHealthReply(payload, false);
}

QVariantMap QZLL_SocketSetting::parseLLSocketSaveSitAlarm(const QString &payload)
{
    return parseHealthReply(payload, true);
}

QVariantMap QZLL_SocketSetting::parseLLSocketSaveSleepSetting(const QString &payload)
{
    return parseHealthReply(payload, true);
}

QVariantMap QZLL_SocketSetting::praseLLSocketQueryHeartHistory(const QString &payload)
{
    return parseHistoryReply(payload);
}

QVariantMap QZLL_SocketSetting::parseLLSocketQuerySleepHistory(const QString &payload)
{
    return parseHistoryReply(payload);
}

QVariantMap QZLL_SocketSetting::parseLLSocketRequestCheckHeart(const QString &payload)
{
    // AM_RT_YN&<status>&<imei>&<error detail>&<message>
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 5);
    if (parts.size() < 2 || parts[1].isEmpty())
        return {};
    QVariantMap para;
    if (parts.size() >= 3)
        para.insert(kImei, parts[2]);
    if (parts[1] == QLatin1String("0")) {
        para.insert(kStatus, QStringLiteral("0"));
        if (parts.size() >= 5 && !parts[4].isEmpty())
            para.insert(QStringLiteral("successMsg"), parts[4]);
    } else {
        if (parts.size() >= 4)
            para.insert(kStatus, parts[3]); // the error detail stands in for the status
        if (parts.size() >= 5)
            Support::showReplyMessage(para, parts[4]);
    }
    return QZ_SocketObject::postSocketResult(parts[0], 0, para);
}

QVariantMap QZLL_SocketSetting::parseLLSocketPushSitAlarm(const QString &payload)
{
    // PM_SLS_YN&<not read>&<JSON>
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 3);
    const QVariantMap para = contentPushPara(parts);
    const QString message = para.value(kContent).toList().value(0).toMap().value(kMsg).toString();
    if (!message.isEmpty())
        Support::showFailureAlert(message);
    return QZ_SocketObject::postSocketResult(parts.value(0), 0, para);
}

QVariantMap QZLL_SocketSetting::parseLLSocketPushHearInfo(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 3);
    if (parts.size() < 3)
        return {};
    return QZ_SocketObject::postSocketResult(parts[0], 0, contentPushPara(parts));
}

QVariantMap QZLL_SocketSetting::parseLLSocketPushSleepData(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 3);
    return QZ_SocketObject::postSocketResult(parts.value(0), 0, contentPushPara(parts));
}
