#include "QZ_SocketTLD.h"

#include "QZ_AlertEnigne.h"
#include "QZ_CustomerHooks.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_JsonNumber.h"
#include "QZ_LatestDataRecord.h"
#include "QZ_Localizable.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Notifier.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_WearerKey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace QZ_SocketKeys;

namespace {
const QString kReplyWord = QStringLiteral("R_Q_TLD");
const QString kPushWord = QStringLiteral("TLD");
const QString kLocationsReplyWord = QStringLiteral("R_Q_TLL");
const QString kNoticeWord = QStringLiteral("P_TRACKER_NOTICE_TO_MEMBER");
const QString kReports = QStringLiteral("reports");
const QString kStored = QStringLiteral("stored");
const QString kSettings = QStringLiteral("settings");
constexpr int kLowBatteryWatch = 20;
constexpr int kLowBatteryAlarm = 10;

QJsonDocument parseJson(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8());
}

QString compactJson(const QVariantMap &record)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(record)).toJson(QJsonDocument::Compact));
}

// A cached switch as the setting screens and this parser store it: a boolean, a number, or a text
// read like a switch character or a number.
bool switchValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (QZ_WearerKey::isText(value)) {
        const QString text = value.toString().trimmed();
        return (!text.isEmpty() && QZ_LatestDataRecord::switchOn(text.at(0))) || QZ_WearerKey::int64Of(text) != 0;
    }
    return QZ_WearerKey::isNumber(value) && value.toDouble() != 0.0;
}

QString quotedWearName(const QVariantMap &device)
{
    return QLatin1Char('"') + device.value(QStringLiteral("wearName")).toString() + QLatin1Char('"');
}

bool inBackground()
{
    return QZ_AlertEnigne::shareQZAlert()->ApplicationState();
}

// The wire records of a reply (a JSON array) or of a push (the "data" array of a JSON object).
QVariantList wireRecords(const QString &word, const QString &json)
{
    const QJsonDocument document = parseJson(json);
    if (word == kPushWord)
        return document.object().value(QStringLiteral("data")).toArray().toVariantList();
    return document.array().toVariantList();
}

// What a wire report leaves to the applier: the stored record and what the alarms and the
// settings cache read.
QVariantMap reportOf(const QVariantMap &wire)
{
    QVariantList settings;
    for (const QVariantList &group : QZ_LatestDataRecord::recordSettings(wire))
        settings.append(QVariant(group));
    return {{kImei, QZ_LatestDataRecord::imeiOf(wire)},
            {kStored, QZ_LatestDataRecord::storedRecord(wire)},
            {QStringLiteral("st"), wire.value(QStringLiteral("st")).toString()},
            {QStringLiteral("hit"), wire.value(QStringLiteral("hit")).toString()},
            {kSettings, settings}};
}

// One report: cached, alarmed on, and its settings stored.
void handleReport(const QVariantMap &report, const QString &word)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString imei = report.value(kImei).toString();
    const QVariantMap stored = report.value(kStored).toMap();
    // Before the record is saved: the alarm compares with the previous report's battery.
    if (stored.contains(QStringLiteral("power")))
        QZ_SocketTLD::judgeWatchTLDPower(stored.value(QStringLiteral("power")).toInt(), imei);
    data->saveOneDeviceLatestDataWithImei(stored, imei);

    QZ_SocketTLD::handleQTLSetData(report.value(QStringLiteral("st")).toString(), imei, word);
    const QString hit = report.value(QStringLiteral("hit")).toString();
    if (!hit.isEmpty())
        QZ_SocketTLD::handleQTLHitData(hit, imei, word);
    for (const QVariant &group : report.value(kSettings).toList())
        data->saveOneDeviceSetWithSetArr(imei, group.toList());
}
} // namespace

void QZ_SocketTLD::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kLatestLocationsId, [](const QVariantMap &) { return packageGetALlNewestLoc(); });
    table.registerPacker(kLocateActionId, [](const QVariantMap &record) { return packageSetLocationAction(record); });
    table.registerCommand(kReplyWord, &decodeTLDPackage, &applyTLDPackage);
    table.registerCommand(kPushWord, &decodeTLDPackage, &applyTLDPackage);
    table.registerCommand(kLocationsReplyWord, &decodeTLLPackage, &QZ_SocketReply::post);
    table.registerCommand(kNoticeWord, &decodePushMsgData, [](const QVariantMap &record) {
        return QVariant(applyPushMsgData({record}).value(0));
    });
    table.registerBatchApplier(kNoticeWord, [](const QList<QVariantMap> &records) { applyPushMsgData(records); });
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
    QZ_SocketPackageSender::send(text);
    return text;
}

QZ_SocketDecoded QZ_SocketTLD::decodeTLDPackage(const QString &payload)
{
    const QString word = splitPayload(payload, 2).value(0);
    if (word != kPushWord && word != kReplyWord)
        return QZ_SocketDecoded::failure(QStringLiteral("not a latest-data word"));
    const bool push = word == kPushWord;
    // The records are the rest of the payload: an "&" inside their JSON (an address) stays.
    const QStringList parts = splitPayload(payload, push ? 2 : 4);
    if (parts.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    const QString status = push ? QStringLiteral("0") : parts.at(1);
    if (status.isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));

    QVariantMap para{{kStatus, status}};
    if (status != QLatin1String("0")) {
        return QZ_SocketDecoded::of(QZ_SocketReply::withFailureMessage(QZ_SocketReply::record(word, kLatestDataId, para), parts));
    }
    const QString json = push ? parts.at(1) : parts.value(3);
    QVariantList reports;
    for (const QVariant &item : json.isEmpty() ? QVariantList() : wireRecords(word, json)) {
        const QVariantMap wire = item.toMap();
        // A report that names no watch cannot be kept for one.
        if (QZ_LatestDataRecord::imeiOf(wire).isEmpty())
            continue;
        const QVariantMap report = reportOf(wire);
        para.insert(report.value(kStored).toMap());
        reports.append(report);
    }
    QVariantMap record = QZ_SocketReply::record(word, kLatestDataId, para);
    record.insert(kReports, reports);
    return QZ_SocketDecoded::of(record);
}

int QZ_SocketTLD::applyTLDPackage(const QVariantMap &record)
{
    const QString word = record.value(kCmd).toString();
    int withWifi = 0;
    for (const QVariant &item : record.value(kReports).toList()) {
        const QVariantMap report = item.toMap();
        handleReport(report, word);
        const QVariantMap stored = report.value(kStored).toMap();
        if (!stored.value(QStringLiteral("wifis")).toList().isEmpty())
            withWifi = 1;
        if (word == kPushWord) {
            // Each watch of the push is judged on its own position.
            QZ_AlertEnigne *alerts = QZ_AlertEnigne::shareQZAlert();
            alerts->accordingToTLDJudgeWarnings(stored);
            alerts->accordingToTLDJudgeLocMark(stored);
        }
        // Every watch's position reaches the host, not only the last one's.
        if (QZ_CustomerHooks *hooks = QZ_CustomerHooks::installed())
            hooks->handleTLD(stored);
    }
    QZ_SocketReply::post(record);
    return withWifi;
}

int QZ_SocketTLD::parseTLDPackage(const QString &payload)
{
    return decodeThenApply(payload, &decodeTLDPackage, &applyTLDPackage);
}

void QZ_SocketTLD::judgeWatchTLDPower(int power, const QString &imei)
{
    if (power > kLowBatteryWatch)
        return;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantMap device = data->getOneDeviceInfoByImei(imei);
    if (device.value(QStringLiteral("wearName")).toString().isEmpty())
        return;
    const int previous = data->getDeviceLatestPower(imei);
    if (previous < 0)
        return;
    QString text;
    if (power <= kLowBatteryAlarm && previous > kLowBatteryAlarm)
        text = QZ_Localizable::text("的手表电量低于10");
    else if (power > kLowBatteryAlarm && previous > kLowBatteryWatch)
        text = QZ_Localizable::text("的手表电量低于20");
    if (text.isEmpty())
        return;
    // One percent sign, in the alert and in the notification alike.
    const QString message = quotedWearName(device) + text + QLatin1Char('%');
    if (inBackground()) {
        QZ_AlertEnigne::shareQZAlert()->localPushNotificationWithPushStr(message);
        QZ_AlertEnigne::shareQZAlert()->playLightAlarm();
    } else {
        QZ_Notifier::showPlainAlert(message);
    }
}

void QZ_SocketTLD::handleQTLSetData(const QString &status, const QString &imei, const QString &word)
{
    if (status.isEmpty())
        return;
    const QVariantList entries = QZ_LatestDataRecord::statusSettings(status);
    if (word == kPushWord) {
        if (const auto takenOff = QZ_LatestDataRecord::takenOffOf(status))
            QZ_AlertEnigne::shareQZAlert()->handleWatchDropInfo(
                {{kImei, imei}, {QStringLiteral("value"), *takenOff}, {QStringLiteral("key"), QStringLiteral("drop")}});
    }
    if (entries.isEmpty())
        return;
    QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(imei, entries);
    QZ_NotificationCenter::defaultCenter()->postNotification(QStringLiteral("deviceUpdate"),
                                                             {{QStringLiteral("key"), QStringLiteral("beltSet")}, {kImei, imei}});
}

void QZ_SocketTLD::handleQTLHitData(const QString &hit, const QString &imei, const QString &word)
{
    if (word != kPushWord || hit.isEmpty() || !QZ_LatestDataRecord::isCollision(hit))
        return;
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantMap device = data->getOneDeviceInfoByImei(imei);
    const bool collisionOn =
        switchValue(data->getOneDeviceSetWithKey(imei, QStringLiteral("cillSwh")).value(QStringLiteral("value")));
    if (device.isEmpty() || !collisionOn)
        return;
    const QString message = quotedWearName(device) + QZ_Localizable::text("的手表发生了碰撞");
    if (inBackground()) {
        QZ_AlertEnigne::shareQZAlert()->localPushNotificationWithPushStr(message);
        QZ_AlertEnigne::shareQZAlert()->playAlarm();
    } else {
        QZ_Notifier::showPlainAlert(message);
    }
}

QString QZ_SocketTLD::packageGetALlNewestLoc()
{
    return QStringLiteral("Q_TLL&%1").arg(getCurrentDate());
}

QZ_SocketDecoded QZ_SocketTLD::decodeTLLPackage(const QString &payload)
{
    return QZ_SocketReply::decodeStatusReply(payload, kLatestLocationsId, 4, [](QVariantMap &para, const QStringList &parts) {
        QVariantList locs;
        const QVariantList entries = parts.size() >= 4 ? parseJson(parts.at(3)).array().toVariantList() : QVariantList();
        for (const QVariant &item : entries) {
            if (item.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap wire = item.toMap();
            QVariantMap entry;
            for (const QString &key : {kImei, QStringLiteral("time")})
                if (wire.contains(key))
                    entry.insert(key, wire.value(key));
            if (wire.contains(QStringLiteral("lon")) && wire.contains(QStringLiteral("lat"))) {
                const int locType = QZ_JsonNumber::toInt(wire.value(QStringLiteral("t"))).value_or(0);
                entry.insert(QStringLiteral("loc"), QVariantMap{{QStringLiteral("lon"), wire.value(QStringLiteral("lon"))},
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
    QVariantMap para = record.value(QStringLiteral("para")).toMap();
    para.insert(QStringLiteral("mapType"), QStringLiteral("4"));
    return QStringLiteral("SET_LOCATE_ACTION&%1&%2").arg(getCurrentDate(), compactJson(para));
}

QZ_SocketDecoded QZ_SocketTLD::decodePushMsgData(const QString &payload)
{
    const QStringList parts = splitPayload(payload, 2);
    if (parts.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no notice"));
    return QZ_SocketDecoded::of(QZ_SocketReply::record(kNoticeWord, parseJson(parts.at(1)).object().toVariantMap()));
}

QVariantList QZ_SocketTLD::applyPushMsgData(const QList<QVariantMap> &records)
{
    QVariantList notices;
    for (const QVariantMap &record : records) {
        const QVariantMap notice = record.value(kPara).toMap();
        if (!notice.isEmpty())
            notices.append(notice);
    }
    if (notices.isEmpty())
        return {};
    // Stored first, posted after the commit, so a reader woken by the post finds them; a repeat
    // of a stored notice is neither stored nor posted again.
    const QVariantList fresh = QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr(notices);
    QVariantList posted;
    for (const QVariant &notice : fresh)
        posted.append(QZ_SocketReply::post(QZ_SocketReply::record(kNoticeWord, notice.toMap())));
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
        const QZ_SocketDecoded decoded = decodePushMsgData(payload);
        if (decoded.ok())
            records.append(decoded.record);
        else
            QZ_SocketDecoded::logDropped(payload, decoded.error);
    }
    return applyPushMsgData(records);
}
