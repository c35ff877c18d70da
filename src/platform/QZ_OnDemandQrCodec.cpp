#include "QZ_OnDemandQrCodec.h"

#include "QZ_ModuleLibrary.h"

#include <QDebug>

#include <memory>

namespace {
// The one entry point the QR code library exports.
using QrCodecEntry = QZ_QrCodec *(*)();

std::unique_ptr<const QZ_QrCodec> loadCodec()
{
    const auto entry = reinterpret_cast<QrCodecEntry>(QZ_ModuleLibrary::resolve(
        QStringLiteral("qz_qrcode"), QStringLiteral(QZ_QRCODE_BUILD_PATH), "qz_createQrCodec"));
    if (!entry) {
        qWarning() << "QR codes cannot be drawn or read without the QR code library";
        return nullptr;
    }
    return std::unique_ptr<const QZ_QrCodec>(entry());
}
} // namespace

const QZ_QrCodec *QZ_OnDemandQrCodec::codec()
{
    // Loaded once, by whichever thread asks first; the library stays loaded for the process.
    static const std::unique_ptr<const QZ_QrCodec> codec = loadCodec();
    return codec.get();
}
