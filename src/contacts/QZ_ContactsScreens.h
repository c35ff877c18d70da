#pragma once

// The family-number screens: the extended list (function 20 and by name), its editor's opener,
// and the old eight slots by name; each takes its watch as "mHandleDevice" (none: the current
// watch).
class QZ_ContactsScreens {
public:
    static void registerScreens();
};
