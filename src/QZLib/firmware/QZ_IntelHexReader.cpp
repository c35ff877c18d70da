#include "QZ_IntelHexReader.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cstring>

namespace {
// Each character's value as a hexadecimal digit, 0xFF for a character that is none: a firmware
// image is megabytes of digits, and a table look-up per digit costs a fraction of comparisons.
constexpr std::array<quint8, 256> kHexDigitValues = [] {
    std::array<quint8, 256> values{};
    values.fill(0xFF);
    for (int digit = 0; digit < 10; ++digit)
        values['0' + digit] = quint8(digit);
    for (int letter = 0; letter < 6; ++letter) {
        values['a' + letter] = quint8(10 + letter);
        values['A' + letter] = quint8(10 + letter);
    }
    return values;
}();

// A data record's bytes inside the decoded buffer, at its absolute address.
struct Placed {
    quint32 address;
    qsizetype offset;
    qsizetype length;
};

// The bytes of one record line (":" then pairs of digits) with its length and checksum agreeing,
// into out (room for 260 bytes): their count, or -1 when the line is no record.
int decodeRecord(QByteArrayView line, quint8 *out)
{
    if (line.endsWith('\r'))
        line.chop(1);
    // The length, two address bytes, the type and the checksum at least; at most 255 data bytes.
    if (line.size() < 11 || line.size() > 1 + 2 * 260 || line.front() != ':' || line.size() % 2 == 0)
        return -1;
    const int count = int((line.size() - 1) / 2);
    const char *digits = line.data() + 1;
    unsigned sum = 0;
    quint8 notDigits = 0; // any high bit set: some character was no digit (checked once, after the loop)
    for (int i = 0; i < count; ++i) {
        const quint8 high = kHexDigitValues[quint8(digits[2 * i])];
        const quint8 low = kHexDigitValues[quint8(digits[2 * i + 1])];
        notDigits |= high | low;
        out[i] = quint8(high << 4 | (low & 0x0F));
        sum += out[i];
    }
    return (notDigits & 0xF0) == 0 && count == 5 + out[0] && (sum & 0xFF) == 0 ? count : -1;
}
} // namespace

std::optional<QZ_IntelHexReader::Record> QZ_IntelHexReader::readRecord(QByteArrayView line)
{
    quint8 bytes[260];
    if (decodeRecord(line, bytes) < 0)
        return std::nullopt;
    return Record{bytes[3], quint16(bytes[1] << 8 | bytes[2]),
                  QByteArray(reinterpret_cast<const char *>(bytes + 4), bytes[0])};
}

QZ_IntelHexReader::Image QZ_IntelHexReader::toBinary(QByteArrayView text, qint64 maxBytes)
{
    QList<Placed> placed;
    QByteArray decoded; // every data record's bytes, in the file's order
    decoded.reserve(qMin<qsizetype>(text.size() / 2, maxBytes));
    quint32 base = 0;
    bool ended = false;
    bool ascending = true;
    const auto fail = [](Fault fault) { return Image{{}, 0, fault}; };
    quint8 bytes[260];
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        const QByteArrayView line = end < 0 ? text : text.first(end);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        if (line.isEmpty() || line == "\r")
            continue;
        if (ended || decodeRecord(line, bytes) < 0)
            return fail(Fault::BadRecord); // nothing may follow the end record
        const quint8 type = bytes[3];
        const quint8 length = bytes[0];
        if (!isKnownType(type))
            return fail(Fault::UnknownType);
        switch (RecordType(type)) {
        case RecordType::Data: {
            if (length == 0)
                break;
            if (decoded.size() + length > maxBytes)
                return fail(Fault::TooLarge);
            const quint32 address = base + quint32(bytes[1] << 8 | bytes[2]);
            if (!placed.isEmpty() && address < placed.last().address)
                ascending = false;
            // A record that continues the previous one lengthens its piece: an image is mostly one
            // run of records, so the pieces to place stay few.
            if (!placed.isEmpty() && quint64(placed.last().address) + quint64(placed.last().length) == address)
                placed.last().length += length;
            else
                placed.append({address, decoded.size(), length});
            decoded.append(reinterpret_cast<const char *>(bytes + 4), length);
            break;
        }
        case RecordType::EndOfFile:
            ended = true;
            break;
        case RecordType::ExtendedSegmentAddress:
        case RecordType::ExtendedLinearAddress:
            if (length != 2)
                return fail(Fault::BadRecord);
            base = quint32(bytes[4] << 8 | bytes[5]) << (type == quint8(RecordType::ExtendedLinearAddress) ? 16 : 4);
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
    qsizetype filled = 0;
    for (const Placed &piece : std::as_const(placed)) {
        const qsizetype at = qsizetype(piece.address - first);
        std::memset(binary.data() + filled, 0, size_t(at - filled));
        std::memcpy(binary.data() + at, decoded.constData() + piece.offset, size_t(piece.length));
        filled = at + piece.length;
    }
    return Image{binary, first, Fault::None};
}
