#pragma once

#include "QZ_SocketEngine.h"

#include <QVariantMap>

// What the fence and place screens ask of the link: whether a request may go now (the send gate,
// which tells the user when not).
namespace QZ_FenceNet {
inline bool canSend()
{
    return QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true);
}
} // namespace QZ_FenceNet
