#pragma once

#include "QZ_DemoTour.h"

// The demo's look at the chat exchange on the home tab: the first watch's messages after the
// login arrive (its toast and the voice badge of its grid), then the guardian asks the watch for
// a snapshot and sends it a text, and the snapshot arrives. A screenshot after each.
namespace QZ_VoiceChatDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
