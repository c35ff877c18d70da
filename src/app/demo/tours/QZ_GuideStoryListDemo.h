#pragma once

#include "QZ_DemoTour.h"

// A guide album's story list, opened by its name with the first album the simulator's story
// service lists: the coloured header and its rows, a tap on a story (waiting, then playing as it
// streams from the simulator's audio host), a tap on another (the first stopped, the second
// playing), and back. Then an album of more than a page, dragged to its end: the header gone up
// with the rows, the grey rows and the load-more footer pulled; let go, the next page comes. A
// screenshot each.
namespace QZ_GuideStoryListDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
