#pragma once

#include "QZ_DemoTour.h"

// The demo's look at the home tab: logged out (the guide, then the placeholders and the login
// button, and the Mine tab a visitor sees), logged in (the watches' tabs with the first watch's
// grid, the banner dragged, the story toy's page and the add-device question), and a returning
// user's (the home tab after the splash, then the Mine tab). A screenshot of each.
namespace QZ_HomeTabDemo {
QZ_DemoTour loggedOut(const QZ_DemoStage &stage);
QZ_DemoTour loggedIn(const QZ_DemoStage &stage);
QZ_DemoTour returningUser(const QZ_DemoStage &stage);
} // namespace QZ_HomeTabDemo
