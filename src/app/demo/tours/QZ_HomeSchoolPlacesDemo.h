#pragma once

#include "QZ_DemoTour.h"

// The demo's home-school places on the vq71: from the main page the school page with the schools
// around it, the home list (then in delete mode), grandma's home with the residences around it,
// the WiFi page on the demo's network, the home with that network, and the save that returns to
// the list with "保存成功".
namespace QZ_HomeSchoolPlacesDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
