#pragma once

#include "QZ_DemoTour.h"

// The demo's contacts and plans of the second-family device the demo guardian administers: the
// contact list (opened by name: no grid button leads to it), a contact added, the plan list, a
// plan's editor with the weekday sheet open, a new plan's time panel and the new plan listed in
// time order. Screenshots 360-366.
namespace QZ_SecondFamilyContactsPlansDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
