/*
 * Passes each report to at most one listener per stage, in the order the stages are declared. The
 * cache calls deliverBeforeStored and later deliverStored, and both walk the same map through
 * deliverStages, which picks the half that is due. Registered pointers are kept until clear, so a
 * listener must stay alive until then.
 */
#include "QZ_LatestReportListeners.h"

#include "QZ_LatestReportListener.h"

#include <QDebug>

#include <exception>

namespace {
const char *nameOf(QZ_LatestReportStage stage)
{
    // Without a default case the compiler can warn when a new stage has no name here.
    switch (stage) {
    case QZ_LatestReportStage::HomeSchoolEvents:
        return "HomeSchoolEvents";
    case QZ_LatestReportStage::LowBattery:
        return "LowBattery";
    case QZ_LatestReportStage::StatusSettings:
        return "StatusSettings";
    case QZ_LatestReportStage::Collision:
        return "Collision";
    case QZ_LatestReportStage::ReportSettings:
        return "ReportSettings";
    case QZ_LatestReportStage::FenceJudgement:
        return "FenceJudgement";
    case QZ_LatestReportStage::ArrivalMarks:
        return "ArrivalMarks";
    case QZ_LatestReportStage::HostPosition:
        return "HostPosition";
    }
    return "?";
}
} // namespace

QZ_LatestReportListeners &QZ_LatestReportListeners::shared()
{
    static QZ_LatestReportListeners listeners;
    return listeners;
}

bool QZ_LatestReportListeners::add(QZ_LatestReportStage stage, QZ_LatestReportListener *listener)
{
    // A free stage gives a null pointer and is simply filled. The listener passed in must not be
    // null, because delivery calls it unchecked.
    QZ_LatestReportListener *taken = mListeners.value(stage);
    if (taken && taken != listener) {
        qWarning().noquote() << "latest report: the stage" << nameOf(stage)
                             << "already has a listener; the second one is refused";
        return false;
    }
    mListeners.insert(stage, listener);
    return true;
}

void QZ_LatestReportListeners::clear()
{
    mListeners.clear();
}

void QZ_LatestReportListeners::deliverBeforeStored(const QZ_LatestReport &report) const
{
    deliverStages(report, false);
}

void QZ_LatestReportListeners::deliverStored(const QZ_LatestReport &report) const
{
    deliverStages(report, true);
}

void QZ_LatestReportListeners::deliverStages(const QZ_LatestReport &report, bool stored) const
{
    // A copy: a listener that registers another one while it runs does not disturb the walk.
    const auto listeners = mListeners;
    for (auto it = listeners.cbegin(); it != listeners.cend(); ++it) {
        // The map iterates in ascending stage order. With stored false only HomeSchoolEvents
        // passes, as it is the one stage declared before LowBattery.
        if ((it.key() >= kFirstStoredStage) != stored)
            continue;
        try {
            // Each call has its own try, so a failure ends only that listener's turn.
            it.value()->latestReportArrived(report);
        } catch (const std::exception &error) {
            qWarning().noquote() << "latest report of" << report.imei << ": the stage" << nameOf(it.key())
                                 << "failed:" << error.what();
        } catch (...) {
            qWarning().noquote() << "latest report of" << report.imei << ": the stage" << nameOf(it.key()) << "failed";
        }
    }
}
