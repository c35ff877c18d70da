#pragma once

#include "QZ_DemoTour.h"

// The demo's accompany mode on the vq71 over the loopback adapter the deployment scripts, from the
// home tab with the vq71's tab tapped: "亲子随行" opens the radar while connecting (no head), then
// connected (round head, the success toast); "后台运行" shows the home grid's connected look; the
// scripted link drop raises the weak alert; the watch comes back and connects again (its toast); the
// live-location screen shows it where the phone is, and the watch's signal weakens until the
// out-of-range alert. A screenshot of each (200-206); then accompany mode ends quietly.
namespace QZ_AccompanyDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
