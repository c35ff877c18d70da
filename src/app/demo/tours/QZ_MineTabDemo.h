#pragma once

#include "QZ_DemoTour.h"

// The demo's tour of the Mine tab, logged in as the demo guardian: the simulator pushes a notice
// (the unread marker), the customer-service chat (a question sent, then back), personal
// information in view and edit mode (a nickname saved), the mobile number change counting down
// and done, the password change, the map choice (Google Maps: the guardian logs in again and the
// simulator's control channel reports the login line's provider; then back to AMap), the
// clear-cache question and the logout question (both cancelled). Screenshots 30-39a.
namespace QZ_MineTabDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
