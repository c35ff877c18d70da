#pragma once

#include "QZ_DemoTour.h"

// The freeze game "123木头人" from the home tab's story panel, the toy linked and the sound on it:
// the scene with the role pictures once the tips are in, a game's freeze call, the game the
// scripted phone loses by moving, the next one the demo toy loses, and back on the home tab. A
// screenshot each.
namespace QZ_FreezeGameDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
