#pragma once

#include "QZ_DemoTour.h"

// The demo's calls with second-family devices: the administrator sets the monitor password of the
// administered device, monitors it (calling, then the device's picture with the clock) and hangs
// up; the device rings the phone and the guardian answers; the other guardian's device asks for
// its password. Screenshots 330-336.
namespace QZ_SecondFamilyCallDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
