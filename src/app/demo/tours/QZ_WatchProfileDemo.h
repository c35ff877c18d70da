#pragma once

#include "QZ_DemoTour.h"

// The demo's tour of the watch screen, logged in as the demo guardian: the home tab's portrait
// opens the vq71's profile, edit mode with its gender and birthday pickers and the relation picker,
// and a save round trip; then add mode, with the older-style guardian picker before the watch is
// known, binds the demo world's spare watch with the code it shows and the home tab gains its tab.
// A new head photo is chosen from the album in the edit; once saved it shows on the profile and the
// home tab. Screenshots 24-29 (25a and 25b the pickers, 26a the photo sheet, 27a the home tab, 28a
// the guardian picker).
namespace QZ_WatchProfileDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
