#pragma once

#include <QVariantMap>

// The records the settings hub's rows show, by settings id, and the two answers of the watch that
// some of them are worked out from: its work mode and its automatic power setting.
class QZ_SettingRowStore {
public:
    // Every row the menu can hold, from the watch's cached settings.
    void initViewData(const QVariantMap &device);
    // The rows the cache, the automatic power record and the accompany state change.
    void updateViewData(const QVariantMap &device, int accompanyState);
    // The rows worked out from the work-mode record.
    void updateWorkmode(const QVariantMap &device);

    void saveOneFunctionDataWithId(const QVariantMap &record, int id);
    QVariantMap getOneFunctionData(int id) const;

    QVariantMap mWorkmodeDic() const { return mWorkmodeDic_; }
    void setWorkmodeDic(const QVariantMap &workMode) { mWorkmodeDic_ = workMode; }
    QVariantMap mAutoPowerInfo() const { return mAutoPowerInfo_; }
    void setAutoPowerInfo(const QVariantMap &autoPower) { mAutoPowerInfo_ = autoPower; }

private:
    QVariantMap mSettingData;
    QVariantMap mWorkmodeDic_;
    QVariantMap mAutoPowerInfo_;
};
