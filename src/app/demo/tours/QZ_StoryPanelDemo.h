#pragma once

#include "QZ_DemoTour.h"

// The home tab's story panel with the toy's facade: the story toy's device tab, the connect button
// tapped while the toy is the sound output, "连接故事机" → "连接中" → "连接成功", a screenshot each;
// the facade reports the MAC to the partner's server and the tab registers the toy's name and MAC
// with the device server.
namespace QZ_StoryPanelDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
