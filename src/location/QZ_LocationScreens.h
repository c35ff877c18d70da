#pragma once

// The location feature's screens that others open: history (function id 6), continuous location
// (19) and location mode (30), and the same by class name for the settings hub, which hands the
// last two its work-mode record ("mWorkmodeDic").
class QZ_LocationScreens {
public:
    static void registerScreens();
};
