#include "QZ_IntelHexReader.h"

#include <QList>

#include <algorithm>
#include <cstring>

namespace {
// A character's value as a hexadecimal digit and whether it is one, by arithmetic alone: a
// firmware image is megabytes of digits, and without table look-ups the loop over a record's
// digits runs in vector registers.
constexpr quint8 hexValue(quint8 c)
{
    return quint8((c & 0x0F) + 9 * (c >> 6));
}
constexpr bool isHexDigit(quint8 c)
{
    return quint8(c - '0') < 10 || quint8((c | 0x20) - 'a') < 6;
}

// A run of data records' bytes inside the decoded buffer, at its absolute address.
struct Placed {
    quint32 address;
    qsizetype offset;
    qsizetype length;
};

// The most bytes a record holds after its four-byte head (255 data bytes and the checksum), and
// the room a record's decoded bytes take: rounded up to whole vector blocks.
constexpr int kBlock = 16;
constexpr int kBodyBytes = 256;
constexpr int kBodyRoom = kBodyBytes + kBlock;

// A record's head: its data length, address and type.
struct Head {
    quint8 length;
    quint16 address;
    quint8 type;
};

// One record line (":" then pairs of digits) with its length and checksum agreeing: its head, and
// its data and checksum written to body followed by zeros up to a whole block (body has room for
// kBodyRoom bytes). Nothing when the line is no record.
std::optional<Head> decodeRecord(QByteArrayView line, quint8 *body)
{
    if (line.endsWith('\r'))
        line.chop(1);
    // The length, two address bytes, the type and the checksum at least; at most 255 data bytes.
    if (line.size() < 11 || line.size() > 1 + 2 * (4 + kBodyBytes) || line.front() != ':' || line.size() % 2 == 0)
        return std::nullopt;
    const int count = int((line.size() - 1) / 2);
    // Plain passes over whole blocks, which the compiler turns into vector code with no scalar
    // tail: every character's value and whether it is a digit, then the pairs joined into bytes
    // and summed. The digits are padded with '0', which adds zero bytes and nothing to the sum.
    const int bodyBlocks = (count - 4 + kBlock - 1) / kBlock;
    const int valueCount = 2 * kBlock * bodyBlocks + kBlock; // the head's 8 and the body's, in whole blocks
    char digits[2 * (4 + kBodyRoom) + 3 * kBlock];
    std::memcpy(digits, line.data() + 1, size_t(2 * count));
    std::memset(digits + 2 * count, '0', size_t(3 * kBlock));
    quint8 values[sizeof digits];
    quint8 notDigits = 0;
    for (int i = 0; i < valueCount; ++i) {
        const quint8 c = quint8(digits[i]);
        notDigits |= quint8(!isHexDigit(c));
        values[i] = hexValue(c);
    }
    quint8 head[4];
    for (int i = 0; i < 4; ++i)
        head[i] = quint8(values[2 * i] << 4 | values[2 * i + 1]);
    quint8 sum = quint8(head[0] + head[1] + head[2] + head[3]);
    const quint8 *bodyValues = values + 8;
    for (int i = 0; i < kBlock * bodyBlocks; ++i) {
        body[i] = quint8(bodyValues[2 * i] << 4 | bodyValues[2 * i + 1]);
        sum += body[i];
    }
    if (notDigits != 0 || count != 5 + head[0] || sum != 0)
        return std::nullopt;
    return Head{head[0], quint16(head[1] << 8 | head[2]), head[3]};
}
} // namespace

std::optional<QZ_IntelHexReader::Record> QZ_IntelHexReader::readRecord(QByteArrayView line)
{
    quint8 body[kBodyRoom];
    const std::optional<Head> head = decodeRecord(line, body);
    if (!head)
        return std::nullopt;
    return Record{head->type, head->address, QByteArray(reinterpret_cast<const char *>(body), head->length)};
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
        const qsizetype end = text.indexOf('\n');
        const QByteArrayView line = end < 0 ? text : text.first(end);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        if (line.isEmpty() || line == "\r")
            continue;
        quint8 *body = makeRoom(0);
        const std::optional<Head> head = ended ? std::nullopt : decodeRecord(line, body);
        if (!head)
            return fail(Fault::BadRecord); // nothing may follow the end record
        const quint8 type = head->type;
        const quint8 length = head->length;
        if (!isKnownType(type))
            return fail(Fault::UnknownType);
        switch (RecordType(type)) {
        case RecordType::Data: {
            if (length == 0)
                break;
            dataBytes += length;
            if (dataBytes > maxBytes)
                return fail(Fault::TooLarge);
            const quint32 address = base + head->address;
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
