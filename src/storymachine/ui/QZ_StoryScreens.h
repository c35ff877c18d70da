#pragma once

// The story module's screens the home tab's panel opens by name.
class QZ_StoryScreens {
public:
    static void registerScreens();
};
