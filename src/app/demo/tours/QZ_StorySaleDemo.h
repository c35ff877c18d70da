#pragma once

#include "QZ_DemoTour.h"

// The story toy's sale page, opened by name as the link's gotoSale opens it, from the home tab:
// titled "vaz" with the tool bar, the page's detail link tapped (back enabled), the tool bar's
// back tapped (forward enabled), and the bar's back button to leave. A screenshot each.
namespace QZ_StorySaleDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
