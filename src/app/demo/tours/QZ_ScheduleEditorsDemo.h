#pragma once

#include "QZ_DemoTour.h"

// The demo's look at the period and schedule editors: through the hub's rows the vq71's silent
// periods (with the time picker slid up), the vq71's sleep period and the p3708's alarms (a
// day and time of the first opened); the automatic power screen pushed directly (its row is
// closed for every model); the health screen and the sedentary reminder through function ids 31
// and 32. A screenshot of each. The settings tour runs it at its end.
namespace QZ_ScheduleEditorsDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
