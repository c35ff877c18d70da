#pragma once

#include "QZ_GeoArea.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// What the alarm engine reads from the rest of the application, all on the main thread: device
// records, fences, the alarm switches, the enabled arrival marks and whether the application is in
// the background. The running application reads the global data cache; tests give their own.
class QZ_AlertDataSource {
public:
    virtual ~QZ_AlertDataSource() = default;

    virtual QVariantMap deviceInfoByImei(const QString &imei) const = 0;
    // The wearer's fences, prepared from their records ({name, areaID, wearID, cors, enabled}).
    virtual QList<QZ_GeoArea> fencesOfWearer(const QVariant &wearId) const = 0;
    virtual bool fenceAlarmSwitch(const QString &imei) const = 0;
    // The wearer's arrival marks enabled by the logged-in account.
    virtual QVariantList enabledArrivalMarks(const QVariant &wearId) const = 0;
    // The belt ("beltSwh") switch of the watch whose drop key (imei as a decimal number) is given.
    virtual bool beltAlarmSwitch(const QString &dropKey) const = 0;
    // Inactive counts as in front.
    virtual bool isInBackground() const = 0;
};
