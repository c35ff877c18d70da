#include "QZ_SocketWatchTC.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_SystemConfig.h"

#include <QDebug>

using namespace QZ_SocketKeys;

using Support = QZ_SocketCommandSupport;

namespace {
const QString kInterval = QStringLiteral("interval");
const QString kSleepStart = QStringLiteral("sleepStartTime");
const QString kSleepEnd = QStringLiteral("sleepEndTime");
const QString kSleepEnabled = QStringLiteral("sleepEnabled");

// A record without an imei is for the selected watch.
QVariantMap withImei(QVariantMap workMode)
{
    if (workMode.value(kImei).toString().isEmpty())
        workMode.insert(kImei, QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(kImei));
    return workMode;
}

bool missingOrEmpty(const QVariantMap &record, const QString &key)
{
    return !record.contains(key) || record.value(key).toString().isEmpty();
}
} // namespace

void QZ_SocketWatchTC::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerCommand(kQueryWorkModeWord, &decodeQueryWorkmodeResponse, &QZ_SocketReply::saveSettingsAndPost);
    table.registerCommand(kWorkModePushWord, &decodeQueryWorkmodeResponse, &QZ_SocketReply::saveSettingsAndPost);
    table.registerCommand(kSetWorkModeWord, &decodeSetWorkmodeResponse, &QZ_SocketReply::post);
    table.registerCommand(kQueryWeeklyWord, &decodeNewQueryWorkMode, &QZ_SocketReply::saveSettingsAndPost);
    table.registerCommand(kWeeklyPushWord, &decodeNewQueryWorkMode, &QZ_SocketReply::saveSettingsAndPost);
    table.registerCommand(kSetWeeklyWord, &decodeNewSetQueryWorkMode, &QZ_SocketReply::post);
}

qint64 QZ_SocketWatchTC::wireInterval(const QVariant &interval)
{
    const qint64 value = Support::integerValue(interval);
    return value > 1800 ? value / 60 : value;
}

// ---- packers ---------------------------------------------------------------------------------

bool QZ_SocketWatchTC::packageQueryWorkmodeData(const QString &imei)
{
    QString text = QStringLiteral("Q_WORK_MODE&") + QZ_SocketObject::getCurrentDate();
    if (!imei.isEmpty())
        text += QLatin1Char('&') + Support::encodeJson(QVariantMap{{kImei, imei}});
    return QZ_SocketPackageSender::send(text);
}

bool QZ_SocketWatchTC::packageSetWorkmodeData(const QVariantMap &workMode)
{
    if (workMode.isEmpty()) {
        qWarning() << "work mode not sent: no record";
        return false;
    }
    QVariantMap copy = withImei(workMode);
    if (copy.contains(kInterval))
        copy.insert(kInterval, wireInterval(copy.value(kInterval)));
    return QZ_SocketPackageSender::send(QStringLiteral("S_WORK_MODE&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(copy)));
}

bool QZ_SocketWatchTC::packageNewQueryWorkMode(const QString &imei)
{
    if (imei.isEmpty())
        return QZ_SocketPackageSender::send(QStringLiteral("Q_WORK_MODE_HV&%1").arg(kQueryWeeklyId));
    return QZ_SocketPackageSender::send(QStringLiteral("Q_WORK_MODE_HV&%1&%2").arg(QZ_SocketObject::getCurrentDate(),
                                                                                   Support::encodeJson(QVariantMap{{kImei, imei}})));
}

bool QZ_SocketWatchTC::packageNewSetQueryWorkMode(const QVariantMap &workMode)
{
    QVariantMap copy = withImei(workMode);
    if (!copy.contains(QStringLiteral("mode")))
        copy.insert(QStringLiteral("mode"), 0);
    copy.insert(kInterval, copy.contains(kInterval) ? wireInterval(copy.value(kInterval)) : 30);
    if (!copy.contains(kSleepEnabled))
        copy.insert(kSleepEnabled, false);
    if (missingOrEmpty(copy, kSleepEnd))
        copy.insert(kSleepEnd, QStringLiteral("0600"));
    if (missingOrEmpty(copy, kSleepStart))
        copy.insert(kSleepStart, QStringLiteral("0001"));
    if (!copy.contains(QStringLiteral("intervalEnabled")))
        copy.insert(QStringLiteral("intervalEnabled"), false);
    if (!copy.contains(QStringLiteral("intervalRange")))
        copy.insert(QStringLiteral("intervalRange"),
                    QVariantList{QVariantMap{{QStringLiteral("enable"), false},
                                             {QStringLiteral("no"), 1},
                                             {QStringLiteral("range"), QStringLiteral("00001100")},
                                             {QStringLiteral("week"), QStringLiteral("1111111")}}});
    if (copy.value(kImei).toString().isEmpty()) {
        qWarning() << "weekly work mode not sent: no imei and no selected watch";
        return false;
    }
    return QZ_SocketPackageSender::send(QStringLiteral("S_WORK_MODE_HV&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(copy)));
}

bool QZ_SocketWatchTC::packageSetFullTimeContinueLoc(const QString &imei)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantMap device = data->getOneDeviceInfoByImei(imei);
    if (imei.isEmpty() || !QZ_SystemConfig::shareSystemConfig()->watchUseNewWorkModeForLocWeekly(device))
        return false;

    // Everything but the range comes from what the watch last reported, so only the range changes.
    const QVariantMap cachedInterval = data->getOneDeviceSetWithKey(imei, QStringLiteral("locInterval"));
    qint64 interval = 300;
    if (cachedInterval.contains(QStringLiteral("value"))) {
        const qint64 minutes = Support::integerValue(cachedInterval.value(QStringLiteral("value")));
        interval = minutes * 60 <= 1800 ? minutes * 60 : minutes;
    }
    const QVariantMap cachedMode = data->getOneDeviceSetWithKey(imei, QStringLiteral("locMode"));
    const QVariantMap sleep = data->getOneDeviceSetWithKey(imei, QStringLiteral("sleepPeriod"));
    const QString sleepRange = sleep.value(QStringLiteral("value")).toString();
    const bool hasRange = sleepRange.size() == 8;
    const QVariantMap json{
        {kImei, imei},
        {QStringLiteral("intervalRange"), QVariantList{QVariantMap{{QStringLiteral("range"), QStringLiteral("00002359")},
                                                                   {QStringLiteral("enable"), true},
                                                                   {QStringLiteral("no"), 1},
                                                                   {QStringLiteral("week"), QStringLiteral("1111111")}}}},
        {QStringLiteral("intervalEnabled"), true},
        {kInterval, interval},
        {QStringLiteral("mode"), cachedMode.contains(QStringLiteral("value")) ? Support::integerValue(cachedMode.value(QStringLiteral("value"))) : 0},
        {kSleepStart, hasRange ? sleepRange.left(4) : QStringLiteral("0000")},
        {kSleepEnd, hasRange ? sleepRange.right(4) : QStringLiteral("0600")},
        {kSleepEnabled, sleep.contains(QStringLiteral("enabled")) ? Support::boolValue(sleep.value(QStringLiteral("enabled"))) : true}};
    return QZ_SocketPackageSender::send(QStringLiteral("S_WORK_MODE_HV&%1&%2").arg(kFullDayEcho).arg(Support::encodeJson(json)));
}

// ---- decoders --------------------------------------------------------------------------------

void QZ_SocketWatchTC::addWorkModeSettings(QVariantMap &record, const QVariantList &workModes)
{
    for (const QVariant &element : workModes) {
        const QVariantMap workMode = element.toMap();
        const QString imei = workMode.value(kImei).toString();
        if (imei.isEmpty())
            continue;
        const qint64 minutes = std::max<qint64>(Support::integerValue(workMode.value(kInterval)), 180) / 60;
        QZ_SocketReply::addDeviceSettings(record, imei,
                                          {QZ_SocketReply::setting(QStringLiteral("locMode"), Support::integerValue(workMode.value(QStringLiteral("mode")))),
                                           QZ_SocketReply::setting(QStringLiteral("locInterval"), minutes)});
        const QString start = workMode.value(kSleepStart).toString();
        const QString end = workMode.value(kSleepEnd).toString();
        if (start.size() >= 4 && end.size() >= 4) {
            QVariantMap sleep = QZ_SocketReply::setting(QStringLiteral("sleepPeriod"), start + end);
            // A record without the switch says nothing about it: the period is kept as on, as a
            // watch that reports sleep times uses them.
            sleep.insert(QStringLiteral("enabled"), workMode.contains(kSleepEnabled) ? workMode.value(kSleepEnabled) : QVariant(true));
            QZ_SocketReply::addDeviceSettings(record, imei, {sleep});
        }
    }
}

QZ_SocketDecoded QZ_SocketWatchTC::decodeQuery(const QString &payload, bool weekly)
{
    const QString replyWord = weekly ? kQueryWeeklyWord : kQueryWorkModeWord;
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    QVariantMap para;
    QString body;
    QString failure;
    if (parts.value(0) == replyWord) {
        if (parts.size() >= 2 && !parts[1].isEmpty()) {
            para.insert(kStatus, parts[1]);
            if (parts[1] == kStatusOk)
                body = parts.value(3);
            else if (parts.size() >= 4)
                failure = parts[3];
        }
    } else {
        body = QZ_SocketObject::splitPayload(payload, 2).value(1);
        if (weekly)
            para.insert(kStatus, kStatusOk);
    }
    const QVariantList workModes = body.isEmpty() ? QVariantList() : Support::decodeJson(body).toList();
    if (!workModes.isEmpty())
        para.insert(QStringLiteral("sets"), workModes);
    QVariantMap record = QZ_SocketReply::record(replyWord, weekly ? kQueryWeeklyId : kQueryWorkModeId, para);
    addWorkModeSettings(record, workModes);
    return QZ_SocketDecoded::of(failure.isNull() ? record : QZ_SocketReply::withReplyMessage(record, failure));
}

QZ_SocketDecoded QZ_SocketWatchTC::decodeSet(const QString &payload, bool weekly)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 5);
    if (weekly && parts.size() >= 4 && Support::integerValue(parts[2]) == kFullDayEcho)
        return QZ_SocketDecoded::of({}); // the full-day request is fire-and-forget: nothing to post
    if (parts.size() < 2 || parts[1].isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, parts[1]}};
    const QVariantMap record = weekly ? QZ_SocketReply::record(kSetWeeklyWord, kSetWeeklyId, para)
                                      : QZ_SocketReply::record(kSetWorkModeWord, kSetWorkModeId, para);
    if (parts[1] != kStatusOk)
        return QZ_SocketDecoded::of(parts.size() >= 4 ? QZ_SocketReply::withReplyMessage(record, parts[3]) : record);
    if (parts.size() >= 4) {
        const QVariant set = Support::decodeJson(parts[3]);
        if (set.isValid())
            para.insert(QStringLiteral("set"), set);
    }
    if (parts.size() >= 5 && !parts[4].isEmpty())
        para.insert(QStringLiteral("successMsg"), parts[4]);
    QVariantMap confirmed = record;
    confirmed.insert(kPara, para);
    return QZ_SocketDecoded::of(confirmed);
}

QZ_SocketDecoded QZ_SocketWatchTC::decodeQueryWorkmodeResponse(const QString &payload)
{
    return decodeQuery(payload, false);
}

QZ_SocketDecoded QZ_SocketWatchTC::decodeNewQueryWorkMode(const QString &payload)
{
    return decodeQuery(payload, true);
}

QZ_SocketDecoded QZ_SocketWatchTC::decodeSetWorkmodeResponse(const QString &payload)
{
    return decodeSet(payload, false);
}

QZ_SocketDecoded QZ_SocketWatchTC::decodeNewSetQueryWorkMode(const QString &payload)
{
    return decodeSet(payload, true);
}

// ---- parsers ---------------------------------------------------------------------------------

QVariantMap QZ_SocketWatchTC::parseQueryWorkmodeResponse(const QString &payload)
{
    return decodeThenApply(payload, &decodeQueryWorkmodeResponse, &QZ_SocketReply::saveSettingsAndPost);
}

QVariantMap QZ_SocketWatchTC::parseNewQueryWorkMode(const QString &payload)
{
    return decodeThenApply(payload, &decodeNewQueryWorkMode, &QZ_SocketReply::saveSettingsAndPost);
}

QVariantMap QZ_SocketWatchTC::parseSetWorkmodeResponse(const QString &payload)
{
    return decodeThenApply(payload, &decodeSetWorkmodeResponse, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketWatchTC::parseNewSetQueryWorkMode(const QString &payload)
{
    return decodeThenApply(payload, &decodeNewSetQueryWorkMode, &QZ_SocketReply::post);
}
