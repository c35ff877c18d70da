#include "QZ_SocketSilentTime.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"

#include <QDebug>

using namespace QZ_SocketKeys;

using Support = QZ_SocketCommandSupport;

namespace {
const QString kMrs = QStringLiteral("mrs");
} // namespace

void QZ_SocketSilentTime::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerParser(QStringLiteral("R_Q_MUTE_RANGE"), &parseQuerySilentTime);
    table.registerParser(QStringLiteral("P_MUTE_RANGE"), &parseQuerySilentTime);
    table.registerParser(QStringLiteral("R_S_MUTE_RANGE"), &parseSetSilentTime);
    table.registerParser(QStringLiteral("R_S_FORBID_RANGE"), &parseNewSetSilentRange);
    table.registerParser(QStringLiteral("R_Q_FORBID_RANGE"), &parseNewQuerySilentRange);
    table.registerParser(QStringLiteral("P_FORBID_RANGE"), &parseNewPushSilentRange);
    table.registerParser(QStringLiteral("R_Q_ALARM_RING"), &parseQueryWatchAlarm);
    table.registerParser(QStringLiteral("R_S_ALARM_RING"), &parseSetWatchAlarm);
    table.registerParser(QStringLiteral("P_ALARM_RING"), &parsePushWatchAlarm);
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
        QVariantMap period{{QStringLiteral("no"), QString::number(Support::integerValue(screen.value(QStringLiteral("index"))) + 1)},
                           {QStringLiteral("enable"), screen.value(QStringLiteral("enabled"))}};
        const QString begin = screen.value(QStringLiteral("muteBg")).toString();
        const QString end = screen.value(QStringLiteral("muteEd")).toString();
        if (begin.size() >= 4 && end.size() >= 4)
            period.insert(QStringLiteral("range"), begin + end);
        periods << period;
    }
    const QVariantMap json{{kImei, imei}, {kMrs, periods}};
    return QStringLiteral("S_MUTE_RANGE&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json));
}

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
    if (!ranges.isEmpty())
        text += QLatin1Char('&') + Support::encodeJson(ranges);
    return QZ_SocketPackageSender::send(text);
}

bool QZ_SocketSilentTime::packageQueryWatchAlarm(const QString &imei)
{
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

// ---- parsers ---------------------------------------------------------------------------------

QVariantMap QZ_SocketSilentTime::cacheFirstPeriodList(const QString &json)
{
    const QVariantMap first = Support::decodeJson(json).toList().value(0).toMap();
    if (!first.contains(kMrs))
        return {};
    const QString imei = first.value(kImei).toString();
    const QVariant periods = first.value(kMrs);
    if (!imei.isEmpty() && periods.typeId() == QMetaType::QVariantList)
        QZ_GlobalData::shareQZData()->saveOneDeviceSilentTimeWithSilentArr(imei, periods.toList());
    return first;
}

QVariantMap QZ_SocketSilentTime::parseReply(const QString &payload, Body body)
{
    // R_WORD&<status>&<echo>&<message or JSON>[&<success message>]
    const QStringList parts = QZ_SocketObject::splitPayload(payload, body == Body::SuccessMsg ? 5 : 4);
    if (parts.size() < 2 || parts[1].isEmpty())
        return {};
    QVariantMap para{{kStatus, parts[1]}};
    if (parts[1] == QLatin1String("0")) {
        if (body == Body::SuccessMsg && parts.size() >= 5 && !parts[4].isEmpty())
            para.insert(QStringLiteral("successMsg"), parts[4]);
        if (body == Body::AlarmList && parts.size() >= 4) {
            const QVariant alarms = Support::decodeJson(parts[3]);
            if (alarms.isValid())
                para.insert(QStringLiteral("content"), alarms);
        }
        if (body == Body::RangeList && parts.size() >= 4) {
            const QVariantMap first = cacheFirstPeriodList(parts[3]);
            if (!first.isEmpty())
                para.insert(QStringLiteral("content"), first);
        }
    } else if (parts.size() >= 4) {
        Support::showFailureAlert(parts[3]);
    }
    return QZ_SocketObject::postSocketResult(parts[0], para);
}

QVariantMap QZ_SocketSilentTime::parseSetSilentTime(const QString &payload)
{
    return parseReply(payload, Body::SuccessMsg);
}

QVariantMap QZ_SocketSilentTime::parseNewSetSilentRange(const QString &payload)
{
    return parseReply(payload, Body::SuccessMsg);
}

QVariantMap QZ_SocketSilentTime::parseSetWatchAlarm(const QString &payload)
{
    return parseReply(payload, Body::None);
}

QVariantMap QZ_SocketSilentTime::parseQueryWatchAlarm(const QString &payload)
{
    return parseReply(payload, Body::AlarmList);
}

QVariantMap QZ_SocketSilentTime::parseNewQuerySilentRange(const QString &payload)
{
    return parseReply(payload, Body::RangeList);
}

QVariantMap QZ_SocketSilentTime::parseQuerySilentTime(const QString &payload)
{
    QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    if (parts.value(0) == QLatin1String("P_MUTE_RANGE")) {
        // The push is read as a successful query reply, so screens handle both in one branch.
        const QStringList push = QZ_SocketObject::splitPayload(payload, 2);
        parts = {QStringLiteral("R_Q_MUTE_RANGE"), QStringLiteral("0"), QZ_SocketObject::getCurrentDate()};
        if (push.size() >= 2)
            parts << push[1];
    }
    if (parts.size() < 2 || parts[1].isEmpty()) {
        // This parser answers every frame, so a waiting screen always hears back.
        QZ_SocketObject::postSocketReadNotification({});
        return {};
    }
    QVariantMap para{{kStatus, parts[1]}};
    if (parts[1] == QLatin1String("0")) {
        if (parts.size() >= 4) {
            const QVariantMap first = cacheFirstPeriodList(parts[3]);
            if (!first.isEmpty()) {
                QVariantList screenPeriods;
                for (const QVariant &element : first.value(kMrs).toList()) {
                    const QVariantMap period = element.toMap();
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
                    screenPeriods << screen;
                }
                para.insert(kMrs, screenPeriods);
                if (first.contains(kImei))
                    para.insert(kImei, first.value(kImei));
            }
        }
    } else if (parts.size() >= 4) {
        Support::showFailureAlert(parts[3]);
    }
    return QZ_SocketObject::postSocketResult(parts[0], para);
}

QVariantMap QZ_SocketSilentTime::parseNewPushSilentRange(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 2);
    if (parts.size() < 2)
        return {};
    QVariantMap para{{kStatus, QStringLiteral("0")}};
    const QVariantMap first = cacheFirstPeriodList(parts[1]);
    if (!first.isEmpty())
        para.insert(QStringLiteral("content"), first);
    return QZ_SocketObject::postSocketResult(parts[0], para);
}

QVariantMap QZ_SocketSilentTime::parsePushWatchAlarm(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 2);
    if (parts.size() < 2)
        return {};
    QVariantMap para{{kStatus, QStringLiteral("0")}};
    const QVariant alarms = Support::decodeJson(parts[1]);
    if (alarms.isValid())
        para.insert(QStringLiteral("content"), alarms);
    return QZ_SocketObject::postSocketResult(parts[0], para);
}
