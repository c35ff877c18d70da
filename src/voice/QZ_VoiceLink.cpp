/*
 * Supplies the application's chat link as three functions without captures; isOpen reads the login
 * flag and socket state afresh at each call.
 */
#include "QZ_VoiceLink.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"

QZ_VoiceLink QZ_VoiceLink::engine()
{
    return {
        [] { return QZ_GlobalData::shareQZData()->mLoginSuccess && QZ_SocketEngine::shareQZSocket()->getSocketConnectable(); },
        [](const QString &payload) { QZ_SocketPackageSender::send(payload); },
        [](const QByteArray &payload) { QZ_SocketPackageSender::sendBinary(payload); },
    };
}
