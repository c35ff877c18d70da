#pragma once

#include "QZ_DemoTour.h"

// The demo's look at the first demo watch's mode screens: ring mode, factory reset (and its
// question) and time calibration (with its picker) through the settings hub's rows, connection
// mode pushed directly (its row needs "sms" in the version), the motion games, collision and
// strap-drop detection through the function router (ids 7, 9 and 10). A screenshot of each.
namespace QZ_WatchModesDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
