#pragma once

#include <QString>

// The system's version as a number of its major and minor parts (7.1.2 gives 7.1; 0 when the
// system names none).
class UIDeviceFloatVersion {
public:
    static float floatVersion();
    static float parse(const QString &version);
};
