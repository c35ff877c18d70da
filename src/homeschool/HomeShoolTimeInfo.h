#pragma once

#include "PeriodInfo.h"

#include <QVariantMap>

// The four periods of a wearer's school day, always present.
struct HomeShoolTimeInfo {
    PeriodInfo morningInSchoolTime;   // type 1
    PeriodInfo afternoonInSchoolTime; // type 2
    PeriodInfo lastReachHomeTime;     // type 3; only its start is used
    PeriodInfo noonRestTime;          // type 4; carries the switch, the day mask and the noon switch

    void copyWithObject(const HomeShoolTimeInfo &other) { *this = other; }
    QVariantMap toDicInfo() const;
    void fromDicInfo(const QVariantMap &record);
    // The period goes into the slot its "type" names; any other type is ignored.
    void updateFromNetDic(const QVariantMap &period);
    // The slot of a type text ("1" to "4"), or none.
    PeriodInfo *slotOfType(const QString &type);

    bool operator==(const HomeShoolTimeInfo &) const = default;
};
