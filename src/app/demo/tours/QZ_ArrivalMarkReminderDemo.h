#pragma once

#include "QZ_DemoTour.h"

// The demo's older home-school reminder screens: the status screen, opened by name, of the vq71
// that has no reminder (the hint, the switch disabled); then the vq18w's: its settings filled
// through the place picker, a time picker and the weekday sheet (Monday to Friday), saved, and the
// status screen after "保存成功"; then its switch off and on again. A screenshot of each.
namespace QZ_ArrivalMarkReminderDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
