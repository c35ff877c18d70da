#pragma once

#include "QZ_DemoTour.h"

// The demo's relations and device editing of the second-family device the demo guardian
// administers: the relations and their edit mode, the approval of the waiting guardian, the
// device's edit screen with its sex and birthday pickers, a save of the guardian's relation name
// and the relations header that follows it. Screenshots 350-358.
namespace QZ_SecondFamilyRelationsDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
