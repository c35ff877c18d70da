#pragma once

#include "QZ_DemoTour.h"

// The demo's second family, logged in as the demo guardian: the page of the device the guardian
// administers with its function grid; the device awaiting approval and its alert; the add flow
// (the scanner, its manual entry, the bind screen); binding the world's spare device with a
// portrait picked in the desktop photo dialog, "添加成功" and the new tab; the other guardian's
// approval of the pending binding, arriving as a push. Screenshots 210-217.
namespace QZ_SecondFamilyDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
