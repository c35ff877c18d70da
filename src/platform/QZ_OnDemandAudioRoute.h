#pragma once

#include "QZ_AudioRoute.h"

#include <memory>

// The application's audio route: QtMultimedia's default output, asked through the sound library
// (qz_soundeffect), which it loads with the first question. Without that library there is no output.
class QZ_OnDemandAudioRoute : public QZ_AudioRoute {
public:
    QZ_OnDemandAudioRoute();
    ~QZ_OnDemandAudioRoute() override;

    QList<QZ_AudioOutputPort> currentOutputs() const override;

private:
    mutable std::unique_ptr<QZ_AudioRoute> mRoute;
};
