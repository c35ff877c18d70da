/*
 * Builds the settings menu as a list of sections, each a list of row ids in display order. A row
 * passes two gates: first the watch's capabilities decide whether its id is added, then the
 * finished menu is filtered by whether a tap could open something. In SDK mode the host's sections
 * are put in front before the filter runs, so they are filtered as well.
 */
#include "QZ_SettingMenu.h"

#include "QZ_GlobalData.h"
#include "QZ_SettingId.h"
#include "QZ_SettingRoutes.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchCapabilities.h"

namespace {
// Appends in place, so the order of the calls is the order of the rows on the page.
void addWhen(QList<int> &section, bool gate, int id)
{
    if (gate)
        section << id;
}

// A row that cannot open anything yet would be a dead tap: it stays out of the menu until its
// screen is registered, and a section left without rows goes with it.
QZ_SettingMenu::Sections withoutDeadRows(const QZ_SettingMenu::Sections &menu, const QVariantMap &device)
{
    QZ_SettingMenu::Sections listed;
    for (const QList<int> &section : menu) {
        QList<int> rows;
        for (int id : section)
            addWhen(rows, QZ_SettingRoutes::canOpen(id, device), id);
        if (!rows.isEmpty())
            listed << rows;
    }
    return listed;
}

// The gates here ask by imei, unlike most in build, which take the device record. Arrival marks
// and the home-school row share one gate, so they come and go together.
QZ_SettingMenu::Sections hostSections(const QString &imei)
{
    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    QList<int> places{kSettingHistory, kSettingFences};
    addWhen(places, config->watchHasArrivalMarkFunction(imei), kSettingArrivalMarks);
    addWhen(places, config->watchHasArrivalMarkFunction(imei), kSettingHomeSchool);
    QList<int> activity{kSettingSteps};
    addWhen(activity, config->watchHasGameFunction(imei), kSettingGames);
    return {{kSettingWatchProfile}, {kSettingAccompany, kSettingCollision, kSettingBelt}, places, activity};
}
} // namespace

QZ_SettingMenu::Sections QZ_SettingMenu::build(const QVariantMap &device)
{
    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    // Stays empty for a device record without an imei, which keeps the firmware row out.
    const QString imei = device.value(QZ_SocketKeys::kImei).toString();

    QList<int> numbers;
    addWhen(numbers, config->watchHasFnsSwitchFunction(device), kSettingAllowAllCalls);
    numbers << kSettingFamilyNumbers;
    addWhen(numbers, QZ_GlobalData::ishaveRelationManageFunction(device), kSettingMembers);
    addWhen(numbers, config->watchHasBlueBuddyFunction(device), kSettingBlueBuddy);
    addWhen(numbers, config->watchHasFeeChargeFunction(device), kSettingFeeQuery);

    QList<int> location{kSettingLocationMode, kSettingContinuousLocation};
    addWhen(location, config->watchHasSmsUploadLocFunction(device), kSettingSmsLocation);
    addWhen(location, config->watchHasGoHomeFunction(device), kSettingGoHome);

    const QList<int> periods{kSettingSleepPeriod, kSettingSilentRanges};

    QList<int> watch;
    addWhen(watch, config->watchHasSmsConnectFunction(device), kSettingConnectMode);
    addWhen(watch, config->watchHasSetRingTypeFunction(device), kSettingRingMode);
    watch << kSettingTimeCalibration;
    addWhen(watch, config->watchHasAlarmFucntion(device), kSettingAlarms);
    addWhen(watch, config->watchHasPalmingAnswerFunction(device), kSettingWristFlipAnswer);
    addWhen(watch, config->watchHasRestoreFunction(device), kSettingRestoreFactory);
    addWhen(watch, config->watchHasSetAutoPowerFunction(device), kSettingAutoPower);
    // The firmware check is the only way to the upgrade page; the update runs over Bluetooth, so
    // the row is listed only where the update manager and its page are installed.
    addWhen(watch, !imei.isEmpty() && config->watchHasBluetoothAccompanyFunction(imei), kSettingFirmwareUpdate);

    // This section can end up with no rows, for example in an overseas edition without the other
    // two functions; the filter then drops it.
    QList<int> more;
    addWhen(more, QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QStringLiteral("p3708"), 0, device),
            kSettingWishes);
    addWhen(more, !config->isOverseaType(), kSettingHelpDocument);
    addWhen(more, config->watchHasIssuranceFunction(device), kSettingInsurance);

    // Starts with the host sections or with nothing, because the appends below can only add after
    // them.
    Sections menu = config->isSDkVersion() ? hostSections(imei) : Sections();
    menu << numbers << location << periods << watch;
    menu << more;
    // The filter has to come last, as it sees only the sections already in the menu.
    return withoutDeadRows(menu, device);
}
