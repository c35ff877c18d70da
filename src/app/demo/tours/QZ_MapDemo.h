#pragma once

#include "QZ_DemoTour.h"

// The demo's tour of the map layer over the simulator's tiles: on each vocabulary (AMap, then
// Google) the map facade with the current watch, all watches, the phone and a watch's callout
// opened by a tap on its pin's head; then the place search with a typed name and the
// simulator's suggestions. A screenshot of the window after each (40-48); then the location
// screens' tour (QZ_LocationDemo).
namespace QZ_MapDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
