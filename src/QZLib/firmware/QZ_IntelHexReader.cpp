#include "QZ_IntelHexReader.h"

#include <QList>

#include <algorithm>
#include <cstring>

namespace {
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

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
    for (int i = 0; i < count; ++i) {
        const int high = hexValue(digits[2 * i]);
        const int low = hexValue(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return -1;
        out[i] = quint8(high << 4 | low);
        sum += out[i];
    }
    return count == 5 + out[0] && (sum & 0xFF) == 0 ? count : -1;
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
        case RecordType::Data:
            if (length == 0)
                break;
            if (decoded.size() + length > maxBytes)
                return fail(Fault::TooLarge);
            if (!placed.isEmpty() && base + quint32(bytes[1] << 8 | bytes[2]) < placed.last().address)
                ascending = false;
            placed.append({base + quint32(bytes[1] << 8 | bytes[2]), decoded.size(), length});
            decoded.append(reinterpret_cast<const char *>(bytes + 4), length);
            break;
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
    QByteArray binary(qsizetype(last - first), '\0');
    for (const Placed &piece : std::as_const(placed))
        std::memcpy(binary.data() + (piece.address - first), decoded.constData() + piece.offset, size_t(piece.length));
    return Image{binary, first, Fault::None};
}
