/*
 * Answers the phone's requests to read or change a watch's settings, and builds the pushes that
 * report them. The constructor registers one handler for each group of words; a handler checks the
 * watch, works on its settings map through stateRef() and returns the reply lines. mStates keeps
 * one map per watch, made on first use from built-in defaults and the world's own settings.
 * pushPayload() reads the same maps, so a setting saved by a request appears in a later push.
 * Reply layouts differ between words, so the number and order of joined fields matter.
 */
#include "DevServerSettingsWords.h"

#include "DevServer.h"
#include "DevServerFrame.h"
#include "DevServerStepHistory.h"
#include "DevServerWire.h"
#include "QZ_Timing.h"

#include <QDateTime>
#include <QJsonDocument>

using DevServerWire::json;

namespace {
// Text that is not valid JSON gives an empty variant, and the callers' toMap() turns that into an
// empty map without an imei. Most handlers then answer with the unknown-watch failure, but the
// queries that accept a missing imei treat it as a request for all bound watches.
QVariant settingsDecode(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).toVariant();
}

// Puts an ampersand between fields and keeps empty ones, so the fields A, an empty one and B give
// "A&&B". Fields are found by position, so an empty field must not be dropped.
QByteArray join(const QList<QByteArray> &fields)
{
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i)
        out += (i ? "&" : "") + fields[i];
    return out;
}

QByteArray settingsUtf8(const QString &text)
{
    return text.toUtf8();
}

// The settings of a watch that nobody has changed yet. The keys are those the handlers and
// pushPayload() look up, so renaming one means changing it there too. Maps such as "autoPower" and
// "workMode" hold the imei themselves because they are sent out as they are stored.
QVariantMap defaults(const QString &imei)
{
    const QVariantList weekdays{QVariantMap{{"no", 1}, {"enabled", 1}, {"range", "08001130"}, {"week", "1111100"}}};
    return {
        {"ringMode", "1"},
        {"connectMode", 1},
        {"smsLocation", 0},
        {"autoType", 0},
        {"autoTime", 0},
        {"muteRanges", QVariantList{QVariantMap{{"no", 1}, {"enabled", 1}, {"range", "08001130"}},
                                    QVariantMap{{"no", 2}, {"enabled", 0}, {"range", "14001630"}}}},
        {"forbidRanges", weekdays},
        {"alarms", QVariantList{QVariantMap{{"enabled", true}, {"time", "0630"}, {"ringType", 1}, {"week", "1111100"}}}},
        {"hourTime24", 1},
        {"autoPower", QVariantMap{{"imei", imei}, {"enable", 0}, {"bootTime", "0700"}, {"shutdownTime", "2200"}, {"week", "1111111"}}},
        {"workMode", QVariantMap{{"imei", imei}, {"mode", 1}, {"interval", 600}, {"sleepEnabled", true},
                                 {"sleepStartTime", "2200"}, {"sleepEndTime", "0630"}}},
        {"weeklyWorkMode", QVariantMap{{"imei", imei}, {"mode", 1}, {"interval", 600}, {"sleepEnabled", true},
                                       {"sleepStartTime", "2200"}, {"sleepEndTime", "0630"}, {"intervalEnabled", false},
                                       {"intervalRange", QVariantList{QVariantMap{{"enable", false}, {"no", 1}, {"range", "00001100"}, {"week", "1111111"}}}}}},
        {"stepsTarget", 8000},
        {"health", QVariantMap{{"imei", imei}, {"sleepEnable", "1"}, {"sleepStartTime", "2200"}, {"sleepEndTime", "0630"},
                               {"sleepWeek", "1111111"}, {"sitHourEnable", "0"}, {"sitHourStartTime", "0900"},
                               {"sitHourEndTime", "1700"}, {"sitHourWeek", "1111100"}, {"sitHourInterval", "60"}}},
        {"game", QVariantMap{{"imei", imei}, {"game", 0}, {"hand", 0}, {"enable", false}}},
    };
}

// Statuses and messages the server answers with.
const QByteArray kSettingsOk = "0";
// Sent as the status in every layout used here except that of watchCommand(), which writes its own
// status 2 for a request it cannot serve.
const QByteArray kFailed = "1";
const QByteArray kUnknownWatch = settingsUtf8(QStringLiteral("设备不存在"));
// A save's answer carries no message: the phone then says its own "设置成功", in its user's language.
const QByteArray kSaved;
} // namespace

DevServerSettingsWords::DevServerSettingsWords(DevServer &server)
    : mServer(server)
{
    // Binds each word to a member function. The stored callbacks capture this object, so it must
    // stay alive as long as the server can still call them.
    const auto install = [this](const QStringList &words, QByteArrayList (DevServerSettingsWords::*handler)(const DevServerFrame &)) {
        for (const QString &word : words)
            mServer.on(word, [this, handler](const DevServerFrame &frame) { return (this->*handler)(frame); });
    };
    install({"CMD"}, &DevServerSettingsWords::watchCommand);
    install({"Q_TARIFFS", "S_RING_MODE", "S_CONNECT_MODE", "S_SMS_LOC", "S_AUTO_ANSWER"}, &DevServerSettingsWords::feeAndModes);
    install({"Q_MUTE_RANGE", "S_MUTE_RANGE", "Q_FORBID_RANGE", "S_FORBID_RANGE", "Q_ALARM_RING", "S_ALARM_RING"},
            &DevServerSettingsWords::silentAndAlarms);
    install({"RESET_TRACKER", "SET_GAME", "S_DATETIME", "S_TIME_MODE", "MQ_AUTO_POWER", "S_AUTO_POWER", "U_TRACKER_LATEST_LOCATION"},
            &DevServerSettingsWords::trackerSettings);
    install({"Q_WORK_MODE", "S_WORK_MODE", "Q_WORK_MODE_HV", "S_WORK_MODE_HV"}, &DevServerSettingsWords::workMode);
    install({"S_ACT_CFG", "G_ACT_CFG", "G_DAILY_ACTIVITY"}, &DevServerSettingsWords::activity);
    install({"M_QS_YN", "M_SLS_YN", "M_RT_YN", "MQ_RT_YN", "M_SPS_YN", "MQ_SPS_YN"}, &DevServerSettingsWords::health);
}

// The world's settings are laid over the defaults key by key at the top level only. A world
// "stepsTarget" of 5000 replaces 8000 and leaves the rest, but a world "health" map replaces the
// whole default map, so it has to be complete.
QVariantMap DevServerSettingsWords::withWorldSettings(const QString &imei) const
{
    QVariantMap settings = defaults(imei);
    settings.insert(mServer.world().description(imei).value("settings").toMap());
    return settings;
}

// Handlers call this before stateRef(), which would otherwise create settings for a watch that
// does not exist.
bool DevServerSettingsWords::knows(const QString &imei) const
{
    return !imei.isEmpty() && !mServer.world().wearer(imei).isEmpty();
}

// Gives access to the stored map itself, creating it on first use, so writing through the
// reference changes the saved settings. The reference must not be used after the entry is removed.
// Once the map exists, later changes to the world's settings do not reach it until it is removed
// and built again.
QVariantMap &DevServerSettingsWords::stateRef(const QString &imei)
{
    auto found = mStates.find(imei);
    if (found == mStates.end())
        found = mStates.insert(imei, withWorldSettings(imei));
    return *found;
}

// Hands out a copy, so the caller cannot change the stored settings, though the call still creates
// them when the watch had none.
QVariantMap DevServerSettingsWords::state(const QString &imei)
{
    return stateRef(imei);
}

QString DevServerSettingsWords::wearerIdOf(const QString &imei) const
{
    return mServer.world().wearer(imei).value("id").toString();
}

// Goes through the watches until one has this wearer. An empty result means no match, and knows()
// refuses an empty imei, so activity() needs no extra test.
QString DevServerSettingsWords::imeiOfWearer(const QString &wearerId) const
{
    for (const QString &imei : mServer.world().imeis())
        if (wearerIdOf(imei) == wearerId)
            return imei;
    return {};
}

// ---- immediate watch commands ------------------------------------------------------------------

QByteArrayList DevServerSettingsWords::watchCommand(const DevServerFrame &frame)
{
    // CMD&<id>&<imei>&vq*<sub-command>*...*<imei>*
    const QByteArray id = settingsUtf8(frame.field(1));
    const QString imei = frame.field(2);
    const QStringList items = frame.field(3, true).split('*');
    // The length test protects the reads of items[1] and items[2] below. The failure reply has no
    // sub-command field, as there may be none to repeat.
    if (!knows(imei) || items.size() < 3 || items[0] != QLatin1String("vq"))
        return {"ACM&2&" + id + "&" + settingsUtf8(imei)};
    QVariantMap &watch = stateRef(imei);
    const QString sub = items[1];
    // Only "kq" switches something on; any other word in this place counts as off.
    const bool on = items[2] == QLatin1String("kq");
    // The order of the branches matters for "pzjc": with "dj" it sets a level and is tested first,
    // as the plain branch would store it as switched off. So "vq*pzjc*dj*2" sets cillLevel to "2"
    // and leaves cillSwh alone. A sub-command that matches no branch changes nothing and is still
    // answered with status 0.
    if (sub == QLatin1String("bdjc"))
        watch.insert("beltSwh", on ? 1 : 0);
    else if (sub == QLatin1String("wzgz"))
        watch.insert("locSwh", on ? 1 : 0);
    else if (sub == QLatin1String("pzjc") && items[2] == QLatin1String("dj"))
        watch.insert("cillLevel", items.value(3));
    else if (sub == QLatin1String("pzjc"))
        watch.insert("cillSwh", on ? 1 : 0);
    return {"ACM&0&" + id + "&" + settingsUtf8(imei) + "&" + settingsUtf8(sub)};
}

// ---- tariff, ring, connect mode, SMS location, auto answer -------------------------------------

QByteArrayList DevServerSettingsWords::feeAndModes(const DevServerFrame &frame)
{
    const QString word = frame.word();
    const QByteArray echo = settingsUtf8(frame.field(1));
    const QByteArray reply = "R_" + settingsUtf8(word);
    // These two words send a JSON object that contains the imei; the others in this group send the
    // imei itself in field 2 and their values in the fields after it.
    const bool jsonRequest = word == QLatin1String("S_CONNECT_MODE") || word == QLatin1String("S_SMS_LOC");
    const QVariantMap body = jsonRequest ? settingsDecode(frame.field(2, true)).toMap() : QVariantMap{};
    const QString imei = jsonRequest ? body.value("imei").toString() : frame.field(2);
    if (!knows(imei))
        return {join({reply, kFailed, echo, kUnknownWatch})};
    QVariantMap &watch = stateRef(imei);
    if (word == QLatin1String("Q_TARIFFS")) {
        // The operator's answer arrives later as a push, after the scripted delay.
        const int selType = frame.field(3).toInt();
        // Kept in the watch's settings because pushPayload() reads it to choose the answer,
        // possibly after this handler has returned.
        watch.insert("lastTariffType", selType);
        const QByteArray accepted = join({reply, kSettingsOk, echo, settingsUtf8(QStringLiteral("查询已提交"))});
        // A delay of 0 sends the push together with the reply, a positive one sends it later, and
        // a negative one sends only the reply, so no result arrives.
        if (mTariffDelayMs == 0)
            return {accepted, pushPayload("P_TARIFFS", imei)};
        if (mTariffDelayMs > 0) {
            // The frame is only a reference and may be gone when the timer fires, so the
            // connection id is copied. The payload is built at that moment and shows the settings
            // as they are then.
            const int connectionId = frame.connectionId;
            QZ_Timing::singleShot(mTariffDelayMs, &mDelayedPushes, [this, connectionId, imei] {
                mServer.pushTo(connectionId, pushPayload("P_TARIFFS", imei));
            });
        }
        return {accepted};
    }
    if (word == QLatin1String("S_RING_MODE"))
        watch.insert("ringMode", frame.field(3));
    else if (word == QLatin1String("S_CONNECT_MODE"))
        watch.insert("connectMode", body.value("connect_mode").toInt());
    else if (word == QLatin1String("S_SMS_LOC"))
        watch.insert("smsLocation", body.value("sms_location").toInt());
    else if (word == QLatin1String("S_AUTO_ANSWER")) {
        // Auto answer stores two values and returns from here because its reply has one field
        // fewer than the others: the message directly follows the echoed field.
        watch.insert("autoType", frame.field(3).toInt());
        watch.insert("autoTime", frame.field(4).toInt());
        return {join({reply, kSettingsOk, echo, kSaved})};
    }
    // The ring mode, connect mode and location replies have an empty field between the echoed
    // field and the message.
    return {join({reply, kSettingsOk, echo, "", kSaved})};
}

// ---- silent periods, forbid ranges, alarms ------------------------------------------------------

QByteArrayList DevServerSettingsWords::silentAndAlarms(const DevServerFrame &frame)
{
    const QString word = frame.word();
    const QByteArray echo = settingsUtf8(frame.field(1));
    const QByteArray reply = "R_" + settingsUtf8(word);
    const QVariantMap body = settingsDecode(frame.field(2, true)).toMap();
    const QString imei = body.value("imei").toString();

    // These two queries come before the general test for a known watch, because a missing imei is
    // allowed only for them.
    if (word == QLatin1String("Q_ALARM_RING") || word == QLatin1String("Q_FORBID_RANGE")) {
        // Without an imei every watch answers.
        const QStringList imeis = imei.isEmpty() ? mServer.world().boundImeis() : QStringList{imei};
        if (!imei.isEmpty() && !knows(imei))
            return {join({reply, kFailed, echo, kUnknownWatch})};
        QVariantList lists;
        // Reading through stateRef() creates the settings of a watch that was not used before, so
        // each watch in the list has values to report.
        for (const QString &one : imeis) {
            if (word == QLatin1String("Q_ALARM_RING"))
                lists << QVariantMap{{"imei", one}, {"ars", stateRef(one).value("alarms")}};
            else
                lists << QVariantMap{{"imei", one}, {"mrs", stateRef(one).value("forbidRanges")}};
        }
        return {join({reply, kSettingsOk, echo, json(lists)})};
    }
    // From here on an imei is required, and an empty one is refused like an unknown one.
    if (!knows(imei))
        return {join({reply, kFailed, echo, kUnknownWatch})};
    QVariantMap &watch = stateRef(imei);
    if (word == QLatin1String("Q_MUTE_RANGE"))
        return {join({reply, kSettingsOk, echo, json(QVariantList{QVariantMap{{"imei", imei}, {"mrs", watch.value("muteRanges")}}})})};
    if (word == QLatin1String("S_MUTE_RANGE")) {
        // Requests say "enable" and number as text; the watch keeps the reply form.
        QVariantList periods;
        // A period sent as "no": "2" and "enable": 1 is stored as "no": 2 and "enabled": 1. Only
        // the three fields named here are kept.
        for (const QVariant &element : body.value("mrs").toList()) {
            const QVariantMap period = element.toMap();
            periods << QVariantMap{{"no", period.value("no").toInt()}, {"enabled", period.value("enable")}, {"range", period.value("range")}};
        }
        watch.insert("muteRanges", periods);
        return {join({reply, kSettingsOk, echo, "", kSaved})};
    }
    if (word == QLatin1String("S_FORBID_RANGE")) {
        // Stored just as it was sent, without the renaming done for mute ranges, so Q_FORBID_RANGE
        // and P_FORBID_RANGE give back the same list.
        watch.insert("forbidRanges", body.value("mrs"));
        return {join({reply, kSettingsOk, echo, "", kSaved})};
    }
    // The last word of the group has no test of its own: a word added to this handler in the
    // constructor without a branch above would overwrite the alarms.
    watch.insert("alarms", body.value("ars")); // S_ALARM_RING
    return {join({reply, kSettingsOk, echo, kSaved})};
}

// ---- tracker settings ---------------------------------------------------------------------------

QByteArrayList DevServerSettingsWords::trackerSettings(const DevServerFrame &frame)
{
    const QString word = frame.word();
    const QByteArray echo = settingsUtf8(frame.field(1));
    // Returns before the watch is looked up, so an unknown imei gets no failure reply either.
    if (word == QLatin1String("U_TRACKER_LATEST_LOCATION"))
        return {}; // no reply is expected
    if (word == QLatin1String("SET_GAME")) {
        const QVariantMap game = settingsDecode(frame.field(2, true)).toMap();
        const QString imei = game.value("imei").toString();
        if (!knows(imei))
            return {join({"R_SET_GAME", kFailed, echo, kUnknownWatch})};
        // The whole decoded request, with its imei, becomes the stored value, and the
        // SEND_GAME_STATUS push sends it out unchanged.
        stateRef(imei).insert("game", game);
        return {join({"R_SET_GAME", kSettingsOk, echo, kSaved})};
    }
    // The reply word is R_SET_TIME_MODE, which cannot be formed by putting "R_" before the request
    // word, so it is written out.
    if (word == QLatin1String("S_TIME_MODE")) {
        const QString imei = frame.field(2);
        if (!knows(imei))
            return {join({"R_SET_TIME_MODE", kFailed, echo, kUnknownWatch})};
        stateRef(imei).insert("hourTime24", frame.field(3).toInt());
        return {join({"R_SET_TIME_MODE", kSettingsOk, echo, kSaved})};
    }
    if (word == QLatin1String("RESET_TRACKER") || word == QLatin1String("S_DATETIME")) {
        const QString imei = frame.field(2);
        const QByteArray reply = "R_" + settingsUtf8(word);
        if (!knows(imei))
            return {join({reply, kFailed, echo, kUnknownWatch})};
        // Dropping the entry discards every saved setting of the watch at once; the next
        // stateRef() builds it again from the defaults and the world.
        if (word == QLatin1String("RESET_TRACKER"))
            mStates.remove(imei);
        else
            stateRef(imei).insert("dateTime", frame.field(3) + frame.field(4)); // "yyyyMMddHHmmss+0800"
        return {join({reply, kSettingsOk, echo, kSaved})};
    }
    // Only the two automatic power words get this far. Whatever is not the query is handled as a
    // save.
    const QVariantMap body = settingsDecode(frame.field(2, true)).toMap();
    const QString imei = body.value("imei").toString();
    const QByteArray reply = word == QLatin1String("MQ_AUTO_POWER") ? "R_MQ_AUTO_POWER" : "R_S_AUTO_POWER";
    if (!knows(imei))
        return {join({reply, kFailed, echo, kUnknownWatch})};
    // The single stored record is wrapped in a list because the reply carries an array.
    if (word == QLatin1String("MQ_AUTO_POWER"))
        return {join({reply, kSettingsOk, echo, json(QVariantList{stateRef(imei).value("autoPower")})})};
    // The request replaces the old record instead of being merged into it, so a field it leaves
    // out is missing from later answers. The reply repeats the saved object before the message.
    stateRef(imei).insert("autoPower", body);
    return {join({reply, kSettingsOk, echo, json(body), kSaved})};
}

// ---- work mode ----------------------------------------------------------------------------------

QByteArrayList DevServerSettingsWords::workMode(const DevServerFrame &frame)
{
    const QString word = frame.word();
    // The suffix selects a separate key, so saving the weekly mode does not touch the plain one.
    // Apart from the key and the reply word, both are handled alike.
    const bool weekly = word.endsWith(QLatin1String("_HV"));
    const QString key = weekly ? QStringLiteral("weeklyWorkMode") : QStringLiteral("workMode");
    const QByteArray echo = settingsUtf8(frame.field(1));
    const QByteArray reply = "R_" + settingsUtf8(word);
    const QVariantMap body = settingsDecode(frame.field(2, true)).toMap();
    const QString imei = body.value("imei").toString();
    if (word.startsWith(QLatin1String("Q_"))) {
        if (!imei.isEmpty() && !knows(imei))
            return {join({reply, kFailed, echo, kUnknownWatch})};
        QVariantList records;
        // Without an imei there is one record for each bound watch. Records go out as stored, so
        // the imei in each one is what tells the watches apart.
        for (const QString &one : imei.isEmpty() ? mServer.world().boundImeis() : QStringList{imei})
            records << stateRef(one).value(key);
        return {join({reply, kSettingsOk, echo, json(records)})};
    }
    if (!knows(imei))
        return {join({reply, kFailed, echo, kUnknownWatch})};
    // As with automatic power, the request replaces the stored record whole and is repeated in the
    // reply.
    stateRef(imei).insert(key, body);
    return {join({reply, kSettingsOk, echo, json(body), kSaved})};
}

// ---- activity -----------------------------------------------------------------------------------

QByteArrayList DevServerSettingsWords::activity(const DevServerFrame &frame)
{
    const QString word = frame.word();
    const QByteArray echo = settingsUtf8(frame.field(1));
    const QByteArray reply = "R_" + settingsUtf8(word);
    const QVariantMap body = settingsDecode(frame.field(2, true)).toMap();
    // When "wearerId" is present it decides and an imei in the same request is ignored. A wearer
    // that no watch has gives an empty imei and so the failure reply.
    const QString imei = body.contains("wearerId") ? imeiOfWearer(body.value("wearerId").toString()) : body.value("imei").toString();
    if (!knows(imei))
        return {join({reply, kFailed, echo, kUnknownWatch})};
    QVariantMap &watch = stateRef(imei);
    if (word == QLatin1String("S_ACT_CFG")) {
        watch.insert("stepsTarget", body.value("stepsTarget").toInt());
        return {join({reply, kSettingsOk, echo, kSaved})};
    }
    if (word == QLatin1String("G_ACT_CFG"))
        return {join({reply, kSettingsOk, echo, json(QVariantMap{{"wearerId", wearerIdOf(imei)}, {"stepsTarget", watch.value("stepsTarget")}})})};
    if (word == QLatin1String("G_DAILY_ACTIVITY")) {
        // One record per day of the range; the last day carries the watch's latest step count.
        const QDate from = QDate::fromString(body.value("dateFrom").toString(), "yyyyMMdd");
        const QDate to = QDate::fromString(body.value("dateTo").toString(), "yyyyMMdd");
        QVariantList days;
        // Invalid dates, or a start after the end, give an empty list. The range stops after 31
        // records: from 20240101 to 20240301 the last record is 20240131, and as the end day is
        // not reached, none of them uses the latest count.
        for (QDate day = from; day.isValid() && to.isValid() && day <= to && days.size() < 31; day = day.addDays(1)) {
            const bool last = day == to;
            // The current target is written into each record, also for past days, so changing it
            // changes the whole history that is reported.
            days << QVariantMap{{"activityDate", day.toString("yyyyMMdd")},
                                {"steps", last ? mServer.world().latestData(imei).value("act").toMap().value("ss").toInt()
                                               : DevServerStepHistory::stepsOn(imei, day, watch.value("stepsTarget").toInt())},
                                {"stepsTarget", watch.value("stepsTarget")}};
        }
        return {join({reply, kSettingsOk, echo, json(days)})};
    }
    return {}; // only the three words above come here
}

// ---- health (*_YN) ------------------------------------------------------------------------------

QByteArrayList DevServerSettingsWords::health(const DevServerFrame &frame)
{
    const QString word = frame.word();
    const QByteArray second = settingsUtf8(frame.field(1));
    const QVariantMap body = settingsDecode(frame.field(2, true)).toMap();
    const QString imei = body.value("imei").toString();
    const QByteArray reply = "A" + settingsUtf8(word);
    // The words beginning with "MQ_" repeat field 1 after the status; the others put the imei
    // there, followed by an empty field. The failure reply must follow the same split.
    const bool historyLayout = word.startsWith(QLatin1String("MQ_"));
    if (!knows(imei)) {
        return {historyLayout ? join({reply, kFailed, second, kUnknownWatch})
                              : join({reply, kFailed, settingsUtf8(imei), "", kUnknownWatch})};
    }
    QVariantMap &watch = stateRef(imei);
    // This is a copy of the health map, so a change counts only once it is inserted into the watch
    // again.
    QVariantMap settings = watch.value("health").toMap();
    // The settings are the sixth field of this reply, which is why two empty ones come before
    // them.
    if (word == QLatin1String("M_QS_YN"))
        return {join({reply, kSettingsOk, settingsUtf8(imei), "", "", json(settings)})};
    if (word == QLatin1String("M_SLS_YN") || word == QLatin1String("M_SPS_YN")) {
        // Merged key by key, unlike the work mode: a request that sends only "sleepEnable" changes
        // that and keeps the stored "sleepStartTime". Both words write to one map, so neither
        // wipes the other's fields.
        for (auto it = body.cbegin(); it != body.cend(); ++it)
            settings.insert(it.key(), it.value());
        watch.insert("health", settings);
        return {join({reply, kSettingsOk, settingsUtf8(imei), "", kSaved})};
    }
    if (word == QLatin1String("M_RT_YN")) {
        // Two lines are returned, the acceptance and then the measurement as a push, without the
        // scripted delay that tariffs have.
        return {join({reply, kSettingsOk, settingsUtf8(imei), "", settingsUtf8(QStringLiteral("已发送"))}), pushPayload("PM_RT_YN", imei)};
    }
    // The two remaining queries return one fixed record dated today, so the measured values are
    // the same at each call.
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    if (word == QLatin1String("MQ_RT_YN"))
        return {join({reply, kSettingsOk, second, json(QVariantList{QVariantMap{{"imei", imei}, {"heartRate", 78}, {"time", today + "0800"}}})})};
    // MQ_SPS_YN: answered in the history layout under AMQ_SPS_YN.
    return {join({reply, kSettingsOk, second, json(QVariantList{QVariantMap{{"imei", imei}, {"date", today}, {"deepSleep", 320}, {"lightSleep", 150}}})})};
}

// ---- pushes -------------------------------------------------------------------------------------

const QStringList &DevServerSettingsWords::pushWords()
{
    // Has to be kept in step with the branches of pushPayload() by hand. A word listed here
    // without a branch there would give an empty payload, which push() drops.
    static const QStringList words{"P_RI", "P_CM", "P_SMS_LOC", "P_AA", "P_TARIFFS", "P_MUTE_RANGE", "P_FORBID_RANGE",
                                   "P_ALARM_RING", "P_TM", "P_AUTO_POWER", "P_WORK_MODE", "P_WORK_MODE_HV",
                                   "SEND_GAME_STATUS", "PM_SLS_YN", "PM_RT_YN", "PM_SPS_YN"};
    return words;
}

// Builds the line for one push word from the watch's current settings, or returns nothing for a
// word it does not know. The shape depends on the word: most send a list with one record, some a
// bare object, so a branch cannot simply be copied for another word.
QByteArray DevServerSettingsWords::pushPayload(const QString &word, const QString &imei) const
{
    // Reads without creating an entry, as the method is const: a watch that was not used yet is
    // shown with the defaults and the world's settings.
    const QVariantMap watch = mStates.value(imei, withWorldSettings(imei));
    const QByteArray head = settingsUtf8(word) + "&";
    // Adds the imei to the given fields and wraps them in a list, for settings that are stored
    // without an imei.
    const auto one = [&imei](const QVariantMap &fields) {
        QVariantMap record = fields;
        record.insert("imei", imei);
        return QVariantList{record};
    };
    if (word == QLatin1String("P_RI"))
        return head + json(one({{"ringing", watch.value("ringMode")}}));
    if (word == QLatin1String("P_CM"))
        return head + json(one({{"connect_mode", watch.value("connectMode")}}));
    if (word == QLatin1String("P_SMS_LOC"))
        return head + json(one({{"sms_location", watch.value("smsLocation")}}));
    if (word == QLatin1String("P_AA"))
        return head + json(one({{"auto_type", watch.value("autoType")}, {"auto_time", watch.value("autoTime")}}));
    if (word == QLatin1String("P_TARIFFS")) {
        // Without an earlier query the type is 0, which chooses the balance text; another value
        // chooses the remaining data. The record is sent as an object, not in a list.
        const int selType = watch.value("lastTariffType", 0).toInt();
        const QString result = selType ? QStringLiteral("本月剩余流量1.2GB") : QStringLiteral("当前余额28.50元");
        return head + json(QVariantMap{{"imei", imei}, {"selType", selType}, {"result", result},
                                       {"currentTime", QDateTime::currentDateTime().toString("yyyyMMddHHmmss")}});
    }
    if (word == QLatin1String("P_MUTE_RANGE"))
        return head + json(one({{"mrs", watch.value("muteRanges")}}));
    if (word == QLatin1String("P_FORBID_RANGE"))
        return head + json(one({{"mrs", watch.value("forbidRanges")}}));
    if (word == QLatin1String("P_ALARM_RING"))
        return head + json(one({{"ars", watch.value("alarms")}}));
    // The hour format is stored as a number but sent as a text, so 1 goes out as "1".
    if (word == QLatin1String("P_TM"))
        return head + json(one({{"hourTime24", QString::number(watch.value("hourTime24").toInt())}}));
    // This record and the two work modes are stored with their imei, so they are wrapped in a list
    // directly instead of through one().
    if (word == QLatin1String("P_AUTO_POWER"))
        return head + json(QVariantList{watch.value("autoPower")});
    if (word == QLatin1String("P_WORK_MODE"))
        return head + json(QVariantList{watch.value("workMode")});
    if (word == QLatin1String("P_WORK_MODE_HV"))
        return head + json(QVariantList{watch.value("weeklyWorkMode")});
    // The stored game request is sent as a plain object, without a list around it.
    if (word == QLatin1String("SEND_GAME_STATUS"))
        return head + json(watch.value("game"));
    // The *_YN pushes carry their JSON in the third field.
    if (word == QLatin1String("PM_SLS_YN"))
        return head + settingsUtf8(imei) + "&" + json(one({{"msg", QStringLiteral("宝贝已经坐了很久了,该起来活动一下")}}));
    // The heart rate is sent as an object, while the PM_SLS_YN and PM_SPS_YN pushes send a list.
    if (word == QLatin1String("PM_RT_YN"))
        return head + settingsUtf8(imei) + "&" + json(QVariantMap{{"imei", imei}, {"heartRate", 78},
                                                          {"time", QDateTime::currentDateTime().toString("yyyyMMddHHmmss")}});
    if (word == QLatin1String("PM_SPS_YN"))
        return head + settingsUtf8(imei) + "&" + json(one({{"deepSleep", 320}, {"lightSleep", 150}}));
    return {};
}

void DevServerSettingsWords::push(const QString &word, const QString &imei)
{
    const QByteArray payload = pushPayload(word, imei);
    // An unknown word gives an empty payload and ends here without sending or reporting anything.
    if (!payload.isEmpty())
        mServer.push(payload);
}
