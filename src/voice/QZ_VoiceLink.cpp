#include "QZ_VoiceLink.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketEngine.h"

QZ_VoiceLink QZ_VoiceLink::engine()
{
    return {
        [] { return QZ_GlobalData::shareQZData()->mLoginSuccess && QZ_SocketEngine::shareQZSocket()->getSocketConnectable(); },
        [](const QString &payload) { QZ_SocketEngine::shareQZSocket()->socketSendPackageStr(payload); },
        [](const QByteArray &payload) { QZ_SocketEngine::shareQZSocket()->socketSendBinaryData(payload); },
    };
}
