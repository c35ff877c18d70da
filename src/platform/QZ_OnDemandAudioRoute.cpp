/*
 * Answers which outputs are current through a route object from the sound library, made on the
 * first question and kept for later ones.
 */
#include "QZ_OnDemandAudioRoute.h"

#include "QZ_SoundLibrary.h"

namespace {
using RouteEntry = QZ_AudioRoute *(*)();
} // namespace

QZ_OnDemandAudioRoute::QZ_OnDemandAudioRoute() = default;
QZ_OnDemandAudioRoute::~QZ_OnDemandAudioRoute() = default;

QList<QZ_AudioOutputPort> QZ_OnDemandAudioRoute::currentOutputs() const
{
    if (!mRoute) {
        const auto entry = reinterpret_cast<RouteEntry>(QZ_SoundLibrary::resolve("qz_createAudioRoute"));
        if (!entry)
            return {};
        // mRoute is mutable so that this const question can create it.
        mRoute.reset(entry());
    }
    return mRoute->currentOutputs();
}
