// A message of the IM cloud's signalling as the client library and the simulator read it: decoded
// to a record or dropped with a reason; a record is encoded again and must decode to the same type.

#include "QZ_ImSignal.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QZ_ImSignalCodec::Decoded decoded = QZ_ImSignalCodec::decode(text);
    if (decoded.signal) {
        const QZ_ImSignalCodec::Decoded again = QZ_ImSignalCodec::decode(QZ_ImSignalCodec::encode(*decoded.signal));
        if (!again.signal || again.signal->type != decoded.signal->type)
            std::abort();
    } else if (decoded.problem.isEmpty()) {
        std::abort();
    }
    return 0;
}
