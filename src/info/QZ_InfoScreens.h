#pragma once

// The information screens: the news and discovery tab roots, the about page (by name) and the
// feedback form (function 28), registered with the screen factory table.
class QZ_InfoScreens {
public:
    static void registerScreens();
};
