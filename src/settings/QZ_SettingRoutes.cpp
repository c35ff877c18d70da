/*
 * Maps a settings row id to the screen it opens, the arguments for that screen and, for some rows,
 * an analytics event. The lookup opens nothing itself; it returns the class name under which the
 * screen factory table knows the screen. The menu asks canOpen for each row, which uses the same
 * lookup and then checks that the screen is registered, so a row and its target cannot drift
 * apart.
 */
#include "QZ_SettingRoutes.h"

#include "QZ_GlobalData.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingId.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchCapabilities.h"
#include "QZ_WatchUpgradeManager.h"

namespace {
// Three screens share the family number row, and the watch's type picks one; every type not named
// here gets the new family number screen. The row's title in QZ_SettingRowRecords depends on the
// same type check.
QString familyNumberScreen(const QVariantMap &device)
{
    switch (QZ_SystemConfig::shareSystemConfig()->checkWatchFnsType(device)) {
    case QZ_WatchCapabilities::kFnsContactList: return QStringLiteral("QZ_ContactViewController");
    case QZ_WatchCapabilities::kFnsFamilyNum: return QStringLiteral("QZ_SetFamilyPhoneViewController");
    default: return QStringLiteral("QZ_NewFamilyNumViewController");
    }
}

// An empty record gives no argument at all, so the screen is opened without the key.
QVariantMap withWorkMode(const QVariantMap &workMode)
{
    return workMode.isEmpty() ? QVariantMap() : QVariantMap{{QStringLiteral("mWorkmodeDic"), workMode}};
}

// Both coordinate keys are present even when no latest location is known; their values are then
// invalid. The tag carries the id of this row.
QVariantMap goHomeArgs(const QVariantMap &device)
{
    const QVariantMap latest = QZ_GlobalData::shareQZData()->getDeviceLatestLocation(device.value(QZ_SocketKeys::kImei).toString());
    return {{QStringLiteral("state"), 1003},
            {QStringLiteral("locationCoordinate"),
             QVariantMap{{QStringLiteral("lat"), latest.value(QStringLiteral("lat"))},
                         {QStringLiteral("lon"), latest.value(QStringLiteral("lon"))}}},
            {QStringLiteral("tag"), kSettingGoHome}};
}
} // namespace

// An empty result means the row has no screen of its own. Empty work-mode or automatic power
// records are allowed and only leave out their argument.
std::optional<QZ_SettingRoute> QZ_SettingRoutes::route(int id, const QVariantMap &device, const QVariantMap &workMode,
                                                       const QVariantMap &autoPower)
{
    switch (id) {
    case kSettingFamilyNumbers: {
        const QString screen = familyNumberScreen(device);
        QVariantMap args;
        // The other two family number screens get the device record; this one is opened without
        // arguments.
        if (screen != QLatin1String("QZ_SetFamilyPhoneViewController"))
            args.insert(QStringLiteral("mHandleDevice"), device);
        return QZ_SettingRoute{screen, args, {}};
    }
    case kSettingMembers: return QZ_SettingRoute{QStringLiteral("QZ_RelationManageViewController"), {}, {}};
    case kSettingBlueBuddy: return QZ_SettingRoute{QStringLiteral("QZ_BlueBuddyViewController"), {}, {}};
    case kSettingFeeQuery: return QZ_SettingRoute{QStringLiteral("QZ_QueryTeleChargeViewController"), {}, {}};
    case kSettingLocationMode: return QZ_SettingRoute{QStringLiteral("QZ_SetLocTypeViewController"), withWorkMode(workMode), {}};
    case kSettingContinuousLocation: return QZ_SettingRoute{QStringLiteral("QZ_ContLocViewController"), withWorkMode(workMode), {}};
    case kSettingGoHome: return QZ_SettingRoute{QStringLiteral("QZ_ArrivalMarkLocationViewController"), goHomeArgs(device), {}};
    case kSettingSleepPeriod: return QZ_SettingRoute{QStringLiteral("QZ_SetSleepPeriodViewController"), withWorkMode(workMode), {}};
    case kSettingSilentRanges: return QZ_SettingRoute{QStringLiteral("QZ_SetSilentTimeViewController"), {}, {}};
    case kSettingAlarms: return QZ_SettingRoute{QStringLiteral("QZ_AlarmViewController"), {}, {}};
    case kSettingConnectMode: return QZ_SettingRoute{QStringLiteral("QZ_WatchworkModelViewController"), {}, {}};
    case kSettingRingMode: return QZ_SettingRoute{QStringLiteral("QZ_WatchBellTypeViewController"), {}, {}};
    case kSettingTimeCalibration: return QZ_SettingRoute{QStringLiteral("QZ_TimeCalibratorViewController"), {}, {}};
    case kSettingRestoreFactory: return QZ_SettingRoute{QStringLiteral("QZ_RestoreFactorySettingViewController"), {}, {}};
    case kSettingWishes: return QZ_SettingRoute{QStringLiteral("QZ_WishListViewController"), {}, {}};
    // Follows the same rule as the work mode: no record, no "mSettingInfo" key.
    case kSettingAutoPower:
        return QZ_SettingRoute{QStringLiteral("QZ_AutoPowerViewController"),
                               autoPower.isEmpty() ? QVariantMap() : QVariantMap{{QStringLiteral("mSettingInfo"), autoPower}}, {}};
    case kSettingInsurance: return QZ_SettingRoute{QStringLiteral("QZ_IssuranceViewController"), {}, {}};
    case kSettingWatchProfile:
        return QZ_SettingRoute{QStringLiteral("QZ_AddDeviceViewController"),
                               {{QStringLiteral("mDeviceInfo"), device}, {QStringLiteral("mShowType"), 1}}, {}};
    // This row and the belt row below are the only ones that name an event; the others leave it
    // empty.
    case kSettingCollision: return QZ_SettingRoute{QStringLiteral("QZ_CillObserveViewController"), {}, QStringLiteral("CS")};
    case kSettingBelt: return QZ_SettingRoute{QStringLiteral("QZ_SetWatchBeltViewController"), {}, QStringLiteral("FS")};
    case kSettingHistory: return QZ_SettingRoute{QStringLiteral("QZ_HistoryLocationViewController"), {}, {}};
    case kSettingFences: return QZ_SettingRoute{QStringLiteral("QZ_AreaAlertViewController"), {}, {}};
    case kSettingArrivalMarks: return QZ_SettingRoute{QStringLiteral("QZ_ArrivalMarkViewController"), {}, {}};
    case kSettingHomeSchool: return QZ_SettingRoute{QStringLiteral("QZ_NewHomeSchoolMainPageViewController"), {}, {}};
    case kSettingSteps: return QZ_SettingRoute{QStringLiteral("QZ_ActivityViewController"), {}, {}};
    case kSettingGames: return QZ_SettingRoute{QStringLiteral("QZ_SetGameViewController"), {}, {}};
    // Reached by unknown ids and by the rows that act without a route, such as the switches and
    // the firmware check.
    default: return std::nullopt;
    }
}

// The caller has to expect an empty name, which any type outside these three gives.
QString QZ_SettingRoutes::helpPage(const QVariantMap &device)
{
    switch (QZ_SystemConfig::shareSystemConfig()->checkWatchHelpDocType(device)) {
    case QZ_WatchCapabilities::kHelpDocP3704C: return QStringLiteral("P3704C_instructions.html");
    case QZ_WatchCapabilities::kHelpDocUse: return QStringLiteral("use_instructions.html");
    case QZ_WatchCapabilities::kHelpDocOld: return QStringLiteral("old_instructions.html");
    default: return {};
    }
}

// Rows are judged in three ways: some can always be tapped, two have checks of their own, and the
// rest need a route to a registered screen.
bool QZ_SettingRoutes::canOpen(int id, const QVariantMap &device)
{
    const QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    switch (id) {
    // These rows have no route. Without their cases here they would reach the default, answer no
    // and vanish from the menu.
    case kSettingAllowAllCalls:
    case kSettingSmsLocation:
    case kSettingWristFlipAnswer:
    case kSettingHelpDocument:
        return true;
    // Needs both the installed manager and the registered page; either one alone keeps the row
    // hidden.
    case kSettingFirmwareUpdate:
        return QZ_WatchUpgradeManager::installed() && screens.hasNamedScreen(QStringLiteral("QZ_WatchUpgradeDetailViewController"));
    // Accompany mode has no route either, so its screen is looked up by name here.
    case kSettingAccompany:
        return screens.hasNamedScreen(QStringLiteral("QZ_BlueToothAccompanyViewController"));
    default: {
        // Empty records are enough, since only the screen name is read. The device still matters:
        // it decides which family number screen has to be registered.
        const std::optional<QZ_SettingRoute> opened = route(id, device, {}, {});
        return opened && screens.hasNamedScreen(opened->screen);
    }
    }
}
