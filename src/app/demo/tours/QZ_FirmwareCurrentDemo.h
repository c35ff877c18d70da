#pragma once

#include "QZ_DemoTour.h"

// The vq71's firmware check once the watch runs the offered version: the settings hub's row
// "手表固件升级" answers with the toast "已经是最新版" (245). The phone learns the version at a
// login: after the firmware-update tour and the kick-out tour's login again it knows it already;
// on its own the tour has the simulator report the version and the phone log in again.
namespace QZ_FirmwareCurrentDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
