#pragma once

// The home-school reminders: their main page (function 12 and by name), and the shared manager
// behind the session's query, the watch cache's listener and the home tab's switch port.
class QZ_HomeSchoolScreens {
public:
    static void registerScreens();
    // Drops the manager before the application object goes (end of main).
    static void unregisterScreens();
};
