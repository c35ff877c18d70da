#pragma once

// The page screen, registered as the screen factory table's web-page entry.
class QZ_WebScreens {
public:
    static void registerScreens();
};
