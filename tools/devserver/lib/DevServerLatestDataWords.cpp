/*
 * Answers three query words from the watch reports held by the server's world and builds the push
 * payloads that carry such reports. The constructor binds each word to a const handler, which
 * reads the frame, looks up the world and returns one payload, or an empty one for silence.
 * Nothing is cached here, so a report changed in the world shows in the next answer. Building a
 * push is kept apart from sending it, so the same bytes can serve as a reply to one connection or
 * go out through the server.
 */
#include "DevServerLatestDataWords.h"

#include "DevServer.h"
#include "DevServerWire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using DevServerWire::reply;

namespace {
// An array stays an array; other values go through toObject(), so a value that is neither array
// nor object comes out as "{}".
QByteArray latestDataJson(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// The imei a request names in its JSON field, "" when it names none.
QString requestedImei(const DevServerFrame &frame)
{
    // Text that does not parse gives an empty object here, so the result is "" and no separate
    // error path is needed.
    const QJsonValue imei = QJsonDocument::fromJson(frame.field(2, true).toUtf8()).object().value(QStringLiteral("imei"));
    // The imei may arrive as a JSON number. Going through qint64 prints its digits without an
    // exponent, and a 15-digit number is well below 2^53, so the double holds it exactly.
    return imei.isDouble() ? QString::number(qint64(imei.toDouble())) : imei.toString();
}
} // namespace

DevServerLatestDataWords::DevServerLatestDataWords(DevServer &server)
    : QObject(&server)
    , mServer(server)
{
    const QList<QPair<QString, QByteArray (DevServerLatestDataWords::*)(const DevServerFrame &) const>> words{
        {"Q_TLD", &DevServerLatestDataWords::latestData},
        {"Q_TLL", &DevServerLatestDataWords::latestLocations},
        {"SET_LOCATE_ACTION", &DevServerLatestDataWords::locate},
    };
    // The handler is captured by value under its own name because the table is local to the
    // constructor, while the lambdas run later, when frames arrive.
    for (const auto &[word, handler] : words)
        server.on(word, [this, handler = handler](const DevServerFrame &frame) {
            const QByteArray payload = (this->*handler)(frame);
            // An empty payload becomes an empty list, which means no reply at all; a list holding
            // one empty payload would be a different answer.
            return payload.isEmpty() ? QByteArrayList{} : QByteArrayList{payload};
        });
}

QByteArray DevServerLatestDataWords::latestData(const DevServerFrame &frame) const
{
    const DevServerWorld &world = mServer.world();
    const QString stamp = frame.field(1);
    QJsonArray reports;
    // Without a JSON field the question is about the whole world: bound watches that have no
    // report yet are left out, and if none has one the answer is still a success with "[]".
    if (frame.field(2, true).isEmpty()) {
        for (const QString &imei : world.boundImeis())
            if (!world.latestData(imei).isEmpty())
                reports.append(QJsonObject::fromVariantMap(world.latestData(imei)));
    } else {
        const QVariantMap report = world.latestData(requestedImei(frame));
        if (report.isEmpty())
            return reply("R_Q_TLD", "E003", stamp, QStringLiteral("手表不存在").toUtf8());
        reports.append(QJsonObject::fromVariantMap(report));
    }
    return reply("R_Q_TLD", "0", stamp, latestDataJson(reports));
}

QByteArray DevServerLatestDataWords::latestLocations(const DevServerFrame &frame) const
{
    const DevServerWorld &world = mServer.world();
    QJsonArray positions;
    for (const QString &imei : world.boundImeis()) {
        const QVariantMap report = world.latestData(imei);
        if (report.isEmpty())
            continue;
        // The position sits in the nested "lct" map. A key missing there turns into "" or 0 in the
        // answer, so the five keys are present in each entry.
        const QVariantMap fix = report.value(QStringLiteral("lct")).toMap();
        positions.append(QJsonObject{{"imei", imei},
                                     {"time", fix.value(QStringLiteral("i")).toString()},
                                     {"lon", fix.value(QStringLiteral("o")).toDouble()},
                                     {"lat", fix.value(QStringLiteral("u")).toDouble()},
                                     {"t", fix.value(QStringLiteral("t")).toInt()}});
    }
    return reply("R_Q_TLL", "0", frame.field(1), latestDataJson(positions));
}

QByteArray DevServerLatestDataWords::locate(const DevServerFrame &frame) const
{
    // The watch answers a locate request with a fresh report, pushed to whoever asked.
    return latestDataPush(requestedImei(frame));
}

QByteArray DevServerLatestDataWords::latestDataPush(const QString &imei) const
{
    // A watch without a report yields an empty payload, which locate() turns into silence and
    // pushLatestData() into no push.
    const QVariantMap report = mServer.world().latestData(imei);
    if (report.isEmpty())
        return {};
    const QJsonObject data{{"data", QJsonArray{QJsonObject::fromVariantMap(report)}}};
    return QByteArrayLiteral("TLD&") + latestDataJson(data);
}

QByteArray DevServerLatestDataWords::memberNoticePush(const QVariantMap &notice)
{
    return QByteArrayLiteral("P_TRACKER_NOTICE_TO_MEMBER&") + latestDataJson(QJsonObject::fromVariantMap(notice));
}

void DevServerLatestDataWords::pushLatestData(const QString &imei)
{
    const QByteArray payload = latestDataPush(imei);
    if (!payload.isEmpty())
        mServer.push(payload);
}

void DevServerLatestDataWords::pushMemberNotice(const QVariantMap &notice)
{
    mServer.push(memberNoticePush(notice));
}
