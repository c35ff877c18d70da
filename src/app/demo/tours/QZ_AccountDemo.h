#pragma once

#include "QZ_DemoTour.h"

// The demo's account screens on the login flow, logged out. openLogin: the home tab's login
// button and the login screen it opens. accountScreens: from the login screen and back to it, an
// empty form refused, the registration of a new phone account through the image-code pop-up and
// the SMS code the simulated service sends (codes fixed by the demo world), a login with that
// account over the device server, then both steps of a password reset for it. socialLogin: from
// the login screen and back to it, a Sina Weibo account the share service lets in (on this
// machine its answer is scripted: no vendor sheet), registered as a derived account and logged in,
// then logged out. logIn: the demo account typed and logged in, until every watch's position is
// known. A screenshot of each screen.
namespace QZ_AccountDemo {
QZ_DemoTour openLogin(const QZ_DemoStage &stage);
QZ_DemoTour accountScreens(const QZ_DemoStage &stage);
QZ_DemoTour socialLogin(const QZ_DemoStage &stage);
QZ_DemoTour logIn(const QZ_DemoStage &stage, const QString &name, const QString &password);
// The login screen the app opened after a logout of its own: the account's name and password typed
// where they were not kept, "登录" tapped, until every watch's position is known. No screenshot.
QZ_DemoTour logInAgain(const QString &name, const QString &password);
// Logged in, with every watch's latest position known.
bool watchesLocated();
} // namespace QZ_AccountDemo
