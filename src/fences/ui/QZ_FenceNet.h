#pragma once

#include "QZ_SocketEngine.h"

#include <QVariantMap>

// What the fence and place screens ask of the link: whether a reply says "done" (a "status" of
// the text "0") and whether a request may go now (the send gate, which tells the user when not).
namespace QZ_FenceNet {
inline bool isSuccess(const QVariantMap &para)
{
    const QVariant status = para.value(QStringLiteral("status"));
    return status.typeId() == QMetaType::QString && status.toString() == QLatin1String("0");
}

inline bool canSend()
{
    return QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true);
}
} // namespace QZ_FenceNet
