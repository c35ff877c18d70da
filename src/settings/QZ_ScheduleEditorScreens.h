#pragma once

// The period and schedule editors, each registered under its class name for the hub's routes:
// silent periods, alarms, sleep period, automatic power, and the health screen and sedentary
// reminder, which the router also opens by function ids 31 and 32.
class QZ_ScheduleEditorScreens {
public:
    static void registerScreens();
};
