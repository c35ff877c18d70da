#pragma once

class QZ_ScreenFactoryTable;

// The settings feature's screens that others open: the hub, for function id 15 and by name for
// the location screen's more button; the activity page, for function id 14 and by name for the hub.
class QZ_SettingsScreens {
public:
    static void registerScreens();

private:
    // Ring and connection modes, games, collision, strap-drop, reset and time calibration.
    static void registerWatchModeScreens(QZ_ScreenFactoryTable &screens);
};
