#pragma once

// The order in which the listeners of the watch cache hear each latest-data report: the one place
// this order is written. The first stages hear it before the cache stores it, the others once it is
// stored. A new concern adds its stage here (and its name to the log's, which the compiler asks
// for) and registers its listener for it.
enum class QZ_LatestReportStage {
    // Before the report is stored, while the cache still holds the one before:
    HomeSchoolEvents, // the position as reported (a 0,0 one not yet the cached one) against home and school
    // Once it is stored:
    LowBattery,     // crossing 20 % or 10 % downwards, against the battery cached before
    StatusSettings, // the status string's settings; the strap-drop alarm of a push
    Collision,      // the collision alarm of a push
    ReportSettings, // the report's other setting groups into the settings cache
    FenceJudgement, // a push's position against the wearer's fences
    ArrivalMarks,   // a push's position against the wearer's location marks
    HostPosition,   // the position posted to a host application ("qznoti_updateWearLoc")
};

// The first stage that hears a report once the cache has stored it.
inline constexpr QZ_LatestReportStage kFirstStoredStage = QZ_LatestReportStage::LowBattery;
