#include "QZ_MediaDevicesRoute.h"

#include <QAudioDevice>
#include <QMediaDevices>

QList<QZ_AudioOutputPort> QZ_MediaDevicesRoute::currentOutputs() const
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return {};
    const bool bluetooth = QString::fromUtf8(device.id()).contains(QLatin1String("bluez"), Qt::CaseInsensitive);
    return {{device.description(), bluetooth ? QZ_AudioOutputPort::kBluetoothA2dp : QZ_AudioOutputPort::kSpeaker}};
}

// The entry the application looks up when it first asks for the route.
extern "C" Q_DECL_EXPORT QZ_AudioRoute *qz_createAudioRoute()
{
    return new QZ_MediaDevicesRoute;
}
