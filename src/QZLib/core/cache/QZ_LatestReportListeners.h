#pragma once

#include "QZ_LatestReport.h"
#include "QZ_LatestReportStage.h"

#include <QMap>

class QZ_LatestReportListener;

// The listeners of each latest-data report, one per stage, heard in the stages' order (main
// thread only). A listener that throws is logged and the later stages still hear the report.
class QZ_LatestReportListeners {
public:
    static QZ_LatestReportListeners &shared();

    // The listener of a stage (not owned). Registering it again is harmless; another listener for
    // a taken stage is refused with a logged message naming the stage.
    bool add(QZ_LatestReportStage stage, QZ_LatestReportListener *listener);
    void clear();

    void deliver(const QZ_LatestReport &report) const;

private:
    QMap<QZ_LatestReportStage, QZ_LatestReportListener *> mListeners;
};
