#pragma once

#include "QZ_DemoTour.h"

// The demo's look at the activity page of the first demo watch, opened through the function
// router (id 14): a week back by the left arrow, where some days reached their target and their
// stars are lit, then today's target panel with a target typed, then the date panel; then the
// health screen's sleep and heart-rate tabs (id 31). A screenshot of each.
namespace QZ_ActivityDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
