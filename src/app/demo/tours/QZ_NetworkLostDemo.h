#pragma once

#include "QZ_DemoTour.h"

// The demo's look at the app losing its link to the server, on the vq71's settings: the phone's
// network gone, where the collision level's save shows "网络连接不可用,请检查设置" (510); the
// network back, the app connected and logged in again on its own, and a location mode saved
// (511); the simulator closing the connection, the app connecting again ten seconds later without
// a word, and another mode saved (512). The watch's mode is left as it was.
namespace QZ_NetworkLostDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
