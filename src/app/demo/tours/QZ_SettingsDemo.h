#pragma once

#include "QZ_DemoTour.h"

// The demo's look at the settings hub, opened through the function router (id 15) for the vq71
// and then the p3708: each hub once its replies are in, then scrolled to its end by a finger. On
// the vq71 its "使用说明" row opens the watch's instructions; then the watch goes offline in the
// simulator and the guardian flips the wrist-flip answer switch: the refusal's message shows, and
// once it is answered the switch is back where the watch holds it. Then the period and schedule
// editors (QZ_ScheduleEditorsDemo). A screenshot of each.
namespace QZ_SettingsDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
// Parts the tours through the hub share: the hub of a watch of this product opened through the
// router, once its rows are in; upward strokes on it until it shows its last row, or the whole row
// of a setting (kSetting...).
QZ_DemoTour openHub(QWidget *window, const QString &productId);
QZ_DemoTour scrollHubToEnd();
QZ_DemoTour scrollHubToRow(int settingId);
}
