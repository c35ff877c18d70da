#pragma once

#include "QZ_DemoTour.h"

// The demo's home-school pages: function 12 on the vq71 (the main page, complete and on, with its
// latest event), the event list, the time-set page with its picker up and its weekday sheet, and
// times turned on the picker and saved, which the redrawn main page confirms with "保存成功".
namespace QZ_HomeSchoolPagesDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
