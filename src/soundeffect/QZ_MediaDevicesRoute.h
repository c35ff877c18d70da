#pragma once

#include "QZ_AudioRoute.h"

// The current route as QtMultimedia sees it: the default audio output, a Bluetooth A2DP one when
// the sound server names it as a BlueZ device.
class QZ_MediaDevicesRoute : public QZ_AudioRoute {
public:
    QList<QZ_AudioOutputPort> currentOutputs() const override;
};
