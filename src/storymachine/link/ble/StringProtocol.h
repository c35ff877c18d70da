#pragma once

#include "BaseProtocol.h"

#include <QString>

// A text the toy sends: its MAC address.
class StringProtocol : public BaseProtocol {
public:
    QString str;
};
