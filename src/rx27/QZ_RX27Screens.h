#pragma once

// The second device family at start-up: its shared state installed as the shell's second family,
// and its screens registered by name: the bind screen (taking {"mImeiStr"}), the anti-addiction
// settings and the habit categories (each taking {"device"}, the device record), the contacts and
// the plans.
class QZ_RX27Screens {
public:
    static void registerScreens();

private:
    static void registerContactAndPlanScreens();
};
