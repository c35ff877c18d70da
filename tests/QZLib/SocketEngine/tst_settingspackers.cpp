/*
 * Calls the packers of the watch, tariff, silent-period, tracker, work-mode, activity and health
 * commands and compares the exact payload text that reaches the sender. A table pairs each call
 * with its expected text; a test runs one row, fills in the stamp and imei and compares the result
 * with what the fixture recorded. The clock has to be fixed first, because many payloads carry a
 * time stamp. Further tests check that malformed values send nothing, that a missing connection is
 * reported as false, and that words and request ids are found in the registered table.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZLL_SocketSetting.h"
#include "QZ_GlobalData.h"
#include "QZ_SocketActivity.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketFeeAlertNet.h"
#include "QZ_SocketSetTracker.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SocketWatchTC.h"
#include "SettingsCommandFixture.h"

#include <functional>

namespace {
const QString X = QString::fromLatin1(SettingsCommandFixture::kImei);

// The shape the id-routed packers take: the request id beside a "para" map that holds the values.
QVariantMap record(int id, const QVariantMap &para)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("para"), para}};
}

// Text packers reached through the request id, as the engine reaches them.
std::function<void()> routed(int id, const QVariantMap &para)
{
    // Captured by value, because the closure is kept in a static list and runs long after routed()
    // has returned. It builds its own table on each run, so it needs nothing from the test object.
    return [id, para] {
        QZ_SocketCommandTable table;
        QZ_SocketCommandRegistry::registerAll(table);
        QZ_SocketPackageSender::send(table.packer(id)(record(id, para)));
    };
}

// A model and software version for which the full-day command does send the weekly form. The row
// with productId "q50" is the counterpart, for which nothing is sent.
QVariantMap weeklyWatch()
{
    return {{"imei", X}, {"productId", "P3902"}, {"sVer", "sv10_20250101"}};
}

// Saves a set array of a single entry with only a key and a value. A setting that needs more
// fields, such as the "enabled" of sleepPeriod, has to be saved directly.
void cacheSetting(const QString &key, const QVariant &value)
{
    QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(X, {QVariantMap{{"key", key}, {"value", value}}});
}

struct Row {
    const char *name;
    std::function<void()> call;
    // Empty means that nothing may be sent. Where the second section is not the stamp, the row
    // spells it out, as with 8104 for the full day, 8051 for today's activity or the imei for the
    // sit reminder, so a stamp put there by mistake fails.
    QString expected; // "{stamp}" and "{imei}" stand for the request stamp and the watch
};

// Builds the list once, on first use, and hands out the same list afterwards. The closures run
// only when their row is tested, so whatever they put in the cache comes after that row's init().
const QList<Row> &rows()
{
    // The immediate commands name the imei twice, as a section and inside the "*" text. Levels 2,
    // 3 and 4 have their own words, and the levels tested outside them, 0 and 5, fall back to
    // "one". Switching without an alert changes the id to 8014 in place of 8011 or 8010, while the
    // command text stays the same.
    static const QList<Row> all{
        // Immediate watch commands
        {"locate now", [] { QZ_SocketWatchDo::packageWatchDo_Loc(X); }, "CMD&8007&{imei}&vq*cxwz*{imei}*"},
        {"call back", [] { QZ_SocketWatchDo::packageWatchDo_DialWithMobile(X, "+8613800000000"); },
         "CMD&8008&{imei}&vq*dhjt*+8613800000000*1*{imei}*"},
        {"belt on", [] { QZ_SocketWatchDo::packageWatchDo_SetBeltSwithWithImei(true, X); }, "CMD&8009&{imei}&vq*bdjc*kq*{imei}*"},
        {"belt off", [] { QZ_SocketWatchDo::packageWatchDo_SetBeltSwithWithImei(false, X); }, "CMD&8009&{imei}&vq*bdjc*gb*{imei}*"},
        {"collision on", [] { QZ_SocketWatchDo::packageWatchDo_SetCillSwithWithImei(true, X); }, "CMD&8010&{imei}&vq*pzjc*kq*{imei}*"},
        {"collision off", [] { QZ_SocketWatchDo::packageWatchDo_SetCillSwithWithImei(false, X); }, "CMD&8010&{imei}&vq*pzjc*gb*{imei}*"},
        {"continuous locating on", [] { QZ_SocketWatchDo::packageWatchDo_SetContineLocSwithWithImei(true, X); },
         "CMD&8011&{imei}&vq*wzgz*kq*{imei}*"},
        {"continuous locating off", [] { QZ_SocketWatchDo::packageWatchDo_SetContineLocSwithWithImei(false, X); },
         "CMD&8011&{imei}&vq*wzgz*gb*{imei}*"},
        {"collision level 4", [] { QZ_SocketWatchDo::packageWatchDo_SetCillLevelWithImei(4, X); }, "CMD&8013&{imei}&vq*pzjc*dj*four*{imei}*"},
        {"collision level 3", [] { QZ_SocketWatchDo::packageWatchDo_SetCillLevelWithImei(3, X); }, "CMD&8013&{imei}&vq*pzjc*dj*three*{imei}*"},
        {"collision level 2", [] { QZ_SocketWatchDo::packageWatchDo_SetCillLevelWithImei(2, X); }, "CMD&8013&{imei}&vq*pzjc*dj*two*{imei}*"},
        {"collision level 0 is one", [] { QZ_SocketWatchDo::packageWatchDo_SetCillLevelWithImei(0, X); }, "CMD&8013&{imei}&vq*pzjc*dj*one*{imei}*"},
        {"collision level 5 is one", [] { QZ_SocketWatchDo::packageWatchDo_SetCillLevelWithImei(5, X); }, "CMD&8013&{imei}&vq*pzjc*dj*one*{imei}*"},
        {"continuous locating with alert", [] { QZ_SocketWatchDo::packageWatchDo_SetContineLocSwithWithImeiNeedAlert(true, X, true); },
         "CMD&8011&{imei}&vq*wzgz*kq*{imei}*"},
        {"continuous locating without alert", [] { QZ_SocketWatchDo::packageWatchDo_SetContineLocSwithWithImeiNeedAlert(false, X, false); },
         "CMD&8014&{imei}&vq*wzgz*gb*{imei}*"},
        {"collision without alert", [] { QZ_SocketWatchDo::packageWatchDo_SetCillSwithWithImeiNeedAlert(true, X, false); },
         "CMD&8014&{imei}&vq*pzjc*kq*{imei}*"},
        {"collision with alert", [] { QZ_SocketWatchDo::packageWatchDo_SetCillSwithWithImeiNeedAlert(false, X, true); },
         "CMD&8010&{imei}&vq*pzjc*gb*{imei}*"},
        {"step upload", [] { QZ_SocketWatchDo::packageWatchDo_UploadStep(X); }, "CMD&8015&{imei}&vq*upjb*up*{imei}*"},
        {"snapshot", [] { QZ_SocketWatchDo::packageWatchDo_Capture(X); }, "CMD&8016&{imei}&vq*updi*up*{imei}*"},

        // Tariff, ring, connect mode, SMS location, auto answer
        {"fee query without the watch's number", [] { QZ_SocketFeeAlertNet::packetQueryTrackerFeeWithContent(X, "0"); },
         "Q_TARIFFS&{stamp}&{imei}&0"},
        {"fee query with the watch's number",
         [] {
             // The number comes from the cached device, so it has to be stored before the call. It
             // is added as a last section after the "1"; in the row above, with "0" and no device
             // cached, the text ends at that flag.
             QZ_GlobalData::shareQZData()->saveNewDeviceArray({QVariantMap{{"imei", X}, {"mobile", "13900000001"}}});
             QZ_SocketFeeAlertNet::packetQueryTrackerFeeWithContent(X, "1");
         },
         "Q_TARIFFS&{stamp}&{imei}&1&13900000001"},
        {"ring mode", [] { QZ_SocketFeeAlertNet::packetSetTrackerRingMethod({{"para", QVariantMap{{"imei", X}, {"set", QVariantMap{{"key", "ring_mode"}, {"value", "2"}}}}}}); },
         "S_RING_MODE&{stamp}&{imei}&2"},
        {"connect mode", [] { QZ_SocketFeeAlertNet::packetSetTrackerLinkNetMethod({{"para", QVariantMap{{"imei", X}, {"set", QVariantMap{{"key", "connect_mode"}, {"value", "1"}}}}}}); },
         "S_CONNECT_MODE&{stamp}&{\"connect_mode\":\"1\",\"imei\":\"{imei}\"}"},
        {"SMS location", [] { QZ_SocketFeeAlertNet::socketPackageSetSmsLocWithFlag(X, 1); },
         "S_SMS_LOC&{stamp}&{\"imei\":\"{imei}\",\"sms_location\":\"1\"}"},
        {"auto answer", [] { QZ_SocketFeeAlertNet::socketPackageSetPaLocWithFlagWithTime(X, 1, 5); }, "S_AUTO_ANSWER&{stamp}&{imei}&1&5"},

        // Silent periods, forbid ranges, alarms
        {"silent-period query (8045)", routed(8045, {{"imei", X}}), "Q_MUTE_RANGE&{stamp}&{\"imei\":\"{imei}\"}"},
        {"silent periods (8044)",
         routed(8044, {{"imei", X},
                       {"mrs", QVariantList{QVariantMap{{"muteBg", "0800"}, {"muteEd", "1600"}, {"index", "0"}, {"enabled", 1}},
                                            QVariantMap{{"muteBg", "08"}, {"muteEd", "1600"}, {"index", "1"}, {"enabled", 0}}}}}),
         "S_MUTE_RANGE&{stamp}&{\"imei\":\"{imei}\",\"mrs\":[{\"enable\":1,\"no\":\"1\",\"range\":\"08001600\"},{\"enable\":0,\"no\":\"2\"}]}"},
        {"forbid-range query", [] { QZ_SocketSilentTime::packageNewQuerySilentRange(X); }, "Q_FORBID_RANGE&{stamp}&{\"imei\":\"{imei}\"}"},
        {"forbid-range query without imei", [] { QZ_SocketSilentTime::packageNewQuerySilentRange(""); }, "Q_FORBID_RANGE&{stamp}"},
        {"forbid ranges passed through",
         [] {
             // These ranges leave with the fields they came with. The silent periods of 8044 are
             // rebuilt instead: index "0" becomes no "1", "0800" and "1600" join into "08001600",
             // and a period whose start is only "08" is sent without a range. The sorted order of
             // the keys comes from QJsonObject.
             QZ_SocketSilentTime::packageNewSetSilentRange(
                 {{"imei", X}, {"mrs", QVariantList{QVariantMap{{"no", 1}, {"enabled", 1}, {"range", "08001600"}, {"week", "1111100"}}}}});
         },
         "S_FORBID_RANGE&{stamp}&{\"imei\":\"{imei}\",\"mrs\":[{\"enabled\":1,\"no\":1,\"range\":\"08001600\",\"week\":\"1111100\"}]}"},
        {"forbid ranges empty", [] { QZ_SocketSilentTime::packageNewSetSilentRange({}); }, "S_FORBID_RANGE&{stamp}"},
        {"alarm query", [] { QZ_SocketSilentTime::packageQueryWatchAlarm(X); }, "Q_ALARM_RING&{stamp}&{\"imei\":\"{imei}\"}"},
        {"alarm query without imei echoes 8106", [] { QZ_SocketSilentTime::packageQueryWatchAlarm(""); }, "Q_ALARM_RING&8106"},
        {"alarms",
         [] {
             // The alarm list is wrapped under "ars" with the imei beside it, and the values keep
             // their JSON types: true stays a bool and 2 a number.
             QZ_SocketSilentTime::packageSetWatchAlarmWithImei(
                 {QVariantMap{{"enabled", true}, {"time", "0630"}, {"ringType", 2}, {"week", "1111100"}}}, X);
         },
         "S_ALARM_RING&{stamp}&{\"ars\":[{\"enabled\":true,\"ringType\":2,\"time\":\"0630\",\"week\":\"1111100\"}],\"imei\":\"{imei}\"}"},

        // Feedback: the text travels as JSON, so "&" and quotes stay inside it
        {"feedback (8085)", routed(8085, {{"contact", "13800000000"}, {"content", "定位\"很准\"&快"}}),
         "C_FEEDBACK&{stamp}&{\"contact\":\"13800000000\",\"content\":\"定位\\\"很准\\\"&快\"}"},

        // Tracker settings
        {"factory reset (8047)", routed(8047, {{"imei", X}}), "RESET_TRACKER&{stamp}&{imei}"},
        {"game switch (8068)", routed(8068, {{"imei", X}, {"gameName", "mfb"}, {"hand", "r"}, {"swh", 1}}),
         "SET_GAME&{stamp}&{\"enable\":true,\"game\":2,\"hand\":1,\"imei\":\"{imei}\"}"},
        {"game switch with unknown names", routed(8068, {{"imei", X}, {"gameName", "chess"}, {"hand", "x"}, {"swh", "0"}}),
         "SET_GAME&{stamp}&{\"enable\":false,\"game\":0,\"hand\":0,\"imei\":\"{imei}\"}"},
        {"game token", [] { QZ_SocketSetTracker::packageSetGameStatusWithHandWithSwhWithImei(1, 0, true, X); },
         "SET_GAME&{imei}_101&{\"enable\":true,\"game\":1,\"hand\":0,\"imei\":\"{imei}\"}"},
        {"date and time without a time: stamp, imei and the zone",
         [] { QZ_SocketPackageSender::send(QZ_SocketSetTracker::packetSetDataTime(record(8046, {{"imei", X}}))); },
         "S_DATETIME&{stamp}&{imei}&+0800"},
        {"date and time: the given phone time as it is, zone +0800 always",
         [] {
             // The given time becomes a section of its own between the imei and the zone. Without
             // a time, as in the row above, that section is left out altogether, so the zone moves
             // up one place.
             QZ_SocketPackageSender::send(
                 QZ_SocketSetTracker::packetSetDataTime(record(8046, {{"imei", X}, {"time", "20261231170000"}})));
         },
         "S_DATETIME&{stamp}&{imei}&20261231170000&+0800"},
        {"24-hour clock", [] { QZ_SocketSetTracker::packageSetDateTimeModeWith24TimeMode(X, true); }, "S_TIME_MODE&{imei}_1&{imei}&1"},
        {"12-hour clock", [] { QZ_SocketSetTracker::packageSetDateTimeModeWith24TimeMode(X, false); }, "S_TIME_MODE&{imei}_0&{imei}&0"},
        {"auto power query", [] { QZ_SocketSetTracker::queryAutoPowerSetting(X); }, "MQ_AUTO_POWER&{stamp}&{\"imei\":\"{imei}\"}"},
        {"auto power save",
         [] {
             // The record goes out with its values as given: enable stays the number 1 here and is
             // not turned into true, unlike the switch of the game command.
             QZ_SocketSetTracker::saveAutoPowerSetting(
                 {{"imei", X}, {"enable", 1}, {"bootTime", "0700"}, {"shutdownTime", "2200"}, {"week", "1111111"}});
         },
         "S_AUTO_POWER&{stamp}&{\"bootTime\":\"0700\",\"enable\":1,\"imei\":\"{imei}\",\"shutdownTime\":\"2200\",\"week\":\"1111111\"}"},
        {"phone position without a cached fix", [] { QZ_SocketSetTracker::packetAgeUpdateTrackerLatestLocationWithImeiWithLatWithLon(X, 22.5, 114.25); },
         "U_TRACKER_LATEST_LOCATION&{stamp}&{\"imei\":\"{imei}\",\"latitude\":22.5,\"longitude\":114.25,\"mapType\":\"4\"}"},
        {"phone position over a WiFi fix",
         [] {
             // A cached fix with locType 2 does not hold back the phone's position. The longitude
             // sent is the phone's 114.25 and not the cached 114.1.
             QZ_GlobalData::shareQZData()->saveOneDeviceLatestDataWithImei({{"imei", X}, {"loc", QVariantMap{{"locType", 2}, {"lat", 22.5}, {"lon", 114.1}}}}, X);
             QZ_SocketSetTracker::packetAgeUpdateTrackerLatestLocationWithImeiWithLatWithLon(X, 22.5, 114.25);
         },
         "U_TRACKER_LATEST_LOCATION&{stamp}&{\"imei\":\"{imei}\",\"latitude\":22.5,\"longitude\":114.25,\"mapType\":\"4\"}"},
        {"phone position over a GPS fix is not sent",
         [] {
             // Differs from the row above only in locType 0, and that alone stops the sending. The
             // fix has to be cached before the packer is called, since the packer decides by it.
             QZ_GlobalData::shareQZData()->saveOneDeviceLatestDataWithImei({{"imei", X}, {"loc", QVariantMap{{"locType", 0}, {"lat", 22.5}, {"lon", 114.1}}}}, X);
             QZ_SocketSetTracker::packetAgeUpdateTrackerLatestLocationWithImeiWithLatWithLon(X, 22.5, 114.25);
         },
         ""},

        // Work mode
        {"work-mode query", [] { QZ_SocketWatchTC::packageQueryWorkmodeData(X); }, "Q_WORK_MODE&{stamp}&{\"imei\":\"{imei}\"}"},
        {"work-mode query for every watch", [] { QZ_SocketWatchTC::packageQueryWorkmodeData(""); }, "Q_WORK_MODE&{stamp}"},
        {"work mode interval 600 stays 600", [] { QZ_SocketWatchTC::packageSetWorkmodeData({{"imei", X}, {"mode", 1}, {"interval", 600}}); },
         "S_WORK_MODE&{stamp}&{\"imei\":\"{imei}\",\"interval\":600,\"mode\":1}"},
        {"work mode interval 3600 becomes 60", [] { QZ_SocketWatchTC::packageSetWorkmodeData({{"imei", X}, {"mode", 1}, {"interval", "3600"}}); },
         "S_WORK_MODE&{stamp}&{\"imei\":\"{imei}\",\"interval\":60,\"mode\":1}"},
        {"work mode interval 1800 stays 1800", [] { QZ_SocketWatchTC::packageSetWorkmodeData({{"imei", X}, {"mode", 1}, {"interval", 1800}}); },
         "S_WORK_MODE&{stamp}&{\"imei\":\"{imei}\",\"interval\":1800,\"mode\":1}"},
        {"work mode for the selected watch",
         [] {
             // The record passed below names no watch, so the imei in the payload can only come
             // from the current device set here.
             QZ_GlobalData::shareQZData()->setMCurDeviceInfo({{"imei", X}});
             QZ_SocketWatchTC::packageSetWorkmodeData({{"mode", 2}});
         },
         "S_WORK_MODE&{stamp}&{\"imei\":\"{imei}\",\"mode\":2}"},
        {"weekly query for every watch echoes 8102", [] { QZ_SocketWatchTC::packageNewQueryWorkMode(""); }, "Q_WORK_MODE_HV&8102"},
        {"weekly query", [] { QZ_SocketWatchTC::packageNewQueryWorkMode(X); }, "Q_WORK_MODE_HV&{stamp}&{\"imei\":\"{imei}\"}"},
        {"weekly defaults", [] { QZ_SocketWatchTC::packageNewSetQueryWorkMode({{"imei", X}}); },
         "S_WORK_MODE_HV&{stamp}&{\"imei\":\"{imei}\",\"interval\":30,\"intervalEnabled\":false,\"intervalRange\":[{\"enable\":false,\"no\":1,"
         "\"range\":\"00001100\",\"week\":\"1111111\"}],\"mode\":0,\"sleepEnabled\":false,\"sleepEndTime\":\"0600\",\"sleepStartTime\":\"0001\"}"},
        {"weekly record with interval 3600",
         [] {
             // Missing and empty values are treated differently by field: the empty sleepEndTime
             // falls back to "0600", while the empty intervalRange is sent as an empty list and
             // not replaced by the default range of the row above. The interval 3600 is sent as
             // 60.
             QZ_SocketWatchTC::packageNewSetQueryWorkMode({{"imei", X}, {"mode", 3}, {"interval", 3600}, {"sleepEnabled", true},
                                                           {"sleepStartTime", "2200"}, {"sleepEndTime", ""}, {"intervalEnabled", true},
                                                           {"intervalRange", QVariantList{}}});
         },
         "S_WORK_MODE_HV&{stamp}&{\"imei\":\"{imei}\",\"interval\":60,\"intervalEnabled\":true,\"intervalRange\":[],\"mode\":3,"
         "\"sleepEnabled\":true,\"sleepEndTime\":\"0600\",\"sleepStartTime\":\"2200\"}"},
        {"full day with 10 cached minutes sends 600",
         [] {
             // The device has to be cached first, because its model and version decide whether the
             // weekly form is sent at all.
             QZ_GlobalData::shareQZData()->saveNewDeviceArray({weeklyWatch()});
             // Cached minutes are multiplied by 60 for sending: 10 gives 600.
             cacheSetting("locInterval", 10);
             // The cached mode is carried into the payload; the two rows below cache none and send
             // mode 0.
             cacheSetting("locMode", 2);
             // The period is cut in the middle, "22000630" into start "2200" and end "0630". Its
             // "enabled" sits beside the value in the same entry and becomes sleepEnabled.
             QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(
                 X, {QVariantMap{{"key", "sleepPeriod"}, {"value", "22000630"}, {"enabled", false}}});
             QZ_SocketWatchTC::packageSetFullTimeContinueLoc(X);
         },
         "S_WORK_MODE_HV&8104&{\"imei\":\"{imei}\",\"interval\":600,\"intervalEnabled\":true,\"intervalRange\":[{\"enable\":true,\"no\":1,"
         "\"range\":\"00002359\",\"week\":\"1111111\"}],\"mode\":2,\"sleepEnabled\":false,\"sleepEndTime\":\"0630\",\"sleepStartTime\":\"2200\"}"},
        {"full day with 60 cached minutes sends 60",
         [] {
             QZ_GlobalData::shareQZData()->saveNewDeviceArray({weeklyWatch()});
             // 60 minutes would give 3600, which is sent as 60, as in the work-mode rows above,
             // where 600 and 1800 pass unchanged.
             cacheSetting("locInterval", 60);
             // With no sleepPeriod cached, the full day sends sleep enabled from "0000" to "0600".
             // These are not the weekly defaults, which send it disabled and starting at "0001".
             QZ_SocketWatchTC::packageSetFullTimeContinueLoc(X);
         },
         "S_WORK_MODE_HV&8104&{\"imei\":\"{imei}\",\"interval\":60,\"intervalEnabled\":true,\"intervalRange\":[{\"enable\":true,\"no\":1,"
         "\"range\":\"00002359\",\"week\":\"1111111\"}],\"mode\":0,\"sleepEnabled\":true,\"sleepEndTime\":\"0600\",\"sleepStartTime\":\"0000\"}"},
        {"full day with nothing cached sends 300",
         [] {
             // Only the device is cached, so interval, mode and sleep period all come from the
             // packer's own fallbacks, with 300 as the interval.
             QZ_GlobalData::shareQZData()->saveNewDeviceArray({weeklyWatch()});
             QZ_SocketWatchTC::packageSetFullTimeContinueLoc(X);
         },
         "S_WORK_MODE_HV&8104&{\"imei\":\"{imei}\",\"interval\":300,\"intervalEnabled\":true,\"intervalRange\":[{\"enable\":true,\"no\":1,"
         "\"range\":\"00002359\",\"week\":\"1111111\"}],\"mode\":0,\"sleepEnabled\":true,\"sleepEndTime\":\"0600\",\"sleepStartTime\":\"0000\"}"},
        {"full day for a model without the weekly form is not sent",
         [] {
             // The imei is the same as in the rows above; only the product and version differ, and
             // they are enough for the command to be dropped.
             QZ_GlobalData::shareQZData()->saveNewDeviceArray({QVariantMap{{"imei", X}, {"productId", "q50"}, {"sVer", "sv1_x"}}});
             QZ_SocketWatchTC::packageSetFullTimeContinueLoc(X);
         },
         ""},

        // Activity
        {"step target (8048)", routed(8048, {{"wearID", 5001}, {"targetSteps", 9000}}),
         "S_ACT_CFG&{stamp}&{\"stepsTarget\":9000,\"wearerId\":5001}"},
        {"step target query (8049)", routed(8049, {{"imei", X}}), "G_ACT_CFG&{stamp}&{\"imei\":\"{imei}\"}"},
        {"daily activity cuts dates to the day (8050)", routed(8050, {{"wearID", 5001}, {"dateFrom", "20260301000000"}, {"dateTo", "20260305"}}),
         "G_DAILY_ACTIVITY&{stamp}&{\"dateFrom\":\"20260301\",\"dateTo\":\"20260305\",\"wearerId\":5001}"},
        {"today's activity echoes 8051", [] { QZ_SocketActivity::socketPackageGetTodayActivityWithToday(5001, "20260305090708"); },
         "G_DAILY_ACTIVITY&8051&{\"dateFrom\":\"20260305\",\"dateTo\":\"20260305\",\"wearerId\":5001}"},

        // Health
        {"health settings query", [] { QZLL_SocketSetting::packageLLSocketQuerySetting(X); }, "M_QS_YN&{stamp}&{\"imei\":\"{imei}\"}"},
        {"health settings query without imei", [] { QZLL_SocketSetting::packageLLSocketQuerySetting(""); }, "M_QS_YN&{stamp}"},
        {"sit reminder", [] { QZLL_SocketSetting::packageLLSocketSaveSitAlarm({{"imei", X}, {"sitHourEnable", "1"}, {"sitHourInterval", "60"}}); },
         "M_SLS_YN&{imei}&{\"imei\":\"{imei}\",\"sitHourEnable\":\"1\",\"sitHourInterval\":\"60\"}"},
        {"heart-rate check puts the imei where the stamp goes", [] { QZLL_SocketSetting::packageLLSocketRequestCheckHeartWithInterval(X, 30); },
         "M_RT_YN&{imei}&{\"heartRate\":30,\"imei\":\"{imei}\"}"},
        {"heart-rate history", [] { QZLL_SocketSetting::packageLLSocketQueryHeartHistoryWithStartTimeWithEndTime(X, "20260301", ""); },
         "MQ_RT_YN&{stamp}&{\"imei\":\"{imei}\",\"stratTime\":\"20260301\"}"},
        {"sleep setting", [] { QZLL_SocketSetting::packageLLSocketSaveSleepSetting({{"imei", X}, {"sleepEnable", "1"}}); },
         "M_SPS_YN&{imei}&{\"imei\":\"{imei}\",\"sleepEnable\":\"1\"}"},
        {"sleep history", [] { QZLL_SocketSetting::packageLLSocketQuerySleepHistory({{"imei", X}}); }, "MQ_SPS_YN&{imei}&{\"imei\":\"{imei}\"}"},
    };
    return all;
}
} // namespace

// Each test gets its own fixture, which records the payloads that would have left and can pretend
// that the connection is down.
class TstSettingsPackers : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsCommandFixture> fixture;

private slots:
    void init()
    {
        QZTestWorld::reset();
        // The expected text takes its stamp from the same fixture, so fixing the clock keeps both
        // sides equal however long a row takes.
        SettingsCommandFixture::fixClock();
        // Created anew for each row, so payloads recorded by an earlier row cannot mix into the
        // comparison of the whole list.
        fixture = std::make_unique<SettingsCommandFixture>();
    }

    void cleanup() { fixture.reset(); }

    void payloadTexts_data()
    {
        QTest::addColumn<int>("row");
        // The column carries only the index, so Row and its closure need not be known to Qt's
        // meta-type system. The test looks the row up again in the same static list.
        for (int i = 0; i < rows().size(); ++i)
            QTest::newRow(rows()[i].name) << i;
    }

    void payloadTexts()
    {
        QFETCH(int, row);
        rows()[row].call();
        QString expected = rows()[row].expected;
        expected.replace("{stamp}", SettingsCommandFixture::stamp());
        // Replaces all occurrences, which the watch commands need:
        // "CMD&8007&{imei}&vq*cxwz*{imei}*" holds the imei twice.
        expected.replace("{imei}", X);
        // The whole list is compared, so a payload sent twice fails too. An empty expected text
        // becomes an empty list and not a list holding one empty string.
        QCOMPARE(fixture->sent, expected.isEmpty() ? QStringList{} : QStringList{expected});
    }

    // Values that travel bare between "&" or "*" are checked first; nothing leaves otherwise.
    void refusesWhatCannotTravel_data()
    {
        QTest::addColumn<int>("which");
        // Paired by position with the calls in the test below. A new case has to go to the same
        // place in both lists, as a shift would run calls under the wrong name, and a name without
        // a call would index past the end.
        const char *names[] = {"call back to a number with &",
                               "call back to a number with *",
                               "call back to no number",
                               "belt for an imei with *",
                               "locate without imei",
                               "fee query for an imei with &",
                               "fee query when the watch's number is not a phone number",
                               "ring mode that is not a number",
                               "reset for an imei that is not digits",
                               "date and time with a time that is not a time",
                               "clock mode without imei",
                               "game token for an imei with _",
                               "sit reminder without imei",
                               "heart-rate check for an imei with &",
                               "alarms without imei",
                               "silent periods with one lacking its switch",
                               "today's activity without wearer"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i;
    }

    void refusesWhatCannotTravel()
    {
        QFETCH(int, which);
        // The refused characters are those that separate values in the payload: "138&0000" would
        // be read as two sections, and "138*0000" would split the command text. The "_" matters
        // for the game token, which joins the imei and the digits, as in "{imei}_101" for game 1,
        // hand 0 and switch on.
        const QList<std::function<bool()>> calls{
            [] { return QZ_SocketWatchDo::packageWatchDo_DialWithMobile(X, "138&0000"); },
            [] { return QZ_SocketWatchDo::packageWatchDo_DialWithMobile(X, "138*0000"); },
            [] { return QZ_SocketWatchDo::packageWatchDo_DialWithMobile(X, ""); },
            [] { return QZ_SocketWatchDo::packageWatchDo_SetBeltSwithWithImei(true, "86000*1"); },
            [] { return QZ_SocketWatchDo::packageWatchDo_Loc(""); },
            [] { return QZ_SocketFeeAlertNet::packetQueryTrackerFeeWithContent(X + "&1", "0"); },
            [] {
                // The bad value here comes from the cache and not from the caller. The query is
                // refused although the imei is well formed and the content is "0".
                QZ_GlobalData::shareQZData()->saveNewDeviceArray({QVariantMap{{"imei", X}, {"mobile", "139&1"}}});
                return QZ_SocketFeeAlertNet::packetQueryTrackerFeeWithContent(X, "0");
            },
            [] { return QZ_SocketFeeAlertNet::packetSetTrackerRingMethod({{"para", QVariantMap{{"imei", X}, {"set", QVariantMap{{"value", "1&2"}}}}}}); },
            [] { return QZ_SocketPackageSender::send(QZ_SocketSetTracker::packageResetWatch(record(8047, {{"imei", "watch-1"}}))); },
            [] { return QZ_SocketPackageSender::send(QZ_SocketSetTracker::packetSetDataTime(record(8046, {{"imei", X}, {"time", "tomorrow"}}))); },
            [] { return QZ_SocketSetTracker::packageSetDateTimeModeWith24TimeMode("", true); },
            [] { return QZ_SocketSetTracker::packageSetGameStatusWithHandWithSwhWithImei(0, 0, true, X + "_9"); },
            [] { return QZLL_SocketSetting::packageLLSocketSaveSitAlarm({{"sitHourEnable", "1"}}); },
            [] { return QZLL_SocketSetting::packageLLSocketRequestCheckHeartWithInterval(X + "&M_QS_YN", 30); },
            [] { return QZ_SocketSilentTime::packageSetWatchAlarmWithImei({}, ""); },
            [] {
                // The period lacks "enabled". The accepted periods in the rows above carry it as 1
                // or 0, so a missing switch is refused and not taken as off. This packer returns
                // its text, so the refusal shows in the result of send().
                return QZ_SocketPackageSender::send(QZ_SocketSilentTime::packageSetSilentTime(
                    record(8044, {{"imei", X}, {"mrs", QVariantList{QVariantMap{{"muteBg", "0800"}, {"muteEd", "1600"}, {"index", "0"}}}}})));
            },
            [] { return QZ_SocketActivity::socketPackageGetTodayActivityWithToday(QVariant(), "20260305"); },
        };
        // Both checks are needed: the first proves that the caller is told, the second that
        // nothing went out before the refusal.
        QVERIFY(!calls[which]());
        QVERIFY(fixture->sent.isEmpty());
    }

    // A packer whose request cannot leave says so.
    void reportsFailureWithoutConnection()
    {
        // The arguments below are well formed, so a false result can only come from the
        // connection. The three calls go through packers of different command classes.
        fixture->connectionUp = false;
        QVERIFY(!QZ_SocketWatchDo::packageWatchDo_Loc(X));
        QVERIFY(!QZ_SocketSetTracker::packageSetDateTimeModeWith24TimeMode(X, true));
        QVERIFY(!QZLL_SocketSetting::packageLLSocketQuerySetting(X));

        // And so does the real way out while the shared engine has no connection.
        QZ_SocketPackageSender::setSink({});
        // With the sink taken away, the request goes to the shared engine, which has no connection
        // here, and the packers must still return false.
        QVERIFY(!QZ_SocketWatchDo::packageWatchDo_Loc(X));
        QVERIFY(!QZ_SocketWatchTC::packageNewQueryWorkMode(X));
        // Removes the shared engine again, so that it does not live on into later tests.
        QZ_SocketEngine::destoryShareSocket();
    }

    void everyWordAndIdIsRouted()
    {
        // Looking up words and ids needs only a filled table, with neither an engine nor a
        // connection.
        QZ_SocketCommandTable table;
        QZ_SocketCommandRegistry::registerAll(table);
        // Kept by hand and apart from the registration, so a word that drops out of the registry
        // is reported here by name. A newly registered word is not covered until it is added.
        const QStringList words{
            "ACM", "R_Q_MUTE_RANGE", "P_MUTE_RANGE", "R_S_MUTE_RANGE", "R_RESET_TRACKER", "R_SET_GAME", "R_S_ACT_CFG",
            "R_G_ACT_CFG", "R_G_DAILY_ACTIVITY", "R_CHECK_INSURANCE_INFO", "R_C_INSURANCE_POLICY", "R_Q_WORK_MODE",
            "P_WORK_MODE", "R_S_WORK_MODE", "SEND_GAME_STATUS", "P_TARIFFS", "R_Q_TARIFFS", "R_S_DATETIME",
            "R_S_CONNECT_MODE", "P_CM", "R_S_RING_MODE", "P_RI", "R_S_SMS_LOC", "P_SMS_LOC", "R_S_AUTO_ANSWER", "P_AA",
            "R_SET_TIME_MODE", "P_TM", "R_S_FORBID_RANGE", "R_Q_FORBID_RANGE", "P_FORBID_RANGE", "R_Q_WORK_MODE_HV",
            "P_WORK_MODE_HV", "R_S_WORK_MODE_HV", "R_Q_ALARM_RING", "R_S_ALARM_RING", "P_ALARM_RING", "P_AUTO_POWER",
            "R_MQ_AUTO_POWER", "R_S_AUTO_POWER", "AM_QS_YN", "AM_SLS_YN", "PM_SLS_YN", "AM_RT_YN", "PM_RT_YN", "AMQ_RT_YN",
            "AM_SPS_YN", "PM_SPS_YN", QZLL_SocketSetting::kSleepHistoryReplyWord};
        // Checks only that a parser exists for the word, not what it makes of a payload.
        for (const QString &word : words)
            QVERIFY2(table.parser(word), qPrintable(word));
        // Id 8046 is looked up through the table only here, because the date and time rows call
        // their packer directly. Id 8085 is not in this list, but its feedback row goes through
        // the table.
        for (int id : {8044, 8045, 8046, 8047, 8048, 8049, 8050, 8068})
            QVERIFY2(table.packer(id), qPrintable(QString::number(id)));
    }
};

QZ_TEST_REGISTER(TstSettingsPackers)
#include "tst_settingspackers.moc"
