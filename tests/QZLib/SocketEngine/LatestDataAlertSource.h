#pragma once

#include "QZ_GlobalDataAlertSource.h"

#include <QHash>

// The alarm engine's inputs from the global data cache, with the application's state and the
// fences set by the test.
class LatestDataAlertSource : public QZ_GlobalDataAlertSource {
public:
    bool background = false;
    QHash<QString, QVariantList> fences; // by wearer id text; every fence alarm switch is on
    mutable int fenceLookups = 0;        // one for each fence judgement requested

    bool isInBackground() const override { return background; }
    QList<QZ_GeoArea> fencesOfWearer(const QVariant &wearId) const override
    {
        ++fenceLookups;
        return QZ_GeoArea::fromFenceRecords(fences.value(wearId.toString()));
    }
    bool fenceAlarmSwitch(const QString &) const override { return true; }
};
