#pragma once

#include "QZ_DemoTour.h"

// A guide album's stories played on the linked toy, reached by taps alone: "好习惯" on the story
// panel, an album of the guide (its list: the header and its rows), the list dragged up, a story
// tapped (playing), another (the first resting, the second playing), that one tapped again
// (paused), then back to the guide and to the home tab. A screenshot each, but of the pause: its
// row rests like every other, a picture already taken.
namespace QZ_AlbumStoriesDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
