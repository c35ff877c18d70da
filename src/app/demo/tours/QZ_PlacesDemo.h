#pragma once

#include "QZ_DemoTour.h"

// The demo's places on the vq71: the saved places (function 11, two, one on), the editor of the
// first tapped, the picker its address opens (state 1002) once the centre's address came, the
// settings hub's go-home picker on the saved mark, and the WiFi correction opened from the ring
// of the watch's pin on the location screen (its button 18), then the empty list of the spare
// vq71 when it is bound. A screenshot of each; nothing is saved.
namespace QZ_PlacesDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
