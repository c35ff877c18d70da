#pragma once

#include "QZ_DemoTour.h"

// The vq71's firmware check once the watch runs the offered version: after the update of the
// firmware-update tour and a login since (the kick-out tour's), whose product data name it, the
// settings hub's row "手表固件升级" answers with the toast "已经是最新版" (245).
namespace QZ_FirmwareCurrentDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
