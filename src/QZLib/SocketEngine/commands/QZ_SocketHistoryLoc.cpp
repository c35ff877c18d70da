#include "QZ_SocketHistoryLoc.h"

#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketRequestImeis.h"
#include "QZ_WearerKey.h"

#include <QDateTime>

namespace {
const QString kTimeFormat = QStringLiteral("yyyyMMddHHmmss");
} // namespace

QZ_SocketRequestImeis &QZ_SocketHistoryLoc::pendingRequests()
{
    static QZ_SocketRequestImeis pending;
    return pending;
}

void QZ_SocketHistoryLoc::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kHistoryId, &packageHistoryLoc);
    table.registerParser(QStringLiteral("R_Q_LOCATION"), &parseHistoryLoc);
}

QString QZ_SocketHistoryLoc::endOfDay(const QString &fromTime)
{
    const QDateTime from = QDateTime::fromString(fromTime, kTimeFormat);
    if (!from.isValid())
        return {};
    return QDateTime(from.date().addDays(1), QTime(0, 0)).toString(kTimeFormat);
}

QString QZ_SocketHistoryLoc::packageHistoryLoc(const QVariantMap &record)
{
    const QVariantMap para = record.value(QStringLiteral("para")).toMap();
    const QString from = para.value(QStringLiteral("date")).toString();
    const QString to = endOfDay(from);
    const QString imei = QZ_WearerKey::keyOf(para.value(QStringLiteral("imei")));
    if (to.isEmpty() || imei.isEmpty())
        return {};
    const QString stamp = getCurrentDate();
    pendingRequests().remember(stamp, imei);
    const QVariantMap body{{QStringLiteral("fromTime"), from}, {QStringLiteral("toTime"), to}, {QStringLiteral("imei"), para.value(QStringLiteral("imei"))}};
    return QStringLiteral("Q_LOCATION&") + stamp + QLatin1Char('&') + QZ_SocketCommandSupport::encodeJson(body);
}

void QZ_SocketHistoryLoc::parseHistoryLoc(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return;
    QVariantMap para{{QStringLiteral("status"), fields.at(1)}};
    if (fields.at(1) == QLatin1String("0")) {
        // The watch that was asked, by the echoed stamp: never whichever watch is selected now.
        para.insert(QStringLiteral("imei"), fields.size() >= 3 ? pendingRequests().take(fields.at(2)) : QString());
        QVariantList locs;
        if (fields.size() >= 4) {
            const QVariantMap track = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
            for (const QVariant &item : track.value(QStringLiteral("list")).toList()) {
                const QVariantMap point = item.toMap();
                locs.append(QVariantMap{
                    {QStringLiteral("time"), QStringLiteral("20") + point.value(QStringLiteral("time")).toString()},
                    {QStringLiteral("loc"), QVariantMap{{QStringLiteral("locType"), point.value(QStringLiteral("locateType"))},
                                                        {QStringLiteral("lon"), point.value(QStringLiteral("lon"))},
                                                        {QStringLiteral("lat"), point.value(QStringLiteral("lat"))}}}});
            }
        }
        para.insert(QStringLiteral("locs"), locs);
    } else if (fields.size() >= 4) {
        QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
    }
    postSocketResult(QStringLiteral("R_Q_LOCATION"), kHistoryId, para);
}
