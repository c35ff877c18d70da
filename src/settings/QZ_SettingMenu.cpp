#include "QZ_SettingMenu.h"

#include "QZ_GlobalData.h"
#include "QZ_SettingId.h"
#include "QZ_SystemConfig.h"

namespace {
void addWhen(QList<int> &section, bool gate, int id)
{
    if (gate)
        section << id;
}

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
    const QString imei = device.value(QStringLiteral("imei")).toString();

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
    // The firmware check is the only way to the upgrade page; the update runs over Bluetooth.
    addWhen(watch, !imei.isEmpty() && config->watchHasBluetoothAccompanyFunction(imei), kSettingFirmwareUpdate);

    QList<int> more;
    addWhen(more, QZ_SystemConfig::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QStringLiteral("p3708"), 0, device),
            kSettingWishes);
    addWhen(more, !config->isOverseaType(), kSettingHelpDocument);
    addWhen(more, config->watchHasIssuranceFunction(device), kSettingInsurance);

    Sections menu = config->isSDkVersion() ? hostSections(imei) : Sections();
    menu << numbers << location << periods << watch;
    if (!more.isEmpty())
        menu << more;
    return menu;
}
