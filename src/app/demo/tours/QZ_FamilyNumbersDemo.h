#pragma once

#include "QZ_DemoTour.h"

// The demo's family numbers: function 20 on the vq71 (its extended list), the editor of the
// list's first entry, and the settings hub's family-number row on the vq18w (its eight old
// slots). A screenshot of each.
namespace QZ_FamilyNumbersDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
