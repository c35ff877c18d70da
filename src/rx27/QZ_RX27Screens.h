#pragma once

// The second device family at start-up: its shared state installed as the shell's second family,
// and the bind screen registered by name (taking {"mImeiStr"}).
class QZ_RX27Screens {
public:
    static void registerScreens();
};
