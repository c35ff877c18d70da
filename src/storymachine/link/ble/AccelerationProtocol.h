#pragma once

#include "BaseProtocol.h"

// One acceleration sample of the toy, each axis already folded into -511..512.
class AccelerationProtocol : public BaseProtocol {
public:
    qint16 x = 0;
    qint16 y = 0;
    qint16 z = 0;
};
