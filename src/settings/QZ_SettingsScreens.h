#pragma once

// The settings feature's screens that others open: the hub, for function id 15 and by name for
// the location screen's more button.
class QZ_SettingsScreens {
public:
    static void registerScreens();
};
