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
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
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

// One report: cached, alarmed on, and its settings stored. Returns the stored record.
QVariantMap handleReport(const QVariantMap &wire, const QString &word)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString imei = QZ_LatestDataRecord::imeiOf(wire);
    const QVariantMap stored = QZ_LatestDataRecord::storedRecord(wire);
    // Before the record is saved: the alarm compares with the previous report's battery.
    if (stored.contains(QStringLiteral("power")))
        QZ_SocketTLD::judgeWatchTLDPower(stored.value(QStringLiteral("power")).toInt(), imei);
    data->saveOneDeviceLatestDataWithImei(stored, imei);

    QZ_SocketTLD::handleQTLSetData(wire.value(QStringLiteral("st")).toString(), imei, word);
    const QString hit = wire.value(QStringLiteral("hit")).toString();
    if (!hit.isEmpty())
        QZ_SocketTLD::handleQTLHitData(hit, imei, word);
    for (const QVariantList &group : QZ_LatestDataRecord::recordSettings(wire))
        data->saveOneDeviceSetWithSetArr(imei, group);
    return stored;
}
} // namespace

void QZ_SocketTLD::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kLatestLocationsId, [](const QVariantMap &) { return packageGetALlNewestLoc(); });
    table.registerPacker(kLocateActionId, [](const QVariantMap &record) { return packageSetLocationAction(record); });
    table.registerParser(kReplyWord, &parseTLDPackage);
    table.registerParser(kPushWord, &parseTLDPackage);
    table.registerParser(kLocationsReplyWord, &parseTLLPackage);
    table.registerParser(kNoticeWord, &parsePushMsgData);
    table.registerBatchParser(kNoticeWord, [](const QStringList &payloads) { parsePushMsgDataBatch(payloads); });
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
    QZ_SocketEngine::shareQZSocket()->socketSendPackageStr(text);
    return text;
}

int QZ_SocketTLD::parseTLDPackage(const QString &payload)
{
    const QString word = splitPayload(payload, 2).value(0);
    if (word != kPushWord && word != kReplyWord)
        return 0;
    // The records are the rest of the payload: an "&" inside their JSON (an address) stays.
    const QStringList parts = splitPayload(payload, word == kPushWord ? 2 : 4);
    if (parts.size() < 2)
        return 0;
    const bool push = word == kPushWord;
    const QString status = push ? QStringLiteral("0") : parts.at(1);
    if (status.isEmpty())
        return 0;

    QVariantMap para{{kStatus, status}};
    int withWifi = 0;
    if (status == QLatin1String("0")) {
        const QString json = push ? parts.at(1) : parts.value(3);
        const QVariantList records = json.isEmpty() ? QVariantList() : wireRecords(word, json);
        for (const QVariant &item : records) {
            const QVariantMap wire = item.toMap();
            // A report that names no watch cannot be kept for one.
            if (QZ_LatestDataRecord::imeiOf(wire).isEmpty())
                continue;
            const QVariantMap stored = handleReport(wire, word);
            if (!stored.value(QStringLiteral("wifis")).toList().isEmpty())
                withWifi = 1;
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                para.insert(it.key(), it.value());
            if (push) {
                // Each watch of the push is judged on its own position.
                QZ_AlertEnigne *alerts = QZ_AlertEnigne::shareQZAlert();
                alerts->accordingToTLDJudgeWarnings(stored);
                alerts->accordingToTLDJudgeLocMark(stored);
            }
            // Every watch's position reaches the host, not only the last one's.
            if (QZ_CustomerHooks *hooks = QZ_CustomerHooks::installed())
                hooks->handleTLD(stored);
        }
    } else if (parts.size() >= 4) {
        QZ_SocketCommandSupport::showReplyMessage(para, parts.at(3));
    }
    postSocketResult(word, kLatestDataId, para);
    return withWifi;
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

void QZ_SocketTLD::parseTLLPackage(const QString &payload)
{
    const QStringList parts = splitPayload(payload, 4);
    if (parts.size() < 2 || parts.at(1).isEmpty())
        return;
    const QString status = parts.at(1);
    QVariantMap para{{kStatus, status}};
    if (status == QLatin1String("0")) {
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
                const QVariant type = wire.value(QStringLiteral("t"));
                const int locType = QZ_JsonNumber::toInt(type).value_or(0);
                entry.insert(QStringLiteral("loc"), QVariantMap{{QStringLiteral("lon"), wire.value(QStringLiteral("lon"))},
                                                                {QStringLiteral("lat"), wire.value(QStringLiteral("lat"))},
                                                                {QStringLiteral("locType"), QString::number(locType)}});
            }
            locs.append(entry);
        }
        para.insert(QStringLiteral("locs"), locs);
    } else if (parts.size() >= 4) {
        QZ_SocketCommandSupport::showReplyMessage(para, parts.at(3));
    }
    postSocketResult(kLocationsReplyWord, kLatestLocationsId, para);
}

QString QZ_SocketTLD::packageSetLocationAction(const QVariantMap &record)
{
    QVariantMap para = record.value(QStringLiteral("para")).toMap();
    para.insert(QStringLiteral("mapType"), QStringLiteral("4"));
    return QStringLiteral("SET_LOCATE_ACTION&%1&%2").arg(getCurrentDate(), compactJson(para));
}

QVariantMap QZ_SocketTLD::parsePushMsgData(const QString &payload)
{
    return parsePushMsgDataBatch({payload}).value(0).toMap();
}

QVariantList QZ_SocketTLD::parsePushMsgDataBatch(const QStringList &payloads)
{
    QVariantList notices;
    for (const QString &payload : payloads) {
        const QStringList parts = splitPayload(payload, 2);
        if (parts.size() < 2)
            continue;
        const QVariantMap notice = parseJson(parts.at(1)).object().toVariantMap();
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
        posted.append(postSocketResult(kNoticeWord, notice.toMap()));
    return posted;
}
