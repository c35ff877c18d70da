#pragma once

// The second device family at start-up: its shared state installed as the shell's second family
// with its views (the function grid, the monitor password pop-up) and as the family the IM link
// asks about calls, the call screen given to the IM link, and its screens registered by name: the bind screen (taking {"mImeiStr"}), the anti-addiction
// settings, the habit categories, the relations, the contacts and the plans (each taking {"device"},
// the device record), and the device's edit screen (taking {"device", "lastVC"}, the screen it is
// opened from).
class QZ_RX27Screens {
public:
    static void registerScreens();

private:
    static void registerContactAndPlanScreens();
};
