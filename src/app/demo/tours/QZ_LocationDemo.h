#pragma once

#include "QZ_DemoTour.h"

// The demo's tour of the location screens the router opens for the first demo watch: its history
// with the first point's address and with the day picker opened by its title (49, 74),
// continuous location switched on at the second interval with the weekday sheet up and after a
// save (75, 76), and the location mode before and after one is chosen and saved (77, 78).
namespace QZ_LocationDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
