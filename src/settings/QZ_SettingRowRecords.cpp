/*
 * Builds the record that a settings row is drawn from: id, image, title, detail text, and a switch
 * state or detail colour where the row has one. A fixed table gives the parts that do not depend
 * on the watch, and fullRecord adds what the stored settings say. The other two builders start
 * from that record and replace the detail for rows whose value comes from elsewhere:
 * refreshedRecord for the silent ranges, automatic power and accompany state, workModeRecord for
 * values in a work-mode record.
 */
#include "QZ_SettingRowRecords.h"

#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_SettingId.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchCapabilities.h"

#include <QHash>
#include <algorithm>

namespace {
const QString kValue = QStringLiteral("value");
const QString kDetail = QStringLiteral("detail");
const QString kDetailColor = QStringLiteral("detailColor");

// The title is a text key that is translated when a record is built, not when the table is. The
// grey flag asks for a grey detail text.
struct Row {
    const char *title;
    const char *image;
    bool accessory;
    bool grey;
};

// Built once, on the first call. A row id without an entry here gets an empty record from
// fullRecord. The order of entries has no effect, since rows are looked up by id.
const QHash<int, Row> &rows()
{
    static const QHash<int, Row> table{
        {kSettingAllowAllCalls, {"允许所有号码呼入", "qzset_icon_fnsswh.png", false, false}},
        {kSettingFamilyNumbers, {"亲情号码", "qzset_icon_family.png", true, false}},
        {kSettingMembers, {"家庭成员", "qzset_icon_relationmanage.png", true, false}},
        {kSettingBlueBuddy, {"小伙伴", "qzset_icon_bluebuddy.png", true, false}},
        {kSettingFeeQuery, {"话费查询", "qzset_icon_fee.png", true, false}},
        {kSettingLocationMode, {"定位方式", "qzset_icon_loc.png", true, false}},
        {kSettingContinuousLocation, {"连续定位", "qzset_icon_cont.png", true, true}},
        {kSettingSmsLocation, {"短信上报位置", "qzset_icon_smsswh.png", false, false}},
        {kSettingGoHome, {"一键回家", "qzset_icon_gohome.png", true, false}},
        {kSettingSleepPeriod, {"睡眠时段", "qzset_icon_sleep.png", true, true}},
        {kSettingSilentRanges, {"静音时段", "qzset_icon_silent.png", true, true}},
        {kSettingAlarms, {"闹钟", "qzset_icon_watchalarm.png", true, true}},
        {kSettingConnectMode, {"手表连接方式", "qzset_icon_watchworkmode.png", true, false}},
        {kSettingRingMode, {"手表响铃方式", "qzset_icon_watchbell.png", true, false}},
        {kSettingWristFlipAnswer, {"手表翻腕接听来电", "qzset_icon_palminganswer.png", false, false}},
        {kSettingTimeCalibration, {"手表时间校准", "qzset_icon_setwatchtime.png", true, false}},
        {kSettingRestoreFactory, {"手表恢复出厂设置", "qzset_icon_resetwatch.png", true, false}},
        {kSettingWishes, {"尼博斯神灯", "qzset_icon_wishes.png", true, false}},
        {kSettingAutoPower, {"自动开关机", "qzset_icon_autopower.png", true, false}},
        {kSettingHelpDocument, {"使用说明", "qzset_icon_helpdoc.png", true, false}},
        {kSettingInsurance, {"保障计划", "qzset_icon_issurance.png", true, false}},
        {kSettingFirmwareUpdate, {"手表固件升级", "qzset_icon_firmware.png", true, false}},
        {kSettingWatchProfile, {"手表管理", "qzset_icon_manage.png", true, false}},
        {kSettingAccompany, {"亲子随行", "qzset_icon_bluetooth.png", true, false}},
        {kSettingCollision, {"碰撞检测", "qzset_icon_cill.png", true, true}},
        {kSettingBelt, {"脱落报警", "qzset_icon_drop.png", true, false}},
        {kSettingHistory, {"历史位置", "qzset_icon_histroy.png", true, false}},
        {kSettingFences, {"电子栅栏", "qzset_icon_fence.png", true, false}},
        {kSettingArrivalMarks, {"常用位置", "qzset_icon_arrival.png", true, false}},
        {kSettingHomeSchool, {"家校提醒", "qzset_icon_hsalarm.png", true, false}},
        {kSettingSteps, {"计步", "qzset_icon_step.png", true, false}},
        {kSettingGames, {"游戏", "qzset_icon_game.png", true, false}},
    };
    return table;
}

QString text(const char *key)
{
    return QZ_Localizable::text(key);
}

// Returns the whole stored record and not just its value, because the sleep period keeps "enabled"
// beside "value".
QVariantMap setting(const QVariantMap &device, const char *key)
{
    return QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(device.value(QZ_SocketKeys::kImei).toString(), QLatin1String(key));
}

// A missing record or value reads as 0, false or empty.
QVariant settingValue(const QVariantMap &device, const char *key)
{
    return setting(device, key).value(kValue);
}

bool settingOn(const QVariantMap &device, const char *key)
{
    return settingValue(device, key).toBool();
}

// A missing setting reads as mode 0 and so shows the first text; a mode outside 0-2 shows nothing.
QString locationModeText(int mode)
{
    switch (mode) {
    case 0: return text("精确定位");
    case 1: return text("正常定位");
    case 2: return text("省电定位");
    default: return {};
    }
}

QString minutesText(int minutes)
{
    return QStringLiteral("%1%2").arg(minutes).arg(text("分钟"));
}

// Intervals of 1 or 2 minutes are shown as 3, and one below 1 shows no time. The switch has the
// last word: when it is off, the text says so whatever the interval.
QString continuousLocationText(int minutes, const QVariantMap &device)
{
    const QString detail = minutes < 1 ? QString() : minutesText(std::max(minutes, 3));
    return settingOn(device, "locSwh") ? detail : text("关闭");
}

QString sleepPeriodText(const QVariantMap &device)
{
    const QVariantMap period = setting(device, "sleepPeriod");
    if (!period.value(QStringLiteral("enabled")).toBool())
        return text("关闭");
    // Start and end are joined in one text: "22000700" splits into "2200" and "0700". An enabled
    // period with a shorter text shows an empty detail.
    const QString value = period.value(kValue).toString();
    return value.size() >= 8 ? QZ_SettingRowRecords::periodText(value.left(4), value.mid(4, 4)) : QString();
}

// Without an imei there is nothing to look up, so the long connection is shown, the same text a
// missing value gives by reading as 0.
QString connectModeText(const QVariantMap &device)
{
    if (device.value(QZ_SocketKeys::kImei).toString().isEmpty())
        return text("长连接方式");
    switch (settingValue(device, "connect_mode").toInt()) {
    case 0: return text("长连接方式");
    case 1: return text("短信连接方式");
    case 2: return text("短信+长连接方式");
    default: return {};
    }
}

QString ringModeText(const QVariantMap &device)
{
    const QVariant value = settingValue(device, "ring_mode");
    // A missing value must be caught before toInt, which would make it 0 and show vibration only.
    // It shows ring and vibration instead, the same as mode 2.
    if (device.value(QZ_SocketKeys::kImei).toString().isEmpty() || !value.isValid() || value.isNull())
        return text("响铃和振动");
    switch (value.toInt()) {
    case 0: return text("振动");
    case 1: return text("响铃");
    case 2: return text("响铃和振动");
    case 3: return text("静音");
    default: return {};
    }
}

// Levels run from 1 to 4, so a missing level, read as 0, leaves the detail empty.
QString collisionLevelText(int level)
{
    switch (level) {
    case 1: return text("轻量");
    case 2: return text("一般");
    case 3: return text("严重");
    case 4: return text("重量");
    default: return {};
    }
}

QString silentRangesText(const QVariantMap &device)
{
    const QVariant ranges = QZ_GlobalData::shareQZData()->getOneDeviceSlientTime(device.value(QZ_SocketKeys::kImei).toString());
    // The first enabled range with at least eight characters is shown, and later ones are not
    // looked at. With none, the row reads as off.
    for (const QVariant &entry : ranges.toList()) {
        const QVariantMap range = entry.toMap();
        const QString value = range.value(QStringLiteral("range")).toString();
        if (range.value(QStringLiteral("enabled")).toBool() && value.size() > 7)
            return QZ_SettingRowRecords::periodText(value.left(4), value.mid(4, 4));
    }
    return text("关闭");
}

QString accompanyText(int state)
{
    switch (state) {
    case 2: return text("开启");
    case 1: return text("正在连接蓝牙");
    case 0: return text("关闭");
    default: return {};
    }
}
} // namespace

const QColor &QZ_SettingRowRecords::detailGrey()
{
    return QZ_AppColors::kBodyText;
}

const QColor &QZ_SettingRowRecords::detailLightGrey()
{
    // Static because the function returns a reference, which must outlive the call.
    static const QColor lightGrey(190, 190, 190);
    return lightGrey;
}

QString QZ_SettingRowRecords::periodText(const QString &start, const QString &end)
{
    // Shorter texts give an empty period; "0800" and "1130" fill the four places as 08, 00, 11 and
    // 30.
    if (start.size() < 4 || end.size() < 4)
        return {};
    // A range of times as the language writes it (a tilde in Chinese, a dash in English).
    return text("%1:%2~%3:%4").arg(start.left(2), start.mid(2, 2), end.left(2), end.mid(2, 2));
}

// Looks up the fixed parts, adjusts the title for the watch, then fills in the switch or detail
// for the row's id. An unknown id gives an empty map.
QVariantMap QZ_SettingRowRecords::fullRecord(int id, const QVariantMap &device)
{
    const auto found = rows().constFind(id);
    if (found == rows().constEnd())
        return {};
    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    QString title = text(found->title);
    // Same type check as the one that picks the screen in QZ_SettingRoutes, so the contacts title
    // goes with the contacts screen.
    if (id == kSettingFamilyNumbers && config->checkWatchFnsType(device) == QZ_WatchCapabilities::kFnsContactList)
        title = text("联系人");
    if (id == kSettingSilentRanges && config->watchShowForbideRangeContent(device))
        title = text("静默时段");
    // The detail key is in every record, so rows without a detail carry an empty text.
    QVariantMap record{{QZ_SocketKeys::kId, id},
                       {QStringLiteral("image"), QLatin1String(found->image)},
                       {QStringLiteral("title"), title},
                       {kDetail, QString()},
                       {QStringLiteral("accessory"), found->accessory}};
    if (found->grey)
        record.insert(kDetailColor, detailGrey());

    QString detail;
    switch (id) {
    // The three switch rows are the ones without an accessory in the table; only they get a
    // "switch" key.
    case kSettingAllowAllCalls:
        record.insert(QStringLiteral("switch"), settingOn(device, "enable_fn_wl"));
        break;
    case kSettingSmsLocation:
        record.insert(QStringLiteral("switch"), settingOn(device, "smsSwh"));
        break;
    case kSettingWristFlipAnswer:
        // The setting is a number here, and any value but 0 counts as on.
        record.insert(QStringLiteral("switch"), settingValue(device, "paType").toInt() != 0);
        break;
    case kSettingLocationMode:
        detail = locationModeText(settingValue(device, "locMode").toInt());
        break;
    case kSettingContinuousLocation:
        detail = continuousLocationText(settingValue(device, "locInterval").toInt(), device);
        break;
    case kSettingSleepPeriod:
        detail = sleepPeriodText(device);
        break;
    case kSettingConnectMode:
        detail = connectModeText(device);
        break;
    case kSettingRingMode:
        detail = ringModeText(device);
        break;
    case kSettingCollision:
        if (settingOn(device, "cillSwh")) {
            detail = collisionLevelText(settingValue(device, "cillLevel").toInt());
        } else {
            detail = text("关闭");
            // The table marks this row grey, so this insert replaces the colour set above with the
            // lighter one while detection is off.
            record.insert(kDetailColor, detailLightGrey());
        }
        break;
    case kSettingBelt:
        detail = settingOn(device, "beltSwh") ? text("开启") : text("关闭");
        break;
    default:
        break;
    }
    record.insert(kDetail, detail);
    return record;
}

// The three rows handled here have no detail from fullRecord, because their values are not read
// there. Other rows come back as fullRecord made them.
QVariantMap QZ_SettingRowRecords::refreshedRecord(int id, const QVariantMap &device, const QVariantMap &autoPower,
                                                  int accompanyState)
{
    QVariantMap record = fullRecord(id, device);
    // While the automatic power record is still empty, that row keeps an empty detail instead of
    // claiming to be off.
    if (id == kSettingSilentRanges)
        record.insert(kDetail, silentRangesText(device));
    else if (id == kSettingAutoPower && !autoPower.isEmpty())
        record.insert(kDetail, autoPower.value(QStringLiteral("enable")).toBool() ? text("开启") : text("关闭"));
    else if (id == kSettingAccompany)
        record.insert(kDetail, accompanyText(accompanyState));
    return record;
}

// Shows the values of the given work-mode record in place of the stored ones. It covers continuous
// location, location mode and sleep period.
QVariantMap QZ_SettingRowRecords::workModeRecord(int id, const QVariantMap &device, const QVariantMap &workMode)
{
    QVariantMap record = fullRecord(id, device);
    QString detail;
    if (id == kSettingContinuousLocation) {
        const int seconds = workMode.value(QStringLiteral("interval")).toInt();
        // The work mode counts in seconds, while the stored interval is in minutes. 90 is raised
        // to 180 and shows 3 minutes; 200 is also cut down to 3 by the whole division.
        detail = seconds <= 0 ? QString() : minutesText(std::max(seconds, 180) / 60);
        // The on/off state still comes from the stored settings, and the check comes last so that
        // off replaces the interval.
        if (!settingOn(device, "locSwh"))
            detail = text("关闭");
    } else if (id == kSettingLocationMode) {
        detail = locationModeText(workMode.value(QStringLiteral("mode")).toInt());
    } else if (id == kSettingSleepPeriod) {
        // Start and end are separate texts here, not one joined value; a disabled period replaces
        // the result below.
        detail = periodText(workMode.value(QStringLiteral("sleepStartTime")).toString(),
                            workMode.value(QStringLiteral("sleepEndTime")).toString());
        if (!workMode.value(QStringLiteral("sleepEnabled")).toBool())
            detail = text("关闭");
    } else {
        // Returning early keeps the detail from fullRecord, which the insert below would overwrite
        // with an empty text.
        return record;
    }
    record.insert(kDetail, detail);
    return record;
}
