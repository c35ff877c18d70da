#pragma once

#include "QZ_DemoTour.h"

// The demo's tour of the information screens, every one reached by a tap: the news tab and an
// article from it, the discovery tab for the guardian's number, the about page (from the Mine
// tab), the contact page, the complaint page with its query, and the feedback form (function 28)
// filled in, sent and closed by the server's reply. A screenshot after each (90-96).
namespace QZ_InfoPagesDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
