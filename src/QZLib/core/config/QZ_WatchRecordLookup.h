#pragma once

#include "QZ_PortSlot.h"

#include <QString>
#include <QVariantMap>

// A watch's device record by IMEI, for the capability checks that name a watch by its IMEI: the
// data facade's device list. The core installs it at start-up; with none installed no watch is
// known, and those checks answer as for an unknown watch.
class QZ_WatchRecordLookup : public QZ_PortSlot<QZ_WatchRecordLookup> {
public:
    virtual ~QZ_WatchRecordLookup() = default;
    virtual QVariantMap deviceInfoByImei(const QString &imei) const = 0;
};
