#pragma once

#include "QZ_DemoTour.h"

// The demo's chat composing: the first watch's bar with the emoticon panel open and an emoticon
// tapped and sent, a press on the talk button let go at once and the alert it brings; the second
// watch (a "p3708") typing a text beside the function panel, the text sent with the Return key,
// and the hint before a snapshot request, then the request under way. A screenshot of each.
namespace QZ_ChatComposingDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
