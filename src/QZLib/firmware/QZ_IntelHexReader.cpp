#include "QZ_IntelHexReader.h"

#include <QList>

#include <algorithm>
#include <cstring>

namespace {
// Sixteen characters or bytes in one vector register (GCC and Clang vector extensions, on any
// target): a firmware image is megabytes of digits, and a record's are checked, valued and joined
// into bytes sixteen at a time, with no table look-ups and no scalar tail.
using Lanes = quint8 __attribute__((vector_size(16)));
constexpr int kLanes = 16;

Lanes loadLanes(const char *at)
{
    Lanes lanes;
    std::memcpy(&lanes, at, sizeof lanes);
    return lanes;
}

// A run of data records' bytes inside the decoded buffer, at its absolute address.
struct Placed {
    quint32 address;
    qsizetype offset;
    qsizetype length;
};

// A record's bytes (its four-byte head, up to 255 data bytes and the checksum) take at most this
// many vectors; its data needs room for whole vectors after its place in the image.
constexpr int kMostRecordVectors = (4 + 255 + 1 + kLanes - 1) / kLanes;
constexpr int kBodyRoom = 256 + kLanes;

// A record's head: its data length, address and type.
struct Head {
    quint8 length;
    quint16 address;
    quint8 type;
};

// One record line (":" then pairs of digits) with its length and checksum agreeing: true, its head
// written to head (an out-parameter: a returned optional went through memory, a stall per record),
// and its data written to body followed by scratch up to a whole vector (body has room for kBodyRoom
// bytes). False when the line is no record. The digits are read in whole vectors straight from
// the text when its readable characters (counted from the line's start) reach that far, else from
// a copy; what follows the record's digits is read but masked off.
bool decodeRecord(QByteArrayView line, qsizetype readable, quint8 *body, Head &head)
{
    if (line.endsWith('\r'))
        line.chop(1);
    // The length, two address bytes, the type and the checksum at least; at most 255 data bytes.
    if (line.size() < 11 || line.size() > 1 + 2 * (5 + 255) || line.front() != ':' || line.size() % 2 == 0)
        return false;
    const int count = int((line.size() - 1) / 2);
    const int vectors = (count + kLanes - 1) / kLanes;
    const char *digits = line.data() + 1;
    char copied[2 * kLanes * kMostRecordVectors];
    if (readable - 1 < 2 * kLanes * vectors) {
        std::memcpy(copied, digits, size_t(2 * count));
        std::memset(copied + 2 * count, '0', sizeof copied - size_t(2 * count)); // read, then masked off
        digits = copied;
    }
    constexpr Lanes kIndex = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    quint8 bytes[kLanes * kMostRecordVectors];
    Lanes notDigits = {};
    Lanes sums = {};
    for (int v = 0; v < vectors; ++v) {
        // Thirty-two characters: the high digits of sixteen bytes in one vector, the low in another.
        const Lanes first = loadLanes(digits + 2 * kLanes * v);
        const Lanes second = loadLanes(digits + 2 * kLanes * v + kLanes);
        const Lanes high = __builtin_shufflevector(first, second, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        const Lanes low = __builtin_shufflevector(first, second, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
        const Lanes inside = Lanes(kIndex < quint8(qMin(count - kLanes * v, kLanes)));
        const Lanes highLetter = Lanes(quint8(6) > ((high | 0x20) - 'a'));
        const Lanes lowLetter = Lanes(quint8(6) > ((low | 0x20) - 'a'));
        const Lanes highDigit = Lanes(quint8(10) > (high - '0')) | highLetter;
        const Lanes lowDigit = Lanes(quint8(10) > (low - '0')) | lowLetter;
        notDigits |= inside & ~(highDigit & lowDigit);
        const Lanes value = inside & ((((high & 0x0F) + (highLetter & 9)) << 4) | ((low & 0x0F) + (lowLetter & 9)));
        std::memcpy(bytes + kLanes * v, &value, sizeof value);
        sums += value;
    }
    quint8 sum = 0;
    quint8 anyNotDigit = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        sum += sums[lane];
        anyNotDigit |= notDigits[lane];
    }
    if (anyNotDigit != 0 || count != 5 + bytes[0] || sum != 0)
        return false;
    // The data to its place in whole vectors: the vector past the data is the body's scratch room.
    for (int at = 0; at < bytes[0]; at += kLanes)
        std::memcpy(body + at, bytes + 4 + at, kLanes);
    head = Head{bytes[0], quint16(bytes[1] << 8 | bytes[2]), bytes[3]};
    return true;
}
} // namespace

std::optional<QZ_IntelHexReader::Record> QZ_IntelHexReader::readRecord(QByteArrayView line)
{
    quint8 body[kBodyRoom];
    Head head;
    if (!decodeRecord(line, line.size(), body, head))
        return std::nullopt;
    return Record{head.type, head.address, QByteArray(reinterpret_cast<const char *>(body), head.length)};
}

QZ_IntelHexReader::Image QZ_IntelHexReader::toBinary(QByteArrayView text, qint64 maxBytes)
{
    QList<Placed> placed;
    // While the records ascend without overlapping and the image stays within maxBytes (as images
    // do), this is the image itself, gaps zeroed, and it is handed over as it is. After one that
    // does not, each further record's bytes are appended as they come and the pieces placed at the end.
    // Each record is decoded straight to its place after the bytes so far (filled), which the
    // buffer has room for, grown by doubling: an append per record cost as much as decoding it.
    QByteArray decoded(qMin<qsizetype>(text.size() / 2, maxBytes) + kBodyRoom, Qt::Uninitialized);
    qsizetype filled = 0;
    const auto makeRoom = [&](qsizetype size) {
        if (filled + size + kBodyRoom > decoded.size())
            decoded.resize(qMax(2 * decoded.size(), filled + size + kBodyRoom));
        return reinterpret_cast<quint8 *>(decoded.data()) + filled;
    };
    bool inPlace = true;
    qint64 dataBytes = 0;
    quint32 base = 0;
    bool ended = false;
    bool ascending = true;
    const auto fail = [](Fault fault) { return Image{{}, 0, fault}; };
    while (!text.isEmpty()) {
        const qsizetype readable = text.size();
        const qsizetype end = text.indexOf('\n');
        const QByteArrayView line = end < 0 ? text : text.first(end);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        if (line.isEmpty() || line == "\r")
            continue;
        quint8 *body = makeRoom(0);
        Head head;
        if (ended || !decodeRecord(line, readable, body, head))
            return fail(Fault::BadRecord); // nothing may follow the end record
        const quint8 type = head.type;
        const quint8 length = head.length;
        if (!isKnownType(type))
            return fail(Fault::UnknownType);
        switch (RecordType(type)) {
        case RecordType::Data: {
            if (length == 0)
                break;
            dataBytes += length;
            if (dataBytes > maxBytes)
                return fail(Fault::TooLarge);
            const quint32 address = base + head.address;
            if (!placed.isEmpty() && address < placed.last().address)
                ascending = false;
            if (inPlace && !placed.isEmpty()) {
                const quint64 reached = quint64(placed.front().address) + quint64(filled);
                if (address < reached || quint64(address) + length - placed.front().address > quint64(maxBytes))
                    inPlace = false;
                else if (const qsizetype gap = qsizetype(address - reached); gap > 0) {
                    // The record moves up past its gap, zeroed (a rare step: images are mostly one run).
                    body = makeRoom(gap);
                    std::memmove(body + gap, body, length);
                    std::memset(body, 0, size_t(gap));
                    filled += gap;
                }
            }
            // A record that continues the previous one lengthens its piece: an image is mostly one
            // run of records, so the pieces to place stay few.
            if (!placed.isEmpty() && quint64(placed.last().address) + quint64(placed.last().length) == address)
                placed.last().length += length;
            else
                placed.append({address, filled, length});
            filled += length;
            break;
        }
        case RecordType::EndOfFile:
            ended = true;
            break;
        case RecordType::ExtendedSegmentAddress:
        case RecordType::ExtendedLinearAddress:
            if (length != 2)
                return fail(Fault::BadRecord);
            base = quint32(body[0] << 8 | body[1]) << (type == quint8(RecordType::ExtendedLinearAddress) ? 16 : 4);
            break;
        case RecordType::StartSegmentAddress:
        case RecordType::StartLinearAddress:
            break; // where execution starts: no part of the image
        }
    }
    if (!ended)
        return fail(Fault::NoEndRecord);
    if (placed.isEmpty())
        return fail(Fault::Empty);
    if (inPlace) {
        decoded.truncate(filled);
        return Image{decoded, placed.front().address, Fault::None};
    }
    if (!ascending)
        std::stable_sort(placed.begin(), placed.end(),
                         [](const Placed &a, const Placed &b) { return a.address < b.address; });
    const quint32 first = placed.front().address;
    quint64 last = first; // one past the highest byte
    for (const Placed &piece : std::as_const(placed)) {
        if (piece.address < last)
            return fail(Fault::Overlap);
        last = quint64(piece.address) + quint64(piece.length);
    }
    if (qint64(last - first) > maxBytes)
        return fail(Fault::TooLarge);
    // Every byte is written once: the pieces' bytes, and zeros in the gaps between them.
    QByteArray binary(qsizetype(last - first), Qt::Uninitialized);
    qsizetype written = 0;
    for (const Placed &piece : std::as_const(placed)) {
        const qsizetype at = qsizetype(piece.address - first);
        std::memset(binary.data() + written, 0, size_t(at - written));
        std::memcpy(binary.data() + at, decoded.constData() + piece.offset, size_t(piece.length));
        written = at + piece.length;
    }
    return Image{binary, first, Fault::None};
}
