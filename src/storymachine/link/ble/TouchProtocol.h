#pragma once

#include "BaseProtocol.h"

// A touch on the toy: which pad and how (0 and 0 when the event named none).
class TouchProtocol : public BaseProtocol {
public:
    qint16 id = 0;
    qint16 touchType = 0;
};
