#pragma once

#include "QZ_DemoTour.h"

// The good-habit guide from the home tab's story panel: the story server first answers garbage
// (the guide's error view), a tap on it while the server holds its reply (the loading view), then
// the reply (the albums in sections by guide type with their icons). A screenshot each; then back
// on the home tab.
namespace QZ_StoryGuideDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
