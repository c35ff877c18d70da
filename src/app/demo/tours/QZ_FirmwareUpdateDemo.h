#pragma once

#include "QZ_DemoTour.h"

// The demo's watch firmware update on the vq71 over the loopback adapter the deployment scripts:
// the settings hub's row "手表固件升级", whose check and download open the idle update page; the
// first press restarts the watch into its boot loader and ends with the feedback alert; the second
// sends the image (shown mid-way) and ends with the success alert. A screenshot of each (240-244).
// The watch then runs the offered version and tells the server so.
namespace QZ_FirmwareUpdateDemo {
// The version of the image the demo world offers the vq71 ("VQ71_BT_F2.hex").
inline constexpr auto kOfferedVersion = "F2";
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
