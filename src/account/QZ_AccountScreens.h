#pragma once

// The accounts feature's screens that the core opens: the login screen, and the home tab's root
// (by name).
class QZ_AccountScreens {
public:
    static void registerScreens();
};
