#pragma once

#include "BaseProtocol.h"

// A press of one of the toy's buttons (22 and 12 are its volume buttons).
class ButtonProtocol : public BaseProtocol {
public:
    qint16 id = 0;
    qint16 eventType = 0;
};
