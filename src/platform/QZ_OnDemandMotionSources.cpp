/*
 * Hands out motion sources made by the sensors library, resolving its entry point on each call; a
 * null pointer tells the caller there is none.
 */
#include "QZ_OnDemandMotionSources.h"

#include "QZ_ModuleLibrary.h"

#include <QDebug>

namespace {
using SourceEntry = QZ_MotionSource *(*)();
} // namespace

std::unique_ptr<QZ_MotionSource> QZ_OnDemandMotionSources::createSource()
{
    const auto entry = reinterpret_cast<SourceEntry>(QZ_ModuleLibrary::resolve(
        QStringLiteral("qz_sensors"), QStringLiteral(QZ_SENSORS_BUILD_PATH), "qz_createSensorMotionSource"));
    static bool warned = false;
    if (!entry && !warned)
        qWarning() << "the phone's motion cannot be sensed without the sensors library";
    // Stays set after the first failure, so the warning is logged once per process.
    warned = warned || !entry;
    return std::unique_ptr<QZ_MotionSource>(entry ? entry() : nullptr);
}
