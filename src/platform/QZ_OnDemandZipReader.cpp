#include "QZ_OnDemandZipReader.h"

#include "QZ_ModuleLibrary.h"

#include <QDebug>

#include <atomic>

namespace {
// The one entry point the unzip library exports.
using ZipReaderEntry = QZ_ZipReader *(*)();
} // namespace

std::unique_ptr<QZ_ZipReader> QZ_OnDemandZipReader::create()
{
    const auto entry = reinterpret_cast<ZipReaderEntry>(QZ_ModuleLibrary::resolve(
        QStringLiteral("qz_unzip"), QStringLiteral(QZ_UNZIP_BUILD_PATH), "qz_createZipReader"));
    // A missing library is reported once, not with every archive.
    static std::atomic_bool warned = false;
    if (!entry && !warned.exchange(true))
        qWarning() << "archives cannot be unpacked without the unzip library";
    return std::unique_ptr<QZ_ZipReader>(entry ? entry() : nullptr);
}
