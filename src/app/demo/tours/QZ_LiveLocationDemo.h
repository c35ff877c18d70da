#pragma once

#include "QZ_DemoTour.h"

// The demo's tour of the live location screen, opened by a tap on the home tab's "定位": the
// watch with its pin, circle and address (100), a refresh's progress bar (101), the phone
// replayed from the NMEA walk (102), all watches (103) and a pin's callout opened by a tap on its
// head (104); then the wearer slide list of the SDK host mode, opened by its switch (105).
namespace QZ_LiveLocationDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
