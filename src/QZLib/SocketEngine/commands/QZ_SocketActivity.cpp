#include "QZ_SocketActivity.h"

#include "QZ_Clock.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"

#include <QDebug>

using namespace QZ_SocketKeys;

using Support = QZ_SocketCommandSupport;

namespace {
const QString kStepsTarget = QStringLiteral("stepsTarget");

QString day(const QString &date)
{
    return date.left(8); // "yyyyMMdd" of a longer date text
}

QVariantMap dateRange(const QVariant &wearId, const QString &from, const QString &to)
{
    return {{QStringLiteral("wearerId"), wearId}, {QStringLiteral("dateFrom"), day(from)}, {QStringLiteral("dateTo"), day(to)}};
}
} // namespace

void QZ_SocketActivity::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerParser(QStringLiteral("R_S_ACT_CFG"), &parseSetTargetStep);
    table.registerParser(QStringLiteral("R_G_ACT_CFG"), &parseGetTargetStep);
    table.registerParser(QStringLiteral("R_G_DAILY_ACTIVITY"), &parseGetActivity);
    table.registerPacker(kSetTargetStepId, &packageSetTargetStep);
    table.registerPacker(kGetTargetStepId, &packageGetTargetStep);
    table.registerPacker(kGetActivityId, &packageGetActivity);
}

// ---- packers ---------------------------------------------------------------------------------

QString QZ_SocketActivity::packageSetTargetStep(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    const QVariantMap json{{QStringLiteral("wearerId"), para.value(QStringLiteral("wearID"))},
                           {kStepsTarget, para.value(QStringLiteral("targetSteps"))}};
    return QStringLiteral("S_ACT_CFG&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json));
}

QString QZ_SocketActivity::packageGetTargetStep(const QVariantMap &record)
{
    const QVariantMap json{{QStringLiteral("imei"), record.value(kPara).toMap().value(QStringLiteral("imei"))}};
    return QStringLiteral("G_ACT_CFG&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json));
}

QString QZ_SocketActivity::packageGetActivity(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    const QVariantMap json = dateRange(para.value(QStringLiteral("wearID")), para.value(QStringLiteral("dateFrom")).toString(),
                                       para.value(QStringLiteral("dateTo")).toString());
    return QStringLiteral("G_DAILY_ACTIVITY&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json));
}

bool QZ_SocketActivity::socketPackageGetTodayActivityWithToday(const QVariant &wearId, const QString &today)
{
    if (!wearId.isValid() || wearId.toString().isEmpty()) {
        qWarning() << "today's steps not asked: no wearer";
        return false;
    }
    return QZ_SocketPackageSender::send(
        QStringLiteral("G_DAILY_ACTIVITY&%1&%2").arg(kTodayActivityEcho).arg(Support::encodeJson(dateRange(wearId, today, today))));
}

// ---- parsers ---------------------------------------------------------------------------------

QVariantMap QZ_SocketActivity::parseSetTargetStep(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    if (parts.size() < 2 || parts[1].isEmpty())
        return {};
    if (parts[1] != QLatin1String("0") && parts.size() >= 4)
        Support::showFailureAlert(parts[3]);
    return QZ_SocketObject::postSocketResult(parts[0], QVariantMap{{kStatus, parts[1]}});
}

QVariantMap QZ_SocketActivity::parseGetTargetStep(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    if (parts.size() < 2 || parts[1].isEmpty())
        return {};
    QVariantMap para{{kStatus, parts[1]}};
    if (parts[1] == QLatin1String("0")) {
        const QVariantMap target = Support::decodeJson(parts.value(3)).toMap();
        if (target.contains(kStepsTarget))
            para.insert(QStringLiteral("targetSteps"), Support::integerValue(target.value(kStepsTarget)));
    } else if (parts.size() >= 4) {
        Support::showFailureAlert(parts[3]);
    }
    return QZ_SocketObject::postSocketResult(parts[0], para);
}

QVariantMap QZ_SocketActivity::parseGetActivity(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    if (parts.size() < 2 || parts[1].isEmpty())
        return {};
    QVariantMap para{{kStatus, parts[1]}};
    if (parts[1] == QLatin1String("0") && parts.size() >= 4) {
        const QVariantList records = Support::decodeJson(parts[3]).toList();
        const QString today = QZ_Clock::now().toString(QStringLiteral("yyyyMMdd"));
        QVariant todayTarget;
        for (const QVariant &element : records) {
            const QVariantMap record = element.toMap();
            if (record.value(QStringLiteral("activityDate")).toString() == today && record.contains(kStepsTarget)) {
                todayTarget = record.value(kStepsTarget);
                break;
            }
        }
        QVariantList activitys;
        for (const QVariant &element : records) {
            const QVariantMap record = element.toMap();
            QVariantMap dayRecord;
            if (record.contains(QStringLiteral("activityDate")))
                dayRecord.insert(QStringLiteral("activeDate"), record.value(QStringLiteral("activityDate")).toString() + QStringLiteral("000000"));
            dayRecord.insert(QStringLiteral("steps"), record.contains(QStringLiteral("steps")) ? record.value(QStringLiteral("steps")) : QVariant(0));
            dayRecord.insert(QStringLiteral("targetSteps"), record.contains(kStepsTarget) ? record.value(kStepsTarget)
                                                      : todayTarget.isValid()       ? todayTarget
                                                                                    : QVariant(0));
            for (const char *key : {"height", "weight"})
                if (record.contains(QLatin1String(key)))
                    dayRecord.insert(QLatin1String(key), record.value(QLatin1String(key)));
            activitys << dayRecord;
        }
        para.insert(QStringLiteral("activitys"), activitys);
    } else if (parts[1] != QLatin1String("0") && parts.size() >= 4) {
        Support::showFailureAlert(parts[3]);
    }
    const int id = parts.size() >= 3 && Support::integerValue(parts[2]) == kTodayActivityEcho ? kTodayActivityEcho : kGetActivityId;
    return QZ_SocketObject::postSocketResult(parts[0], id, para);
}
