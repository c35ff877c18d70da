#pragma once

#include "QZ_DemoTour.h"

// The radish-squat game from the home tab's story panel, the toy linked and the sound on it: the
// screen while its tips download, its scene, the clouds of a start, a turn (the demo toy squats
// in the child's turns, the scripted phone in the parent's), the played game's result with the
// game-over dialog, and back on the home tab, whose panel follows the toy again. A screenshot each.
namespace QZ_RadishSquatDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
