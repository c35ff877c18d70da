/*
 * Asks for one day of a watch's location points and matches the reply to the watch it was asked
 * for. Packing stores the imei under the request's stamp; the reply echoes that stamp, and
 * applyHistoryLoc uses it to look the imei up again. The stamp of the latest request is also kept,
 * so a screen can recognise its own reply.
 */
#include "QZ_SocketHistoryLoc.h"

#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketReply.h"
#include "QZ_SocketRequestImeis.h"
#include "QZ_WearerKey.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kTimeFormat = QStringLiteral("yyyyMMddHHmmss");
} // namespace

using namespace QZ_SocketKeys;

QZ_SocketRequestImeis &QZ_SocketHistoryLoc::pendingRequests()
{
    static QZ_SocketRequestImeis pending;
    return pending;
}

namespace {
QString &lastStamp()
{
    static QString stamp;
    return stamp;
}
} // namespace

QString QZ_SocketHistoryLoc::lastRequestStamp()
{
    return lastStamp();
}

void QZ_SocketHistoryLoc::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kHistoryId, &packageHistoryLoc);
    table.registerCommand(kHistoryWord, &decodeHistoryLoc, &applyHistoryLoc);
}

QString QZ_SocketHistoryLoc::endOfDay(const QString &fromTime)
{
    // The time of day is dropped and a calendar day added: both 20240310000000 and 20240310153000
    // give 20240311000000.
    const QDateTime from = QDateTime::fromString(fromTime, kTimeFormat);
    if (!from.isValid())
        return {};
    return QDateTime(from.date().addDays(1), QTime(0, 0)).toString(kTimeFormat);
}

QString QZ_SocketHistoryLoc::packageHistoryLoc(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    const QString from = para.value(QStringLiteral("date")).toString();
    const QString to = endOfDay(from);
    const QString imei = QZ_WearerKey::keyOf(para.value(kImei));
    // Cleared before the checks, so a request that cannot be packed does not leave the previous
    // stamp behind as if it were its own.
    lastStamp().clear();
    if (to.isEmpty() || imei.isEmpty())
        return {};
    const QString stamp = getCurrentDate();
    // The same stamp must go into the pending list, lastStamp and the text, because the echo is
    // compared with it. Calling getCurrentDate() again could give another value.
    pendingRequests().remember(stamp, imei);
    lastStamp() = stamp;
    const QVariantMap body{{QStringLiteral("fromTime"), from}, {QStringLiteral("toTime"), to}, {kImei, para.value(kImei)}};
    return QStringLiteral("Q_LOCATION&") + stamp + QLatin1Char('&') + QZ_SocketCommandSupport::encodeJson(body);
}

QZ_SocketDecoded QZ_SocketHistoryLoc::decodeHistoryLoc(const QString &payload)
{
    return QZ_SocketReply::withEcho(QZ_SocketReply::decodeStatusReply(payload, kHistoryId, 4, [](QVariantMap &para, const QStringList &fields) {
        // Read from the parsed document itself: a day has thousands of points, and a generic
        // record of each on the way would double the work.
        const QJsonArray list =
            QJsonDocument::fromJson(fields.value(3).toUtf8()).object().value(QStringLiteral("list")).toArray();
        // A missing or unreadable document gives an empty array, and so an empty locs list.
        QVariantList locs;
        locs.reserve(list.size());
        for (const QJsonValue &item : list) {
            const QJsonObject point = item.toObject();
            // The point's time has a two-digit year: 240310081500 becomes 20240310081500, the
            // format used for the request.
            locs.append(QVariantMap{
                {QStringLiteral("time"), QStringLiteral("20") + point.value(QStringLiteral("time")).toVariant().toString()},
                {kLoc, QVariantMap{{QStringLiteral("locType"), point.value(QStringLiteral("locateType")).toVariant()},
                                                    {QStringLiteral("lon"), point.value(QStringLiteral("lon")).toVariant()},
                                                    {QStringLiteral("lat"), point.value(QStringLiteral("lat")).toVariant()}}}});
        }
        para.insert(QStringLiteral("locs"), locs);
    }), payload);
}

void QZ_SocketHistoryLoc::applyHistoryLoc(const QVariantMap &record)
{
    QVariantMap reply = record;
    QVariantMap para = record.value(kPara).toMap();
    // Copied for refusals too, so the screen can match a failed reply with its request.
    if (record.contains(kEcho))
        para.insert(kEcho, record.value(kEcho));
    // The watch that was asked, by the echoed stamp: never whichever watch is selected now.
    if (kHistoryWord.succeeded(record))
        para.insert(kImei, record.contains(kEcho) ? pendingRequests().take(record.value(kEcho).toString()) : QString());
    // para is a copy, so the changes reach subscribers only once it is put back.
    reply.insert(kPara, para);
    QZ_SocketReply::post(reply);
}

void QZ_SocketHistoryLoc::parseHistoryLoc(const QString &payload)
{
    decodeThenApply(payload, &decodeHistoryLoc, &applyHistoryLoc);
}
