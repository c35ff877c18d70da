#pragma once

#include <QtGlobal>

class BaseProtocol;

// The one receiver of the story link's states and messages; both are optional.
class BTLECentralManagerDelegate {
public:
    virtual ~BTLECentralManagerDelegate() = default;
    // After every reported change of the link's state, and 9 after the toy named its MAC.
    virtual void updateState(qint64 state) { Q_UNUSED(state) }
    virtual void onReceiveMsg(const BaseProtocol &message) { Q_UNUSED(message) }
};
