#pragma once

// The location feature's screens that others open: the location mode for function id 30, and by
// class name for the settings hub, which hands it its work-mode record ("mWorkmodeDic").
class QZ_LocationScreens {
public:
    static void registerScreens();
};
