#pragma once

#include "QZ_DemoTour.h"

// The demo's fence: function 13 on the vq71 with its fence and pin, "编辑" and a rounded stroke
// drawn by the finger on the drawing veil, then the name pop-up with a name typed. A screenshot of
// each; the pop-up is cancelled, so nothing is saved.
namespace QZ_FenceDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
