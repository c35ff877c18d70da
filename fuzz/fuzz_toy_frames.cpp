// The story toy's notifications as the link's receive buffer takes them: the input cut into
// random chunks (sizes from its first bytes), every message read out after each chunk. The same
// bytes in one piece give the same messages, and the buffer never holds more than one frame.

#include "BTFrameScanner.h"
#include "ParserUtil.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace {
QList<qint64> scan(const QByteArray &bytes, const QList<qsizetype> &cuts)
{
    BTFrameScanner scanner;
    QList<qint64> messages;
    qsizetype at = 0;
    for (qsizetype cut : cuts) {
        const qsizetype end = qMin(bytes.size(), at + cut);
        scanner.append(bytes.mid(at, end - at));
        at = end;
        while (std::unique_ptr<BaseProtocol> message = scanner.takeMessage())
            messages << (qint64(message->type) << 32 | quint32(message->value));
        if (scanner.bufferedSize() > ParserUtil::kMaxFrameLength + 8)
            __builtin_trap(); // more than one frame's worth kept
    }
    return messages;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 4, qsizetype(size) - 4);
    QList<qsizetype> cuts;
    for (qsizetype left = bytes.size(), i = 0; left > 0; ++i) {
        const qsizetype cut = 1 + data[i % 4] % 64;
        cuts << cut;
        left -= cut;
    }
    if (scan(bytes, cuts) != scan(bytes, {bytes.size()}))
        __builtin_trap(); // the cuts changed what was read
    return 0;
}
