/*
 * Builds the requests that set and read a wearer's step target and daily activity, and turns the
 * replies into records for the application. registerCommands ties each reply word to a decoder and
 * an applier, and three request ids to packers. The decoders only build a record from the payload
 * text. The clock is read in the applier for the daily reply, which also fills in days that came
 * without a target. The request for today alone skips the packers and sends itself, marked with an
 * echo number by which its reply is recognised.
 */
#include "QZ_SocketActivity.h"

#include "QZ_Clock.h"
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
// The name of the target in the JSON of requests and replies. The application's own records call
// the same value targetSteps, so packers and decoders translate between the two names.
const QString kStepsTarget = QStringLiteral("stepsTarget");

QString day(const QString &date)
{
    return date.left(8); // "yyyyMMdd" of a longer date text
}

// Both ends are cut to the day, so a 14-digit date and time keeps its first 8 digits. A text of 8
// characters or fewer passes through unchanged, and an empty one stays empty.
QVariantMap dateRange(const QVariant &wearId, const QString &from, const QString &to)
{
    return {{QStringLiteral("wearerId"), wearId}, {QStringLiteral("dateFrom"), day(from)}, {QStringLiteral("dateTo"), day(to)}};
}
} // namespace

void QZ_SocketActivity::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerCommand(kSetTargetStepWord, &decodeSetTargetStep, &QZ_SocketReply::post);
    table.registerCommand(kGetTargetStepWord, &decodeGetTargetStep, &QZ_SocketReply::post);
    table.registerCommand(kActivityWord, &decodeGetActivity, &applyGetActivity);
    table.registerPacker(kSetTargetStepId, &packageSetTargetStep);
    table.registerPacker(kGetTargetStepId, &packageGetTargetStep);
    table.registerPacker(kGetActivityId, &packageGetActivity);
}

// ---- packers ---------------------------------------------------------------------------------

QString QZ_SocketActivity::packageSetTargetStep(const QVariantMap &record)
{
    // A missing para reads as an empty map. The JSON then still has both keys, with invalid
    // values, so this packer never returns an empty text.
    const QVariantMap para = record.value(kPara).toMap();
    const QVariantMap json{{QStringLiteral("wearerId"), para.value(kWearID)},
                           {kStepsTarget, para.value(QStringLiteral("targetSteps"))}};
    // Both values go in through one arg call, so a percent sign followed by a digit inside the
    // JSON is not taken for a place marker.
    return QStringLiteral("S_ACT_CFG&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json));
}

QString QZ_SocketActivity::packageGetTargetStep(const QVariantMap &record)
{
    const QVariantMap json{{kImei, record.value(kPara).toMap().value(kImei)}};
    return QStringLiteral("G_ACT_CFG&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json));
}

QString QZ_SocketActivity::packageGetActivity(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    const QVariantMap json = dateRange(para.value(kWearID), para.value(QStringLiteral("dateFrom")).toString(),
                                       para.value(QStringLiteral("dateTo")).toString());
    return QStringLiteral("G_DAILY_ACTIVITY&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json));
}

bool QZ_SocketActivity::socketPackageGetTodayActivityWithToday(const QVariant &wearId, const QString &today)
{
    // Stops before anything is built, so the caller can tell from false that no reply is to be
    // expected.
    if (!wearId.isValid() || wearId.toString().isEmpty()) {
        qWarning() << "today's steps not asked: no wearer";
        return false;
    }
    // The echo 8051 stands where the other requests put the current date; decodeGetActivity looks
    // for it in the third field of the reply. The range starts and ends on the same day.
    return QZ_SocketPackageSender::send(
        QStringLiteral("G_DAILY_ACTIVITY&%1&%2").arg(kTodayActivityEcho).arg(Support::encodeJson(dateRange(wearId, today, today))));
}

// ---- decoders --------------------------------------------------------------------------------

namespace {
const QString kStepTargets = QStringLiteral("stepTargets");

// R_WORD&<status>&<echo>&<message or JSON>: the fields, or none without a status; the record of
// a failure carries its message to show.
QStringList activityStatusFields(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    // An empty list is the only sign of an unusable reply. Callers must test for it before reading
    // parts[0] and parts[1]; the echo and the body may still be absent.
    return parts.size() < 2 || parts[1].isEmpty() ? QStringList() : parts;
}

QVariantMap withFailure(const QVariantMap &record, const QStringList &parts)
{
    // Needs parts to hold a status. A failure with fewer than four fields has no message, so its
    // record goes on without an alert.
    return parts[1] != kStatusOk && parts.size() >= 4 ? QZ_SocketReply::withAlert(record, parts[3]) : record;
}
} // namespace

QZ_SocketDecoded QZ_SocketActivity::decodeSetTargetStep(const QString &payload)
{
    const QStringList parts = activityStatusFields(payload);
    if (parts.isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    return QZ_SocketDecoded::of(withFailure(QZ_SocketReply::record(parts[0], {{kStatus, parts[1]}}), parts));
}

QZ_SocketDecoded QZ_SocketActivity::decodeGetTargetStep(const QString &payload)
{
    const QStringList parts = activityStatusFields(payload);
    if (parts.isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, parts[1]}};
    if (parts[1] == kStatusOk) {
        // value(3) yields an empty text when the reply has fewer than four fields, where an index
        // would be out of range. Without stepsTarget in the JSON, para carries the status alone.
        const QVariantMap target = Support::decodeJson(parts.value(3)).toMap();
        if (target.contains(kStepsTarget))
            para.insert(QStringLiteral("targetSteps"), Support::integerValue(target.value(kStepsTarget)));
    }
    return QZ_SocketDecoded::of(withFailure(QZ_SocketReply::record(parts[0], para), parts));
}

QZ_SocketDecoded QZ_SocketActivity::decodeGetActivity(const QString &payload)
{
    const QStringList parts = activityStatusFields(payload);
    if (parts.isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, parts[1]}};
    QVariantMap stepTargets; // by day, for the days that come without a target
    if (parts[1] == kStatusOk && parts.size() >= 4) {
        QVariantList activitys;
        for (const QVariant &element : Support::decodeJson(parts[3]).toList()) {
            // Within this loop the name hides the day() helper above.
            const QVariantMap day = element.toMap();
            const QString date = day.value(QStringLiteral("activityDate")).toString();
            // The first target seen for a date wins; later entries of the same date do not replace
            // it.
            if (day.contains(kStepsTarget) && !stepTargets.contains(date))
                stepTargets.insert(date, day.value(kStepsTarget));
            QVariantMap dayRecord;
            // The date gets a midnight time, turning 8 digits into 14. An entry without a date
            // gets no date key at all.
            if (day.contains(QStringLiteral("activityDate")))
                dayRecord.insert(kActiveDate, date + QStringLiteral("000000"));
            // Steps always get a value, 0 when absent, while target, height and weight are left
            // out when absent. The applier relies on the missing target key to know which days to
            // fill.
            dayRecord.insert(QStringLiteral("steps"), day.contains(QStringLiteral("steps")) ? day.value(QStringLiteral("steps")) : QVariant(0));
            if (day.contains(kStepsTarget))
                dayRecord.insert(QStringLiteral("targetSteps"), day.value(kStepsTarget));
            for (const char *key : {"height", "weight"})
                if (day.contains(QLatin1String(key)))
                    dayRecord.insert(QLatin1String(key), day.value(QLatin1String(key)));
            activitys << dayRecord;
        }
        // Present even when the list is empty, but absent after a failed status or a short reply,
        // which is how the applier knows there are no days to go through.
        para.insert(QStringLiteral("activitys"), activitys);
    }
    // An echo of 8051 gives the record id 8051, so the today form can be told from a range query.
    // Any other echo, or none, gives 8050.
    const int id = parts.size() >= 3 && Support::integerValue(parts[2]) == kTodayActivityEcho ? kTodayActivityEcho : kGetActivityId;
    QVariantMap record = withFailure(QZ_SocketReply::record(parts[0], id, para), parts);
    // Kept beside para, not inside it, so that the applier finds it at the top level of the
    // record.
    if (!stepTargets.isEmpty())
        record.insert(kStepTargets, stepTargets);
    return QZ_SocketDecoded::of(record);
}

// ---- appliers and parsers --------------------------------------------------------------------

QVariantMap QZ_SocketActivity::applyGetActivity(const QVariantMap &decoded)
{
    QVariantMap record = decoded;
    // A day the watch sent without a target shows today's target, or 0.
    const QString today = QZ_Clock::now().toString(QStringLiteral("yyyyMMdd"));
    // If today's entry carried 8000, an earlier day without a target also becomes 8000. If today's
    // entry is missing or has no target, such days become 0.
    const QVariant todayTarget = record.value(kStepTargets).toMap().value(today, 0);
    QVariantMap para = record.value(kPara).toMap();
    if (para.contains(QStringLiteral("activitys"))) {
        QVariantList activitys = para.value(QStringLiteral("activitys")).toList();
        // The list, each day and para are copies taken out of the record, so every changed level
        // has to be put back, innermost first.
        for (QVariant &element : activitys) {
            QVariantMap day = element.toMap();
            if (!day.contains(QStringLiteral("targetSteps")))
                day.insert(QStringLiteral("targetSteps"), todayTarget);
            element = day;
        }
        para.insert(QStringLiteral("activitys"), activitys);
        record.insert(kPara, para);
    }
    return QZ_SocketReply::post(record);
}

QVariantMap QZ_SocketActivity::parseSetTargetStep(const QString &payload)
{
    // Uses the same decoder and applier as registerCommands does for this word. Change both places
    // together, or a direct call and a dispatched reply will differ; the same holds for the two
    // parsers below.
    return decodeThenApply(payload, &decodeSetTargetStep, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketActivity::parseGetTargetStep(const QString &payload)
{
    return decodeThenApply(payload, &decodeGetTargetStep, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketActivity::parseGetActivity(const QString &payload)
{
    return decodeThenApply(payload, &decodeGetActivity, &applyGetActivity);
}
