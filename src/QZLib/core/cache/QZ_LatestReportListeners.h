#pragma once

#include "QZ_LatestReport.h"
#include "QZ_LatestReportStage.h"

#include <QMap>

class QZ_LatestReportListener;

// The listeners of each latest-data report, one per stage, heard in the stages' order (main
// thread only): the stages before kFirstStoredStage as the cache is about to store the report, the
// others once it has. A listener that throws is logged and the later stages still hear the report.
class QZ_LatestReportListeners {
public:
    static QZ_LatestReportListeners &shared();

    // The listener of a stage (not owned). Registering it again is harmless; another listener for
    // a taken stage is refused with a logged message naming the stage.
    bool add(QZ_LatestReportStage stage, QZ_LatestReportListener *listener);
    void clear();

    // The stages before kFirstStoredStage: the cache calls this for every record it stores, just
    // before storing it.
    void deliverBeforeStored(const QZ_LatestReport &report) const;
    // The stages from kFirstStoredStage on, once the report is stored.
    void deliverStored(const QZ_LatestReport &report) const;

private:
    void deliverStages(const QZ_LatestReport &report, bool stored) const;

    QMap<QZ_LatestReportStage, QZ_LatestReportListener *> mListeners;
};
