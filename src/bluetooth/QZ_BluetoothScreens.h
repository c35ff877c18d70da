#pragma once

// Accompany mode: the engine installed as the accompany port, and its page registered for
// function 5 and by name (the settings hub opens it with {"deviceInfo"}). The firmware update: its
// manager installed as the hub's update port, its page registered by name.
class QZ_BluetoothScreens {
public:
    static void registerScreens();
};
