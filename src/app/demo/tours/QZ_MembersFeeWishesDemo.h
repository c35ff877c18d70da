#pragma once

#include "QZ_DemoTour.h"

// The demo's members, fee query and wishes, each opened from the watch's settings hub: the vq71's
// members and their edit mode, its fee screen after a balance result, and the p3708's wishes with
// the text wish read and the voice wish not. A screenshot of each.
namespace QZ_MembersFeeWishesDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
