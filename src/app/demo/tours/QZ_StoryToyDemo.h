#pragma once

#include "QZ_DemoTour.h"

// The demo's story toy: the link started while the sound plays on the phone (the Bluetooth
// dialog), then again once the toy is the sound output (the waiting dialog and its animation,
// then "蓝牙连接成功"). A screenshot of each.
namespace QZ_StoryToyDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
