/*
 * Builds the requests for silent periods, forbidden ranges and watch alarms, and decodes their
 * replies and pushes. Most replies share decodeReply, where a Body value selects what a successful
 * one may carry; the older silent-period word has its own decoder, which also converts the periods
 * to the screen's form. Decoders put a period list meant for the cache under kSilentRanges, and
 * applySilentRanges saves it before posting the record. Alarm lists are only posted. The packers
 * check their input to different degrees, so an empty imei stops some requests and merely shortens
 * others.
 */
#include "QZ_SocketSilentTime.h"

#include "QZ_GlobalData.h"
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
const QString kMrs = QStringLiteral("mrs");
} // namespace

void QZ_SocketSilentTime::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerCommand(kQuerySilentTimeWord, &decodeQuerySilentTime, &applySilentRanges);
    // The push goes through the query's decoder, which rewrites it as a successful query reply.
    table.registerCommand(kSilentTimePushWord, &decodeQuerySilentTime, &applySilentRanges);
    table.registerCommand(kSetSilentTimeWord, &decodeSetReply, &QZ_SocketReply::post);
    table.registerCommand(kSetForbidRangeWord, &decodeSetReply, &QZ_SocketReply::post);
    // The range query and its push have separate decoders, because a push has no status or echo
    // field, but both end in the same applier and so in the same cache.
    table.registerCommand(kQueryForbidRangeWord, &decodeNewQuerySilentRange, &applySilentRanges);
    table.registerCommand(kForbidRangePushWord, &decodeNewPushSilentRange, &applySilentRanges);
    table.registerCommand(kQueryAlarmWord, &decodeQueryWatchAlarm, &QZ_SocketReply::post);
    table.registerCommand(kSetAlarmWord, &decodeAlarmSetReply, &QZ_SocketReply::post);
    table.registerCommand(kAlarmPushWord, &decodePushWatchAlarm, &QZ_SocketReply::post);
    table.registerPacker(kSetSilentTimeId, &packageSetSilentTime);
    table.registerPacker(kQuerySilentTimeId, &packageQuerySilentTime);
}

// ---- packers ---------------------------------------------------------------------------------

QString QZ_SocketSilentTime::packageQuerySilentTime(const QVariantMap &record)
{
    const QString imei = record.value(kPara).toMap().value(kImei).toString();
    if (imei.isEmpty()) {
        qWarning() << "silent-period query not sent: no imei";
        return {};
    }
    return QStringLiteral("Q_MUTE_RANGE&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(QVariantMap{{kImei, imei}}));
}

// Converts the screen's periods to the wire's form. One period without "enabled" cancels the whole
// request, so a partly usable list is never sent. An empty list passes and is sent as such.
QString QZ_SocketSilentTime::packageSetSilentTime(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    const QString imei = para.value(kImei).toString();
    if (imei.isEmpty()) {
        qWarning() << "silent periods not sent: no imei";
        return {};
    }
    QVariantList periods;
    for (const QVariant &element : para.value(kMrs).toList()) {
        const QVariantMap screen = element.toMap();
        if (!screen.contains(QStringLiteral("enabled"))) {
            qWarning() << "silent periods not sent: a period has no on/off value";
            return {};
        }
        // The screen counts periods from zero and the wire from one: index 0 goes out as no "1".
        // screenPeriod does the reverse on the way back.
        QVariantMap period{{QStringLiteral("no"), QString::number(Support::integerValue(screen.value(QStringLiteral("index"))) + 1)},
                           {QStringLiteral("enable"), screen.value(QStringLiteral("enabled"))}};
        const QString begin = screen.value(QStringLiteral("muteBg")).toString();
        const QString end = screen.value(QStringLiteral("muteEd")).toString();
        // "0800" and "1130" become the range "08001130". When either end is shorter than four
        // characters the period is still sent, with its number and switch but no range.
        if (begin.size() >= 4 && end.size() >= 4)
            period.insert(QStringLiteral("range"), begin + end);
        periods << period;
    }
    const QVariantMap json{{kImei, imei}, {kMrs, periods}};
    return QStringLiteral("S_MUTE_RANGE&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json));
}

// An empty imei does not stop this query; the JSON field is left out and the request goes without
// naming a watch.
bool QZ_SocketSilentTime::packageNewQuerySilentRange(const QString &imei)
{
    QString text = QStringLiteral("Q_FORBID_RANGE&") + QZ_SocketObject::getCurrentDate();
    if (!imei.isEmpty())
        text += QLatin1Char('&') + Support::encodeJson(QVariantMap{{kImei, imei}});
    return QZ_SocketPackageSender::send(text);
}

bool QZ_SocketSilentTime::packageNewSetSilentRange(const QVariantMap &ranges)
{
    QString text = QStringLiteral("S_FORBID_RANGE&") + QZ_SocketObject::getCurrentDate();
    // With an empty map the request is sent without its JSON field. The content of a non-empty map
    // is not checked here, not even for an imei.
    if (!ranges.isEmpty())
        text += QLatin1Char('&') + Support::encodeJson(ranges);
    return QZ_SocketPackageSender::send(text);
}

bool QZ_SocketSilentTime::packageQueryWatchAlarm(const QString &imei)
{
    // Without an imei the query carries a fixed echo in place of the date and has no JSON field.
    if (imei.isEmpty())
        return QZ_SocketPackageSender::send(QStringLiteral("Q_ALARM_RING&%1").arg(kAlarmQueryEcho));
    return QZ_SocketPackageSender::send(QStringLiteral("Q_ALARM_RING&%1&%2").arg(QZ_SocketObject::getCurrentDate(),
                                                                                 Support::encodeJson(QVariantMap{{kImei, imei}})));
}

bool QZ_SocketSilentTime::packageSetWatchAlarmWithImei(const QVariantList &alarms, const QString &imei)
{
    if (imei.isEmpty()) {
        qWarning() << "alarms not sent: no imei";
        return false;
    }
    const QVariantMap json{{kImei, imei}, {QStringLiteral("ars"), alarms}};
    return QZ_SocketPackageSender::send(QStringLiteral("S_ALARM_RING&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json)));
}

// ---- decoders --------------------------------------------------------------------------------

namespace {

// The first record of a period list; empty when the JSON holds none.
QVariantMap firstPeriodList(const QString &json)
{
    const QVariantMap first = Support::decodeJson(json).toList().value(0).toMap();
    return first.contains(kMrs) ? first : QVariantMap();
}

// The period list for the cache, when it names its watch.
void putSilentRanges(QVariantMap &record, const QVariantMap &first)
{
    const QString imei = first.value(kImei).toString();
    const QVariant periods = first.value(kMrs);
    if (!imei.isEmpty() && periods.typeId() == QMetaType::QVariantList)
        record.insert(kSilentRanges, QVariantMap{{kImei, imei}, {kMrs, periods}});
}

// A range list as content of the record, cached too.
void putPeriodList(QVariantMap &record, QVariantMap &para, const QVariantMap &first)
{
    if (first.isEmpty())
        return;
    para.insert(kContent, first);
    putSilentRanges(record, first);
}

// The screen's form of a period: "muteBg"/"muteEd" from "range", a zero-based "index" from "no".
QVariantMap screenPeriod(const QVariantMap &period)
{
    QVariantMap screen;
    const QString range = period.value(QStringLiteral("range")).toString();
    if (period.contains(QStringLiteral("range")) && range.size() >= 8) {
        screen.insert(QStringLiteral("muteBg"), range.mid(0, 4));
        screen.insert(QStringLiteral("muteEd"), range.mid(4, 4));
    }
    if (period.contains(QStringLiteral("no")))
        screen.insert(QStringLiteral("index"), QString::number(Support::integerValue(period.value(QStringLiteral("no"))) - 1));
    if (period.contains(QStringLiteral("enabled")))
        screen.insert(QStringLiteral("enabled"), period.value(QStringLiteral("enabled")));
    return screen;
}
} // namespace

// The status decides how the fourth field is read: on success as JSON, if the body kind expects a
// list, and on an error as the alert text whatever the kind. A list that cannot be used does not
// fail the reply; the record then simply has no content.
QZ_SocketDecoded QZ_SocketSilentTime::decodeReply(const QString &payload, Body body)
{
    // R_WORD&<status>&<echo>&<message or JSON>[&<success message>]
    const QStringList parts = QZ_SocketObject::splitPayload(payload, body == Body::SuccessMsg ? 5 : 4);
    if (parts.size() < 2 || parts[1].isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, parts[1]}};
    QVariantMap record;
    if (parts[1] == kStatusOk) {
        if (body == Body::SuccessMsg && parts.size() >= 5 && !parts[4].isEmpty())
            para.insert(QStringLiteral("successMsg"), parts[4]);
        if (body == Body::AlarmList && parts.size() >= 4) {
            const QVariant alarms = Support::decodeJson(parts[3]);
            if (alarms.isValid())
                para.insert(kContent, alarms);
        }
        if (body == Body::RangeList && parts.size() >= 4)
            putPeriodList(record, para, firstPeriodList(parts[3]));
    } else if (parts.size() >= 4) {
        record = QZ_SocketReply::withAlert(record, parts[3]);
    }
    // The insert merges the word and parameters into a record that may already hold an alert or a
    // list for the cache. It comes last because the parameters must be complete by then, and for
    // equal keys the inserted value wins.
    record.insert(QZ_SocketReply::record(parts[0], para));
    return QZ_SocketDecoded::of(record);
}

// Serves both words that answer a setting, as the record takes its word from the payload.
QZ_SocketDecoded QZ_SocketSilentTime::decodeSetReply(const QString &payload)
{
    return decodeReply(payload, Body::SuccessMsg);
}

QZ_SocketDecoded QZ_SocketSilentTime::decodeAlarmSetReply(const QString &payload)
{
    return decodeReply(payload, Body::None);
}

QZ_SocketDecoded QZ_SocketSilentTime::decodeQueryWatchAlarm(const QString &payload)
{
    return decodeReply(payload, Body::AlarmList);
}

QZ_SocketDecoded QZ_SocketSilentTime::decodeNewQuerySilentRange(const QString &payload)
{
    return decodeReply(payload, Body::RangeList);
}

QZ_SocketDecoded QZ_SocketSilentTime::decodeQuerySilentTime(const QString &payload)
{
    QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    if (parts.value(0) == kSilentTimePushWord) {
        // The push is read as a successful query reply, so screens handle both in one branch.
        const QStringList push = QZ_SocketObject::splitPayload(payload, 2);
        // The empty text stands in for the echo, so that the push body appended next lands at
        // index 3, where the query reply has its JSON.
        parts = {kQuerySilentTimeWord, kStatusOk, QString()};
        if (push.size() >= 2)
            parts << push[1];
    }
    if (parts.size() < 2 || parts[1].isEmpty())
        return QZ_SocketDecoded::of(QZ_SocketReply::emptyNotice(kQuerySilentTimeWord)); // this word answers every frame, so a waiting screen always hears back
    QVariantMap para{{kStatus, parts[1]}};
    QVariantMap record;
    if (parts[1] == kStatusOk) {
        const QVariantMap first = firstPeriodList(parts.value(3));
        if (!first.isEmpty()) {
            // The cache gets the periods as they came, with "range" and "no", while the parameters
            // get the converted ones. Code that reads one form cannot take the other unchanged.
            putSilentRanges(record, first);
            QVariantList screenPeriods;
            for (const QVariant &element : first.value(kMrs).toList())
                screenPeriods << screenPeriod(element.toMap());
            para.insert(kMrs, screenPeriods);
            if (first.contains(kImei))
                para.insert(kImei, first.value(kImei));
        }
    } else if (parts.size() >= 4) {
        record = QZ_SocketReply::withAlert(record, parts[3]);
    }
    record.insert(QZ_SocketReply::record(parts[0], para));
    return QZ_SocketDecoded::of(record);
}

// The push has no status, so it is given the successful one. If the body holds no usable list the
// record is still posted, without content and without touching the cache.
QZ_SocketDecoded QZ_SocketSilentTime::decodeNewPushSilentRange(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 2);
    if (parts.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no period list"));
    QVariantMap para{{kStatus, kStatusOk}};
    QVariantMap record;
    putPeriodList(record, para, firstPeriodList(parts[1]));
    record.insert(QZ_SocketReply::record(parts[0], para));
    return QZ_SocketDecoded::of(record);
}

// A push without a body field is a failure, while one whose body yields no valid value is passed
// on with a status and no content.
QZ_SocketDecoded QZ_SocketSilentTime::decodePushWatchAlarm(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 2);
    if (parts.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no alarm list"));
    QVariantMap para{{kStatus, kStatusOk}};
    const QVariant alarms = Support::decodeJson(parts[1]);
    if (alarms.isValid())
        para.insert(kContent, alarms);
    return QZ_SocketDecoded::of(QZ_SocketReply::record(parts[0], para));
}

// ---- appliers and parsers --------------------------------------------------------------------

QVariantMap QZ_SocketSilentTime::applySilentRanges(const QVariantMap &record)
{
    const QVariantMap ranges = record.value(kSilentRanges).toMap();
    if (!ranges.isEmpty())
        QZ_GlobalData::shareQZData()->saveOneDeviceSilentTimeWithSilentArr(ranges.value(kImei).toString(), ranges.value(kMrs).toList());
    return QZ_SocketReply::post(record);
}

// Also accepts the silent-time push, which the decoder turns into a query reply.
QVariantMap QZ_SocketSilentTime::parseQuerySilentTime(const QString &payload)
{
    return decodeThenApply(payload, &decodeQuerySilentTime, &applySilentRanges);
}

QVariantMap QZ_SocketSilentTime::parseSetSilentTime(const QString &payload)
{
    return decodeThenApply(payload, &decodeSetReply, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketSilentTime::parseNewSetSilentRange(const QString &payload)
{
    return decodeThenApply(payload, &decodeSetReply, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketSilentTime::parseSetWatchAlarm(const QString &payload)
{
    return decodeThenApply(payload, &decodeAlarmSetReply, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketSilentTime::parseQueryWatchAlarm(const QString &payload)
{
    return decodeThenApply(payload, &decodeQueryWatchAlarm, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketSilentTime::parseNewQuerySilentRange(const QString &payload)
{
    return decodeThenApply(payload, &decodeNewQuerySilentRange, &applySilentRanges);
}

QVariantMap QZ_SocketSilentTime::parseNewPushSilentRange(const QString &payload)
{
    return decodeThenApply(payload, &decodeNewPushSilentRange, &applySilentRanges);
}

QVariantMap QZ_SocketSilentTime::parsePushWatchAlarm(const QString &payload)
{
    return decodeThenApply(payload, &decodePushWatchAlarm, &QZ_SocketReply::post);
}
