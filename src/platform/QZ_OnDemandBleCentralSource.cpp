/*
 * Makes Bluetooth centrals through the central library's entry point, a new one owned by the
 * caller at each call, or nullptr without the library.
 */
#include "QZ_OnDemandBleCentralSource.h"

#include "QZ_ModuleLibrary.h"

namespace {
// The one entry point the central library exports.
using CentralEntry = QZ_BleCentral *(*)();
} // namespace

std::unique_ptr<QZ_BleCentral> QZ_OnDemandBleCentralSource::makeCentral()
{
    const auto entry = reinterpret_cast<CentralEntry>(QZ_ModuleLibrary::resolve(
        QStringLiteral("qz_blecentral"), QStringLiteral(QZ_BLECENTRAL_BUILD_PATH), "qz_createBleCentral"));
    return entry ? std::unique_ptr<QZ_BleCentral>(entry()) : nullptr;
}
