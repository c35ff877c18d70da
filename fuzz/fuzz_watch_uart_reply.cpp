// A watch application's UART reply as the update manager reads it: the restart notice and the
// version answer.

#include "QZ_WatchUartReply.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray value = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QZ_WatchUartReply::announcesRestart(value);
    const std::optional<QString> version = QZ_WatchUartReply::version(value);
    if (version && version->size() >= value.size())
        __builtin_trap(); // the version is a piece of the reply
    return 0;
}
