#pragma once

// The accounts feature's screens that the core opens: the login screen, the roots of the home and
// Mine tabs (by name), the password change (function 27), and the launch picture and first-run
// guide that the application delegate shows first.
class QZ_AccountScreens {
public:
    static void registerScreens();
};
