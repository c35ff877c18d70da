#pragma once

#include "QZ_DemoTour.h"

// The demo's phone book and friends: the settings hub's number row on the p3708 (its phone book),
// longer than the screen and dragged to its last row and back, the editor of the contact with an
// uploaded photo, the hub's friends row on the vq71 and the rename pop-up of its friend. A
// screenshot of each.
namespace QZ_PhoneBookDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
