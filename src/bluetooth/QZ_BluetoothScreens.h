#pragma once

// Accompany mode: the engine installed as the accompany port, and its page registered for
// function 5 and by name (the settings hub opens it with {"deviceInfo"}).
class QZ_BluetoothScreens {
public:
    static void registerScreens();
};
