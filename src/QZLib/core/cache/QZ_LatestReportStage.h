#pragma once

// The order in which the listeners of the watch cache hear each latest-data report, once it is
// stored: the one place this order is written. A new concern adds its stage here (and its name to
// the log's, which the compiler asks for) and registers its listener for it.
enum class QZ_LatestReportStage {
    LowBattery,     // crossing 20 % or 10 % downwards, against the battery cached before
    StatusSettings, // the status string's settings; the strap-drop alarm of a push
    Collision,      // the collision alarm of a push
    ReportSettings, // the report's other setting groups into the settings cache
    FenceJudgement, // a push's position against the wearer's fences
    ArrivalMarks,   // a push's position against the wearer's location marks
    HostPosition,   // the position posted to a host application ("qznoti_updateWearLoc")
};
