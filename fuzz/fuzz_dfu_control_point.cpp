// The boot loader's control-point notifications as the DFU client reads them: the input is cut
// into notifications (each led by its length), fed to a client sending a 1,000-byte image.

#include "QZ_LegacyDfuClient.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QZ_LegacyDfuClient client(QByteArray(1000, 'x'));
    client.start();
    size_t at = 0;
    while (at < size) {
        const size_t length = data[at++] % 8;
        const QByteArray value(reinterpret_cast<const char *>(data + at), qsizetype(qMin(length, size - at)));
        at += size_t(value.size());
        const QZ_DfuStep step = client.onControlPoint(value);
        for (const QZ_DfuWrite &write : step.writes)
            if (write.bytes.isEmpty() || write.bytes.size() > 20)
                __builtin_trap(); // every write is a request or a packet of at most 20 bytes
        for (int percentage : step.percentages)
            if (percentage < 0 || percentage >= 100)
                __builtin_trap();
        if (client.writingPacketNumber() > client.numberOfPackets())
            __builtin_trap();
    }
    return 0;
}
