#include "QZ_OnDemandAmrCodec.h"

#include "QZ_ModuleLibrary.h"

#include <QDebug>

#include <atomic>

namespace {
// The one entry point the AMR codec library exports.
using AmrCodecEntry = QZ_AmrCodec *(*)();
} // namespace

std::unique_ptr<QZ_AmrCodec> QZ_OnDemandAmrCodec::create()
{
    const auto entry = reinterpret_cast<AmrCodecEntry>(QZ_ModuleLibrary::resolve(
        QStringLiteral("qz_amrcodec"), QStringLiteral(QZ_AMRCODEC_BUILD_PATH), "qz_createAmrCodec"));
    // A missing library is reported once, not with every voice.
    static std::atomic_bool warned = false;
    if (!entry && !warned.exchange(true))
        qWarning() << "voices cannot be converted without the AMR codec library";
    return std::unique_ptr<QZ_AmrCodec>(entry ? entry() : nullptr);
}
