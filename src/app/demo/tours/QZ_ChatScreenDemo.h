#pragma once

#include "QZ_DemoTour.h"

// The demo's chat screen: the first watch's conversation opened through function id 8 (after the
// watch has sent its voice, text, position and snapshot and the guardian a text), its newest voice
// message tapped and playing, its newest snapshot tapped open in the viewer and closed by a tap on
// the picture, and the hint before a snapshot request. A screenshot of each.
namespace QZ_ChatScreenDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
