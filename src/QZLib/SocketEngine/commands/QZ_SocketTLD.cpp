/*
 * Builds the requests for watch reports, positions and locating, and turns the answers and pushes
 * into cached reports, stored notices and posts. The work has two steps: a decoder reads the
 * payload text into a QZ_SocketDecoded, then an applier writes the shared state and posts; the
 * parse methods run both in a row. A latest-data payload is decoded into two forms at once, a flat
 * record for the post and a typed report list for the cache and the listeners. registerCommands
 * ties the words to these pairs and also attaches the report listeners.
 */
#include "QZ_SocketTLD.h"

#include "QZ_ArrivalMarkListener.h"
#include "QZ_CollisionListener.h"
#include "QZ_FMDBEngine.h"
#include "QZ_FenceJudgementListener.h"
#include "QZ_GlobalData.h"
#include "QZ_JsonNumber.h"
#include "QZ_LatestDataRecord.h"
#include "QZ_LatestReportListeners.h"
#include "QZ_LowBatteryListener.h"
#include "QZ_ReportSettingsListener.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_StatusSettingsListener.h"
#include "QZ_WatchLocation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace QZ_SocketKeys;

namespace {

QJsonDocument parseJson(const QString &text)
{
    // Unreadable text gives a null document, whose object() and array() are both empty, so callers
    // see no records rather than an error.
    return QJsonDocument::fromJson(text.toUtf8());
}

QString compactJson(const QVariantMap &record)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(record)).toJson(QJsonDocument::Compact));
}

// The wire records of a reply (a JSON array) or of a push (the "data" array of a JSON object).
QVariantList wireRecords(const QString &word, const QString &json)
{
    const QJsonDocument document = parseJson(json);
    // The word decides the shape, not the JSON itself: a bare array under the push word, or an
    // object under the reply word, yields an empty list.
    if (word == QZ_SocketTLD::kLatestDataPushWord)
        return document.object().value(QStringLiteral("data")).toArray().toVariantList();
    return document.array().toVariantList();
}

// What the cache and the listeners read of a wire report.
QZ_LatestReport reportOf(const QVariantMap &wire, bool push)
{
    // Location, power and WiFi are read from the stored form, but st, hit and the settings from
    // the wire, so these reach the listeners whether or not storedRecord keeps them.
    QZ_LatestReport report;
    report.imei = QZ_LatestDataRecord::imeiOf(wire);
    report.stored = QZ_LatestDataRecord::storedRecord(wire);
    if (QZ_WatchLocation::isValidLocation(report.stored.value(kLoc)))
        report.location = QZ_WatchLocation::of(report.stored);
    // The presence test matters because toInt() turns a missing value into 0, which would look
    // like an empty battery.
    if (report.stored.contains(QStringLiteral("power")))
        report.power = report.stored.value(QStringLiteral("power")).toInt();
    report.status = wire.value(QStringLiteral("st")).toString();
    report.hit = wire.value(QStringLiteral("hit")).toString();
    report.settings = QZ_LatestDataRecord::recordSettings(wire);
    report.push = push;
    report.hasWifi = !report.stored.value(QStringLiteral("wifis")).toList().isEmpty();
    return report;
}
} // namespace

void QZ_SocketTLD::registerCommands(QZ_SocketCommandTable &table)
{
    // The position query needs nothing from the record. No packer is registered here for
    // kLatestDataId: packageQTLDData and packageQTLDForImei are called directly.
    table.registerPacker(kLatestLocationsId, [](const QVariantMap &) { return packageGetALlNewestLoc(); });
    table.registerPacker(kLocateActionId, [](const QVariantMap &record) { return packageSetLocationAction(record); });
    table.registerCommand(kLatestDataWord, &decodeTLDPackage, &applyTLDPackage);
    table.registerCommand(kLatestDataPushWord, &decodeTLDPackage, &applyTLDPackage);
    table.registerCommand(kLatestLocationsWord, &decodeTLLPackage, &QZ_SocketReply::post);
    // A single notice takes the batch path as a list of one; value(0) is an invalid QVariant when
    // the notice was empty or a repeat.
    table.registerCommand(kNoticePushWord, &decodePushMsgData, [](const QVariantMap &record) {
        return QVariant(applyPushMsgData({record}).value(0));
    });
    table.registerBatchApplier(kNoticePushWord, [](const QList<QVariantMap> &records) { applyPushMsgData(records); });
    registerListeners(QZ_LatestReportListeners::shared());
}

void QZ_SocketTLD::registerListeners(QZ_LatestReportListeners &listeners)
{
    // Function statics, because the registry is handed bare addresses that must outlive this call.
    // Calling again, even with another registry, passes the same six objects.
    static QZ_LowBatteryListener lowBattery;
    static QZ_StatusSettingsListener statusSettings;
    static QZ_CollisionListener collision;
    static QZ_ReportSettingsListener reportSettings;
    static QZ_FenceJudgementListener fences;
    static QZ_ArrivalMarkListener arrivals;
    listeners.add(QZ_LatestReportStage::LowBattery, &lowBattery);
    listeners.add(QZ_LatestReportStage::StatusSettings, &statusSettings);
    listeners.add(QZ_LatestReportStage::Collision, &collision);
    listeners.add(QZ_LatestReportStage::ReportSettings, &reportSettings);
    listeners.add(QZ_LatestReportStage::FenceJudgement, &fences);
    listeners.add(QZ_LatestReportStage::ArrivalMarks, &arrivals);
}

QString QZ_SocketTLD::packageQTLDData()
{
    return QStringLiteral("Q_TLD&%1").arg(getCurrentDate());
}

QString QZ_SocketTLD::packageQTLDForImei(const QString &imei)
{
    if (imei.isEmpty())
        return {};
    const QString text = QStringLiteral("Q_TLD&%1&%2").arg(getCurrentDate(), compactJson({{kImei, imei}}));
    // Already sent here, so a caller that passes the returned text to a sender would send the
    // request twice.
    QZ_SocketPackageSender::send(text);
    return text;
}

QZ_SocketDecoded QZ_SocketTLD::decodeTLDPackage(const QString &payload)
{
    // The word is split off first because the number of fields to expect depends on it.
    const QString word = splitPayload(payload, 2).value(0);
    if (word != kLatestDataPushWord && word != kLatestDataWord)
        return QZ_SocketDecoded::failure(QStringLiteral("not a latest-data word"));
    // A push is word&JSON, a reply word&status&echo&JSON. Having no status field, the push is
    // treated as a success below.
    const bool push = word == kLatestDataPushWord;
    // The records are the rest of the payload: an "&" inside their JSON (an address) stays.
    const QStringList parts = splitPayload(payload, push ? 2 : 4);
    if (parts.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    const QString status = push ? kStatusOk : parts.at(1);
    if (status.isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));

    QVariantMap para{{kStatus, status}};
    // A refusal is still a successful decode: its record carries the status and message to
    // subscribers, with no report list beside it.
    if (status != kStatusOk) {
        return QZ_SocketDecoded::of(QZ_SocketReply::withFailureMessage(QZ_SocketReply::record(word, kLatestDataId, para), parts));
    }
    // value(3) is empty when a successful reply stops before its JSON; that gives an empty report
    // list, not a failure.
    const QString json = push ? parts.at(1) : parts.value(3);
    QList<QZ_LatestReport> reports;
    for (const QVariant &item : json.isEmpty() ? QVariantList() : wireRecords(word, json)) {
        const QVariantMap wire = item.toMap();
        // A report that names no watch cannot be kept for one.
        if (QZ_LatestDataRecord::imeiOf(wire).isEmpty())
            continue;
        // The list keeps the watches apart, but para is flat: with reports for watches A and B, a
        // field present in both ends up with B's value. Code that needs the data per watch must
        // read the reports.
        reports.append(reportOf(wire, push));
        para.insert(reports.last().stored);
    }
    return QZ_SocketDecoded::of(QZ_SocketReply::record(word, kLatestDataId, para), QVariant::fromValue(reports));
}

int QZ_SocketTLD::applyTLDPackage(const QZ_SocketDecoded &decoded)
{
    const QVariantMap &record = decoded.record;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    int withWifi = 0;
    // Without a reading, as after a refusal, this is an empty list: the loop does nothing, but the
    // record is still posted and the result is 0.
    QList<QZ_LatestReport> reports = decoded.reading.value<QList<QZ_LatestReport>>();
    // Taken by reference so that previousPower also reaches the list posted at the end. One report
    // is stored before the next is looked at, so if a payload holds two for the same watch, the
    // second is compared with the first.
    for (QZ_LatestReport &report : reports) {
        // Read before the record is stored: the low-battery alarm compares with the previous report.
        report.previousPower = data->getDeviceLatestPower(report.imei);
        data->saveLatestReport(report);
        QZ_LatestReportListeners::shared().deliverStored(report);
        if (report.hasWifi)
            withWifi = 1;
    }
    QZ_SocketReply::postWithReports(record, reports);
    return withWifi;
}

int QZ_SocketTLD::parseTLDPackage(const QString &payload)
{
    return decodeThenApply(payload, &decodeTLDPackage, &applyTLDPackage);
}

QString QZ_SocketTLD::packageGetALlNewestLoc()
{
    return QStringLiteral("Q_TLL&%1").arg(getCurrentDate());
}

QZ_SocketDecoded QZ_SocketTLD::decodeTLLPackage(const QString &payload)
{
    // The callback receives the split fields and adds "locs" to para. The list is inserted even
    // when empty, so a reader can tell a reply with no positions from one where the key was not
    // set.
    return QZ_SocketReply::decodeStatusReply(payload, kLatestLocationsId, 4, [](QVariantMap &para, const QStringList &parts) {
        QVariantList locs;
        const QVariantList entries = parts.size() >= 4 ? parseJson(parts.at(3)).array().toVariantList() : QVariantList();
        for (const QVariant &item : entries) {
            // Array items that are not JSON objects are passed over; the remaining ones keep their
            // order.
            if (item.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap wire = item.toMap();
            QVariantMap entry;
            for (const QString &key : {kImei, QStringLiteral("time")})
                if (wire.contains(key))
                    entry.insert(key, wire.value(key));
            // Both coordinates must be present, or the entry goes out without a loc. The type
            // becomes text: a "t" of 2 gives locType "2", and a missing or non-numeric one gives
            // "0".
            if (wire.contains(QStringLiteral("lon")) && wire.contains(QStringLiteral("lat"))) {
                const int locType = QZ_JsonNumber::toInt(wire.value(QStringLiteral("t"))).value_or(0);
                entry.insert(kLoc, QVariantMap{{QStringLiteral("lon"), wire.value(QStringLiteral("lon"))},
                                                                {QStringLiteral("lat"), wire.value(QStringLiteral("lat"))},
                                                                {QStringLiteral("locType"), QString::number(locType)}});
            }
            locs.append(entry);
        }
        para.insert(QStringLiteral("locs"), locs);
    });
}

void QZ_SocketTLD::parseTLLPackage(const QString &payload)
{
    decodeThenApply(payload, &decodeTLLPackage, &QZ_SocketReply::post);
}

QString QZ_SocketTLD::packageSetLocationAction(const QVariantMap &record)
{
    QVariantMap para = record.value(kPara).toMap();
    // insert() replaces a mapType already given by the caller, so the request goes out with "4" in
    // any case.
    para.insert(QStringLiteral("mapType"), QStringLiteral("4"));
    return QStringLiteral("SET_LOCATE_ACTION&%1&%2").arg(getCurrentDate(), compactJson(para));
}

QZ_SocketDecoded QZ_SocketTLD::decodePushMsgData(const QString &payload)
{
    const QStringList parts = splitPayload(payload, 2);
    if (parts.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no notice"));
    // JSON that cannot be read ends as an empty para, which applyPushMsgData skips; only a payload
    // without a second field counts as a failure.
    return QZ_SocketDecoded::of(QZ_SocketReply::record(kNoticePushWord, parseJson(parts.at(1)).object().toVariantMap()));
}

QVariantList QZ_SocketTLD::applyPushMsgData(const QList<QVariantMap> &records)
{
    QVariantList notices;
    for (const QVariantMap &record : records) {
        const QVariantMap notice = record.value(kPara).toMap();
        // Empty notices are dropped before storage, and when none remain the database is not
        // touched.
        if (!notice.isEmpty())
            notices.append(notice);
    }
    if (notices.isEmpty())
        return {};
    // Stored first, posted after the commit, so a reader woken by the post finds them; a repeat
    // of a stored notice is neither stored nor posted again.
    const QVariantList fresh = QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr(notices);
    // The result follows the fresh notices, not the input: three records with one empty and one
    // repeat give a single posted userInfo, so positions must not be matched.
    QVariantList posted;
    for (const QVariant &notice : fresh)
        posted.append(QZ_SocketReply::post(QZ_SocketReply::record(kNoticePushWord, notice.toMap())));
    return posted;
}

QVariantMap QZ_SocketTLD::parsePushMsgData(const QString &payload)
{
    return parsePushMsgDataBatch({payload}).value(0).toMap();
}

QVariantList QZ_SocketTLD::parsePushMsgDataBatch(const QStringList &payloads)
{
    QList<QVariantMap> records;
    for (const QString &payload : payloads) {
        // A payload that fails to decode is logged and left out without stopping the others, which
        // are then applied in a single call.
        const QZ_SocketDecoded decoded = decodePushMsgData(payload);
        if (decoded.ok())
            records.append(decoded.record);
        else
            QZ_SocketDecoded::logDropped(payload, decoded.error);
    }
    return applyPushMsgData(records);
}
