#pragma once

#include "QZ_DemoTour.h"

class AppDelegate;

// The demo's look at the launch: the operator's splash when an earlier run downloaded it (a
// returning user's start), or on a first run the guide's first and last pages and its enter
// button, until the tab bar shows; and the home tab's banner with the simulator's ads and the page
// of the one it shows. A screenshot after each step (numbers 20-23).
namespace QZ_LaunchDemo {
// The launch opens on the splash: a returning user's start.
bool opensOnSplash(AppDelegate *app);
QZ_DemoTour splash(const QZ_DemoStage &stage, AppDelegate *app);
QZ_DemoTour firstRun(const QZ_DemoStage &stage, AppDelegate *app);
QZ_DemoTour ads(const QZ_DemoStage &stage);
} // namespace QZ_LaunchDemo
