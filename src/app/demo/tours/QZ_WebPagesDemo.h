#pragma once

#include "QZ_DemoTour.h"

// The demo's tour of the page screen, every page opened through the screen table's web-page
// entry: a push payload's page (modal), the announcements and one of them after a tap on its
// link (with the close button, tapped to leave), the user agreement, a partner page under its
// bottom mask and the English agreement shipped as text, each left by its back button. A
// screenshot of the window after each.
namespace QZ_WebPagesDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
