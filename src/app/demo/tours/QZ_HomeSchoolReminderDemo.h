#pragma once

#include "QZ_DemoTour.h"

// The demo's older home-school reminder: the vq18w's home and school marks are read from the
// server into its configuration, its school hours are put around the present moment, and two of
// its positions are judged: at home after school started (the "迟到" alert) and then at school
// (the "到校" alert). A screenshot of each alert.
namespace QZ_HomeSchoolReminderDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
