#pragma once

#include "QZ_DemoTour.h"

// The demo's tour of adding a watch by QR code, logged in as the demo guardian: the vq71's family
// QR code; the scanner with no camera and its manual entry; a photo without a code; then a photo
// of the second guardian's watch's family QR code, picked in the desktop photo dialog, binds that
// watch and the home tab shows it. Screenshots 09 and 70-73.
namespace QZ_QrCodeDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
