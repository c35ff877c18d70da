#pragma once

#include "QZ_DemoTour.h"

// The demo's messages and usage of the second-family device the demo guardian administers: the
// message list, its second page after a pull up past its end, the week's usage chart and the
// records of today. Screenshots 300-303.
namespace QZ_SecondFamilyUsageDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
