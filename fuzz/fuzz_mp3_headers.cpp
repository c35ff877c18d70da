// The story player's MP3 frame reader on arbitrary bytes cut into random pieces (sizes from the
// first bytes): the same packets as in one piece, each one whole frame, back to back or after
// stepped-over bytes, and a seek in the middle never trips it.

#include "Mp3FrameReader.h"

#include <cstdint>

namespace {
QList<Mp3Packet> read(const QByteArray &bytes, const QList<qsizetype> &cuts)
{
    Mp3FrameReader reader;
    QList<Mp3Packet> packets;
    qsizetype at = 0;
    for (qsizetype cut : cuts) {
        packets += reader.append(bytes.mid(at, cut));
        at += cut;
    }
    return packets + reader.finish();
}

void checkPackets(const QByteArray &bytes, const QList<Mp3Packet> &packets)
{
    qint64 end = 0;
    for (const Mp3Packet &packet : packets) {
        const auto header = Mp3FrameHeader::parse(reinterpret_cast<const uint8_t *>(packet.bytes.constData()));
        if (packet.offset < end || !header || header->frameSize != packet.bytes.size()
            || packet.bytes != bytes.mid(packet.offset, packet.bytes.size()))
            __builtin_trap(); // overlapping, no frame, or not the input's bytes
        end = packet.offset + packet.bytes.size();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 4, qsizetype(size) - 4);
    QList<qsizetype> cuts;
    for (qsizetype left = bytes.size(), i = 0; left > 0; ++i) {
        const qsizetype cut = 1 + data[i % 4] * 8;
        cuts << cut;
        left -= cut;
    }
    const QList<Mp3Packet> whole = read(bytes, {bytes.size()});
    checkPackets(bytes, whole);
    const QList<Mp3Packet> pieces = read(bytes, cuts);
    if (pieces.size() != whole.size())
        __builtin_trap(); // the cuts changed what was read
    for (qsizetype i = 0; i < whole.size(); ++i)
        if (pieces.at(i).offset != whole.at(i).offset || pieces.at(i).bytes != whole.at(i).bytes)
            __builtin_trap();

    Mp3FrameReader seeking;
    seeking.append(bytes.left(bytes.size() / 2));
    const qint64 restart = data[0] % qMax<qsizetype>(1, bytes.size());
    seeking.restartAt(restart);
    QList<Mp3Packet> after = seeking.append(bytes.mid(restart));
    after += seeking.finish();
    checkPackets(bytes, after);
    return 0;
}
