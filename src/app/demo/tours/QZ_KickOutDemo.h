#pragma once

#include "QZ_DemoTour.h"

// The demo's look at the account logged in on another phone: the server's KOT to the demo
// guardian's connection over the home tab, the app logged out with its alert "您的账号在其他地方登录"
// over the login screen it opened (520); "确定" tapped, the guardian logs in again there and is back
// on the home tab (521), so the tours after this one and the next start find the account as it was.
namespace QZ_KickOutDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
