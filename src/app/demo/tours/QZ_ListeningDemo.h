#pragma once

#include "QZ_DemoTour.h"

// The demo's remote listening, notice list and watch-number pop-up: the first watch's listening
// screen opened through function id 4, the guardian's notices (the first page dragged to its
// "更多" row, the row tapped for the next page, then a placed notice tapped for where it
// happened), and the pop-up asking for the first watch's number with one typed. A screenshot of
// each.
namespace QZ_ListeningDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
