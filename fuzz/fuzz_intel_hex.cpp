// A firmware image's Intel-hex text as the image check and the update manager read it, under a
// 1 MiB cap: a converted image is never empty and never wider than the cap.

#include "QZ_IntelHexReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QZ_IntelHexReader::Image image = QZ_IntelHexReader::toBinary(text, 1 << 20);
    const bool good = image.fault == QZ_IntelHexReader::Fault::None;
    if (good != !image.binary.isEmpty() || image.binary.size() > (1 << 20))
        __builtin_trap();
    return 0;
}
