#pragma once

#include "QZ_DemoTour.h"

// The demo's look at a watch's alarm as the guardian gets it in the foreground: the server's fence
// alarm for the vq71 (P_ALERT_MSG, sent through the simulator's control channel) over the home tab
// with the vq71 chosen (500), answered afterwards like every alarm of the world.
namespace QZ_WatchAlarmDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
