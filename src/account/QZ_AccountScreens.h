#pragma once

// The accounts feature's screens that the core opens: the login screen, the roots of the home and
// Mine tabs (by name) and the password change (function 27).
class QZ_AccountScreens {
public:
    static void registerScreens();
};
