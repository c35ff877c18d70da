#pragma once

// The accounts feature's screens that the core opens: the login screen, the home tab's root (by
// name), and the launch picture and first-run guide that the application delegate shows first.
class QZ_AccountScreens {
public:
    static void registerScreens();
};
