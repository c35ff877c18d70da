#pragma once

#include "QZ_DemoTour.h"

// The demo's anti-addiction settings and good habits of the second-family device the demo
// guardian administers: the loaded set, the time panel, a save with "设置成功"; the habit
// categories, the editable category, the add screen with a new habit, and a habit sent to the
// device with its toast. Screenshots 270-276.
namespace QZ_SecondFamilyHabitsDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
