#pragma once

#include "QZ_AlertDataSource.h"

// The alarm engine's inputs as the running application keeps them: the global data cache, the
// preferences and the application's state.
class QZ_GlobalDataAlertSource : public QZ_AlertDataSource {
public:
    QVariantMap deviceInfoByImei(const QString &imei) const override;
    QList<QZ_GeoArea> fencesOfWearer(const QVariant &wearId) const override;
    bool fenceAlarmSwitch(const QString &imei) const override;
    QVariantList enabledArrivalMarks(const QVariant &wearId) const override;
    bool beltAlarmSwitch(const QString &dropKey) const override;
    bool isInBackground() const override;
};
