/*
 * Builds the tracker requests as text fields joined by '&' and turns replies and pushes back into
 * records. Some packers return the payload for a request id, with empty text meaning that nothing
 * can be sent; others hand it to QZ_SocketPackageSender themselves. An incoming payload goes
 * through a decoder, which builds a record or reports a failure, and then through an applier,
 * which stores or posts that record. registerCommands pairs the two for each word, and the parse
 * methods run the same pairs directly. Game states reach the preference store when a record is
 * applied, not when it is decoded.
 */
#include "QZ_SocketSetTracker.h"

#include "QZ_Clock.h"
#include "QZ_GlobalData.h"
#include "QZ_PreferenceDictionary.h"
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
const QString kGameStore = QStringLiteral("qz_gamestatus");
const QString kHourTime24 = QStringLiteral("hourTime24");

// The result is a single digit, which matters where it goes into an echo token:
// decodeSetGameStatus reads the game from exactly one character.
int gameNumber(const QString &name)
{
    if (name == QLatin1String("gu"))
        return 1;
    if (name == QLatin1String("mfb"))
        return 2;
    return 0; // "gun" and anything unknown
}

// False for an empty list, an empty map, a plain value such as a number, and an invalid variant.
// The type is checked first because toList and toMap give an empty container for a variant they
// cannot convert.
bool hasElements(const QVariant &decoded)
{
    return (decoded.typeId() == QMetaType::QVariantList && !decoded.toList().isEmpty())
           || (decoded.typeId() == QMetaType::QVariantMap && !decoded.toMap().isEmpty());
}
} // namespace

// Each word gets a decoder and the applier that receives its record. The parse methods further
// down name the same pairs, so a pairing changed here has to change there too.
void QZ_SocketSetTracker::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerCommand(kResetWatchWord, &decodeResetWatch, &QZ_SocketReply::post);
    table.registerCommand(kSetGameWord, &decodeSetGameStatus, &applySetGameStatus);
    table.registerCommand(kGameStatusPushWord, &decodePushGameStatus, &applyPushGameStatus);
    table.registerCommand(kSetDateTimeWord, &decodeSetDataTime, &QZ_SocketReply::post);
    table.registerCommand(kTimeModeWord, &decodeSetDateTimeMode, &QZ_SocketReply::saveSettingsAndPost);
    table.registerCommand(kTimeModePushWord, &decodePushDateTimeMode, &QZ_SocketReply::saveSettingsAndPost);
    // The push and the query reply share one decoder, which tells them apart by the first field of
    // the payload.
    table.registerCommand(kAutoPowerPushWord, &decodeQueryAutoPowerSetting, &QZ_SocketReply::post);
    table.registerCommand(kQueryAutoPowerWord, &decodeQueryAutoPowerSetting, &QZ_SocketReply::post);
    table.registerCommand(kSaveAutoPowerWord, &decodeSaveAutoPowserSetting, &QZ_SocketReply::post);
    table.registerPacker(kSetDateTimeId, &packetSetDataTime);
    table.registerPacker(kResetWatchId, &packageResetWatch);
    table.registerPacker(kSetGameId, &packageSetGameStatus);
}

// ---- packers ---------------------------------------------------------------------------------

QString QZ_SocketSetTracker::packageResetWatch(const QVariantMap &record)
{
    // Each step of this chain falls back to an empty value, so a record without parameters ends up
    // at the imei check and not at a crash.
    const QString imei = record.value(kPara).toMap().value(kImei).toString();
    if (!Support::isImei(imei)) {
        qWarning() << "factory reset not sent: the imei is missing or not an imei";
        return {};
    }
    return QStringLiteral("RESET_TRACKER&%1&%2").arg(QZ_SocketObject::getCurrentDate(), imei);
}

// Turns the screen's values into the wire's: the game name becomes a number, "swh" a boolean, and
// "hand" becomes 1 for "r" and 0 for any other text or none. With gameName "mfb" and hand "r" the
// JSON carries game 2 and hand 1.
QString QZ_SocketSetTracker::packageSetGameStatus(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    const QString imei = para.value(kImei).toString();
    if (imei.isEmpty()) {
        qWarning() << "game switch not sent: no imei";
        return {};
    }
    const QVariantMap json{{QStringLiteral("game"), gameNumber(para.value(QStringLiteral("gameName")).toString())},
                           {QStringLiteral("enable"), Support::boolValue(para.value(QStringLiteral("swh")))},
                           {kImei, imei},
                           {QStringLiteral("hand"), para.value(QStringLiteral("hand")).toString() == QLatin1String("r") ? 1 : 0}};
    // The two-argument arg fills both places in one pass, so a "%1" inside the JSON text stays as
    // it is. Chained calls would replace it.
    return QStringLiteral("SET_GAME&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json));
}

QString QZ_SocketSetTracker::packetSetDataTime(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    const QString imei = para.value(kImei).toString();
    if (!Support::isImei(imei)) {
        qWarning() << "date and time not sent: the imei is missing or not an imei";
        return {};
    }
    QString payload = QStringLiteral("S_DATETIME&%1&%2").arg(QZ_SocketObject::getCurrentDate(), imei);
    // The time goes as the screen gives it, the phone's wall clock; the watch is told +0800 whatever
    // the phone's zone. Only a well-formed time is put on the wire.
    if (para.contains(QStringLiteral("time"))) {
        const QString time = para.value(QStringLiteral("time")).toString();
        // Parsing also catches dates that have the right shape but do not exist: 20240230120000 is
        // refused because February has no 30th. A "time" that is present but empty is refused as
        // well.
        if (!QDateTime::fromString(time, QStringLiteral("yyyyMMddHHmmss")).isValid()) {
            qWarning() << "date and time not sent: the time is not yyyyMMddHHmmss";
            return {};
        }
        payload += QLatin1Char('&') + time;
    }
    return payload + QStringLiteral("&+0800");
}

// Takes the game and hand already as numbers and sends at once. The token is the second field of
// the request, and decodeSetGameStatus takes it apart again, so both must agree on its layout.
// Game 1, hand 1 and off give <imei>_110.
bool QZ_SocketSetTracker::packageSetGameStatusWithHandWithSwhWithImei(int game, int hand, bool on, const QString &imei)
{
    if (!Support::isImei(imei)) {
        qWarning() << "game switch not sent: the imei is missing or not an imei";
        return false;
    }
    const QVariantMap json{{QStringLiteral("game"), game}, {QStringLiteral("hand"), hand}, {QStringLiteral("enable"), on}, {kImei, imei}};
    // The echo token carries the setting back in the reply: <imei>_<game><hand><enable>.
    const QString token = QStringLiteral("%1_%2%3%4").arg(imei).arg(game).arg(hand).arg(on ? 1 : 0);
    return QZ_SocketPackageSender::send(QStringLiteral("SET_GAME&%1&%2").arg(token, Support::encodeJson(json)));
}

// The setting goes out twice, once as the echo token <imei>_<mode> and once as separate fields.
// decodeSetDateTimeMode reads the token, since the reply is matched to a watch and a mode through
// it.
bool QZ_SocketSetTracker::packageSetDateTimeModeWith24TimeMode(const QString &imei, bool twentyFourHours)
{
    if (!Support::isImei(imei)) {
        qWarning() << "clock mode not sent: the imei is missing or not an imei";
        return false;
    }
    const int mode = twentyFourHours ? 1 : 0;
    // The first arg call fills both "%1" places and the second both "%2" places. For the 24-hour
    // clock the text is S_TIME_MODE&<imei>_1&<imei>&1.
    return QZ_SocketPackageSender::send(QStringLiteral("S_TIME_MODE&%1_%2&%1&%2").arg(imei).arg(mode));
}

bool QZ_SocketSetTracker::queryAutoPowerSetting(const QString &imei)
{
    if (imei.isEmpty()) {
        qWarning() << "automatic power query not sent: no imei";
        return false;
    }
    return QZ_SocketPackageSender::send(QStringLiteral("MQ_AUTO_POWER&%1&%2").arg(QZ_SocketObject::getCurrentDate(),
                                                                                  Support::encodeJson(QVariantMap{{kImei, imei}})));
}

// The map is encoded as the caller built it. Only the presence of an imei is checked here, so the
// other keys and their values are the caller's responsibility.
bool QZ_SocketSetTracker::saveAutoPowerSetting(const QVariantMap &autoPower)
{
    if (autoPower.value(kImei).toString().isEmpty()) {
        qWarning() << "automatic power setting not sent: no imei";
        return false;
    }
    return QZ_SocketPackageSender::send(QStringLiteral("S_AUTO_POWER&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(autoPower)));
}

bool QZ_SocketSetTracker::packetAgeUpdateTrackerLatestLocationWithImeiWithLatWithLon(const QString &imei, double lat, double lon)
{
    if (imei.isEmpty())
        return false;
    const QVariantMap location = QZ_GlobalData::shareQZData()->getDeviceLatestLocation(imei);
    // The key has to be present for the position to be held back. A watch with no known location,
    // or one whose location has no locType, therefore gets the phone's position.
    if (location.contains(QStringLiteral("locType")) && Support::integerValue(location.value(QStringLiteral("locType"))) == 0)
        return false; // the watch's own GPS fix is better than the phone's position
    const QVariantMap json{{kImei, imei}, {QStringLiteral("mapType"), QStringLiteral("4")}, {QStringLiteral("latitude"), lat},
                           {QStringLiteral("longitude"), lon}};
    return QZ_SocketPackageSender::send(
        QStringLiteral("U_TRACKER_LATEST_LOCATION&%1&%2").arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(json)));
}

// ---- decoders --------------------------------------------------------------------------------

namespace {
const QString kGameStatus = QStringLiteral("gameStatus");

// R_WORD&<status>&<echo>&<message or JSON>: the fields, or none without a status.
QStringList trackerStatusFields(const QString &payload, int fieldCount = 4)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, fieldCount);
    return parts.size() < 2 || parts[1].isEmpty() ? QStringList() : parts;
}

void addHourTime24(QVariantMap &record, const QString &imei, qint64 value)
{
    QZ_SocketReply::addDeviceSettings(record, imei, {QZ_SocketReply::setting(kHourTime24, value)});
}

// The auto-power body: the JSON content when the status is "0", else the message as content.
QVariantMap autoPowerRecord(const QString &word, int id, const QString &status, const QString &body)
{
    QVariantMap para{{kStatus, status}};
    if (status == kStatusOk) {
        const QVariant decoded = Support::decodeJson(body);
        if (hasElements(decoded))
            para.insert(kContent, decoded);
        return QZ_SocketReply::record(word, id, para);
    }
    para.insert(kContent, body);
    return QZ_SocketReply::withReplyMessage(QZ_SocketReply::record(word, id, para), body);
}
} // namespace

QZ_SocketDecoded QZ_SocketSetTracker::decodeResetWatch(const QString &payload)
{
    const QStringList parts = trackerStatusFields(payload);
    if (parts.isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    const QVariantMap record = QZ_SocketReply::record(parts[0], {{kStatus, parts[1]}});
    // The alert text is the fourth field, so an error reply with fewer fields still gives a
    // record, with its status but no alert.
    if (parts[1] != kStatusOk && parts.size() >= 4)
        return QZ_SocketDecoded::of(QZ_SocketReply::withAlert(record, parts[3]));
    return QZ_SocketDecoded::of(record);
}

// Rebuilds the game state from the echo token, since that is where the reply names its watch. A
// success without an imei is a failure, because the record could not be filed under any watch. An
// error reply may lack the token and is still passed on with its status.
QZ_SocketDecoded QZ_SocketSetTracker::decodeSetGameStatus(const QString &payload)
{
    const QStringList parts = trackerStatusFields(payload);
    if (parts.isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, parts[1]}};
    // The echo token <imei>_<game><hand><switch> says which watch and game the reply confirms.
    const QStringList token = parts.value(2).split(QLatin1Char('_'));
    if (parts.size() >= 3 && token.size() >= 2) {
        para.insert(kImei, token[0]);
        const QString &digits = token[1];
        // Game, hand and switch are one character each. For "210" the record gets game 2, hand 1
        // and enable false; a shorter text leaves all three out but keeps the imei.
        if (digits.size() >= 3) {
            para.insert(QStringLiteral("game"), Support::integerValue(digits.mid(0, 1)));
            para.insert(QStringLiteral("hand"), Support::integerValue(digits.mid(1, 1)));
            para.insert(QStringLiteral("enable"), Support::boolValue(digits.mid(2, 1)));
        }
    }
    const bool confirmed = parts[1] == kStatusOk;
    if (confirmed && para.value(kImei).toString().isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("the game reply names no watch"));
    QVariantMap record = QZ_SocketReply::record(parts[0], para);
    // Only a confirmed setting gets the "gameStatus" key, and applySetGameStatus writes to the
    // phone's store only when it finds that key. A refused switch thus leaves the stored state
    // alone.
    if (confirmed)
        record.insert(kGameStatus, para);
    else if (parts.size() >= 4)
        record = QZ_SocketReply::withAlert(record, parts[3]);
    return QZ_SocketDecoded::of(record);
}

QZ_SocketDecoded QZ_SocketSetTracker::decodePushGameStatus(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 2);
    if (parts.size() < 2)
        return QZ_SocketDecoded::of({}); // nothing to store
    // A body that is not a JSON object becomes an empty map. It has no imei, so
    // updateLocalGameStatusWithNetStatus then stores nothing.
    return QZ_SocketDecoded::of({{kGameStatus, Support::decodeJson(parts[1]).toMap()}});
}

QZ_SocketDecoded QZ_SocketSetTracker::decodeSetDataTime(const QString &payload)
{
    return QZ_SocketReply::decodeStatusReply(payload, kSetDateTimeId, 4, nullptr);
}

// The clock setting is attached only when the status is "0" and the token gives both a watch and a
// decimal mode. <imei>_1 sets hourTime24 to 1 for that watch. With a malformed token the reply
// still succeeds, but without a setting.
QZ_SocketDecoded QZ_SocketSetTracker::decodeSetDateTimeMode(const QString &payload)
{
    const QStringList parts = trackerStatusFields(payload);
    if (parts.isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap record = QZ_SocketReply::record(parts[0], kTimeModeId, {{kStatus, parts[1]}});
    // The echo token <imei>_<mode> says which watch and which mode the reply confirms.
    const QStringList token = parts.value(2).split(QLatin1Char('_'));
    if (parts[1] == kStatusOk) {
        if (token.size() >= 2 && !token[0].isEmpty() && Support::isDecimal(token[1]))
            addHourTime24(record, token[0], Support::integerValue(token[1]));
    } else if (parts.size() >= 4) {
        record = QZ_SocketReply::withReplyMessage(record, parts[3]);
    }
    return QZ_SocketDecoded::of(record);
}

// One push can carry modes for several watches, as a list of objects. The whole decoded body is
// passed on as content, and each usable element also adds a device setting. An element without an
// imei or with an unusable mode is skipped and does not stop the others.
QZ_SocketDecoded QZ_SocketSetTracker::decodePushDateTimeMode(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 2);
    if (parts.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no clock modes"));
    const QVariant decoded = Support::decodeJson(parts[1]);
    QVariantMap para;
    if (decoded.isValid())
        para.insert(kContent, decoded);
    // The push keeps its own word but carries the same id as the reply to a clock-mode request.
    QVariantMap record = QZ_SocketReply::record(kTimeModePushWord, kTimeModeId, para);
    // A body that is a JSON object and not a list gives no elements here, so it travels as content
    // but sets no clock mode.
    for (const QVariant &element : decoded.toList()) {
        const QVariantMap watch = element.toMap();
        const QVariant imei = watch.value(kImei);
        const QVariant mode = watch.value(kHourTime24);
        if (!Support::isNonEmptyText(imei))
            continue;
        // Watches send the mode as text or as a number; both are taken, anything else is not.
        const bool isNumber = mode.typeId() == QMetaType::Double || mode.typeId() == QMetaType::LongLong
                              || mode.typeId() == QMetaType::Int || mode.typeId() == QMetaType::Bool;
        if (isNumber || (mode.typeId() == QMetaType::QString && Support::isDecimal(mode.toString())))
            addHourTime24(record, imei.toString(), Support::integerValue(mode));
    }
    return QZ_SocketDecoded::of(record);
}

// Brings two layouts to one status and body. The query reply has its status in the second field
// and its body in the fourth; the push has neither status nor echo, so it counts as successful.
QZ_SocketDecoded QZ_SocketSetTracker::decodeQueryAutoPowerSetting(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    QString status;
    QString body;
    if (parts.value(0) == kQueryAutoPowerWord && parts.size() >= 3) {
        status = parts[1];
        body = parts.value(3);
    } else if (parts.value(0) == kAutoPowerPushWord) {
        status = kStatusOk;
        // The payload is split again because the push body is the second field, not the fourth.
        body = QZ_SocketObject::splitPayload(payload, 2).value(1);
    }
    if (body.isEmpty()) {
        // A watch without a record answers its query with an empty list field: still its answer.
        if (parts.value(0) == kQueryAutoPowerWord && status == kStatusOk)
            return QZ_SocketDecoded::of(QZ_SocketReply::record(parts[0], kQueryAutoPowerId, {{kStatus, status}, {kContent, QVariantList()}}));
        return QZ_SocketDecoded::failure(QStringLiteral("no auto-power body"));
    }
    // The first field is kept as the word, so the record still shows whether it came from a query
    // reply or a push although both carry the query's id.
    return QZ_SocketDecoded::of(autoPowerRecord(parts[0], kQueryAutoPowerId, status, body));
}

QZ_SocketDecoded QZ_SocketSetTracker::decodeSaveAutoPowserSetting(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 5);
    // The body is required for errors too, as it then holds the message. A fifth field is optional
    // and is used only on success.
    if (parts.value(0) != kSaveAutoPowerWord || parts.size() < 4 || parts[3].isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no auto-power body"));
    QVariantMap record = autoPowerRecord(parts[0], kSaveAutoPowerId, parts[1], parts[3]);
    if (parts[1] == kStatusOk && parts.size() >= 5 && !parts[4].isEmpty()) {
        // value() returns a copy, so the parameters are taken out, extended and put back; changing
        // the copy alone would leave the record as it was.
        QVariantMap para = record.value(kPara).toMap();
        para.insert(QStringLiteral("successMsg"), parts[4]);
        record.insert(kPara, para);
    }
    return QZ_SocketDecoded::of(record);
}

// ---- appliers and parsers --------------------------------------------------------------------

QVariantMap QZ_SocketSetTracker::applySetGameStatus(const QVariantMap &record)
{
    if (record.contains(kGameStatus))
        updateLocalGameStatusWithNetStatus(record.value(kGameStatus).toMap(), true);
    return QZ_SocketReply::post(record);
}

// Unlike the reply's applier this one only updates the phone's store and does not call post.
bool QZ_SocketSetTracker::applyPushGameStatus(const QVariantMap &record)
{
    if (record.contains(kGameStatus))
        updateLocalGameStatusWithNetStatus(record.value(kGameStatus).toMap(), true);
    return true;
}

// Returns true also when nothing is stored, so the result does not tell whether a record was
// written.
bool QZ_SocketSetTracker::updateLocalGameStatusWithNetStatus(const QVariantMap &game, bool confirmed)
{
    const QString imei = game.value(kImei).toString();
    if (!confirmed || imei.isEmpty())
        return true;
    // The new map replaces the watch's earlier entry as a whole; keys missing from it are not
    // carried over from the old one.
    QVariantMap stored = game;
    stored.insert(QStringLiteral("date"), QZ_Clock::now());
    QZ_PreferenceDictionary(kGameStore).setValue(imei, stored);
    return true;
}

// An entry that is not a map reads as an empty one, so callers need to check for missing keys.
QVariantMap QZ_SocketSetTracker::getLocalGameStatus(const QString &imei)
{
    return QZ_PreferenceDictionary(kGameStore).value(imei).toMap();
}


QVariantMap QZ_SocketSetTracker::parseResetWatch(const QString &payload)
{
    return decodeThenApply(payload, &decodeResetWatch, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketSetTracker::parseSetGameStatus(const QString &payload)
{
    return decodeThenApply(payload, &decodeSetGameStatus, &applySetGameStatus);
}

// Returns a bool and not the posted userInfo, because its applier posts nothing.
bool QZ_SocketSetTracker::parsePushGameStatus(const QString &payload)
{
    return decodeThenApply(payload, &decodePushGameStatus, &applyPushGameStatus);
}

QVariantMap QZ_SocketSetTracker::parseSetDataTime(const QString &payload)
{
    return decodeThenApply(payload, &decodeSetDataTime, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketSetTracker::parseSetDateTimeMode(const QString &payload)
{
    return decodeThenApply(payload, &decodeSetDateTimeMode, &QZ_SocketReply::saveSettingsAndPost);
}

QVariantMap QZ_SocketSetTracker::parsePushDateTimeMode(const QString &payload)
{
    return decodeThenApply(payload, &decodePushDateTimeMode, &QZ_SocketReply::saveSettingsAndPost);
}

// Takes the push payload as well as the query reply, since the decoder recognises both words.
QVariantMap QZ_SocketSetTracker::parseQueryAutoPowerSetting(const QString &payload)
{
    return decodeThenApply(payload, &decodeQueryAutoPowerSetting, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketSetTracker::parseSaveAutoPowserSetting(const QString &payload)
{
    return decodeThenApply(payload, &decodeSaveAutoPowserSetting, &QZ_SocketReply::post);
}
