/*
 * Keeps one record per settings id and works them out again in groups from the device's settings.
 * initViewData starts over, while the two updates replace only their own ids and leave the rest
 * standing. The work-mode and automatic power answers must be stored before the update that reads
 * them.
 */
#include "QZ_SettingRowStore.h"

#include "QZ_SettingId.h"
#include "QZ_SettingRowRecords.h"
#include "QZ_SystemConfig.h"

void QZ_SettingRowStore::saveOneFunctionDataWithId(const QVariantMap &record, int id)
{
    mSettingData.insert(QString::number(id), record);
}

QVariantMap QZ_SettingRowStore::getOneFunctionData(int id) const
{
    // An id without a record gives an empty map.
    return mSettingData.value(QString::number(id)).toMap();
}

void QZ_SettingRowStore::initViewData(const QVariantMap &device)
{
    mSettingData.clear();
    for (int id = kSettingAllowAllCalls; id <= kSettingGames; ++id) {
        const bool hostRow = id >= kSettingWatchProfile;
        // Stopping here relies on the host rows' ids following all the others.
        if (hostRow && !QZ_SystemConfig::shareSystemConfig()->isSDkVersion())
            break;
        saveOneFunctionDataWithId(QZ_SettingRowRecords::fullRecord(id, device), id);
    }
}

void QZ_SettingRowStore::updateViewData(const QVariantMap &device, int accompanyState)
{
    QList<int> ids{kSettingAllowAllCalls, kSettingSmsLocation, kSettingSilentRanges, kSettingConnectMode,
                   kSettingRingMode, kSettingWristFlipAnswer};
    // Until an automatic power answer is stored, that row keeps the record it has.
    if (!mAutoPowerInfo_.isEmpty())
        ids << kSettingAutoPower;
    if (QZ_SystemConfig::shareSystemConfig()->isSDkVersion())
        ids << kSettingAccompany << kSettingCollision << kSettingBelt;
    for (int id : ids)
        saveOneFunctionDataWithId(QZ_SettingRowRecords::refreshedRecord(id, device, mAutoPowerInfo_, accompanyState), id);
}

void QZ_SettingRowStore::updateWorkmode(const QVariantMap &device)
{
    for (int id : {kSettingLocationMode, kSettingContinuousLocation, kSettingSleepPeriod})
        saveOneFunctionDataWithId(QZ_SettingRowRecords::workModeRecord(id, device, mWorkmodeDic_), id);
}
