/*
 * Turns Intel HEX text into one continuous binary image with its start address. Each line is
 * decoded and checked by itself, its data is placed at the current base plus the record's address,
 * and the pieces are sorted and joined once the end record has been seen. The first fault stops
 * the work and gives an empty image, never a partial one.
 */
#include "QZ_IntelHexReader.h"

#include <QList>

#include <algorithm>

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

struct Placed {
    quint32 address;
    QByteArray data;
};
} // namespace

std::optional<QZ_IntelHexReader::Record> QZ_IntelHexReader::readRecord(QByteArrayView line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    // ":" then the length, two address bytes, the type, the data and the checksum in pairs of digits.
    if (line.size() < 11 || line.front() != ':' || line.size() % 2 == 0)
        return std::nullopt;
    const qsizetype count = (line.size() - 1) / 2;
    QByteArray bytes(count, Qt::Uninitialized);
    unsigned sum = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const int high = hexValue(line[1 + 2 * i]);
        const int low = hexValue(line[2 + 2 * i]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = char(high << 4 | low);
        sum += unsigned(high << 4 | low);
    }
    const auto byteAt = [&bytes](qsizetype i) { return quint8(bytes.at(i)); };
    // Five bytes surround the data: length, two for the address, type and checksum. The sum
    // includes the checksum, so its low byte must be zero: ":00000001FF" adds up to 256 and
    // passes.
    if (count != 5 + byteAt(0) || (sum & 0xFF) != 0)
        return std::nullopt;
    return Record{byteAt(3), quint16(byteAt(1) << 8 | byteAt(2)), bytes.mid(4, byteAt(0))};
}

QZ_IntelHexReader::Image QZ_IntelHexReader::toBinary(QByteArrayView text, qint64 maxBytes)
{
    QList<Placed> placed;
    quint32 base = 0;
    bool ended = false;
    qint64 dataBytes = 0;
    const auto fail = [](Fault fault) { return Image{{}, 0, fault}; };
    while (!text.isEmpty()) {
        qsizetype end = text.indexOf('\n');
        const QByteArrayView line = end < 0 ? text : text.first(end);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        // Blank lines are skipped before the end check, so they may follow the end record.
        if (line.isEmpty() || line == "\r")
            continue;
        if (ended)
            return fail(Fault::BadRecord); // nothing may follow the end record
        const std::optional<Record> record = readRecord(line);
        if (!record)
            return fail(Fault::BadRecord);
        if (!isKnownType(record->type))
            return fail(Fault::UnknownType);
        switch (RecordType(record->type)) {
        case RecordType::Data:
            if (record->data.isEmpty())
                break;
            dataBytes += record->data.size();
            // Checked before the piece is stored, which limits the data held while reading.
            if (dataBytes > maxBytes)
                return fail(Fault::TooLarge);
            placed.append({base + record->address, record->data});
            break;
        case RecordType::EndOfFile:
            ended = true;
            break;
        case RecordType::ExtendedSegmentAddress:
        case RecordType::ExtendedLinearAddress:
            if (record->data.size() != 2)
                return fail(Fault::BadRecord);
            // The base holds until the next address record. Bytes 08 00 give 0x08000000 as a
            // linear address but 0x8000 as a segment address.
            base = quint32(quint8(record->data.at(0)) << 8 | quint8(record->data.at(1)))
                   << (record->type == quint8(RecordType::ExtendedLinearAddress) ? 16 : 4);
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
    // Records may come in any address order; the overlap check below relies on sorted pieces.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed &a, const Placed &b) { return a.address < b.address; });
    const quint32 first = placed.front().address;
    quint64 last = first; // one past the highest byte
    for (const Placed &piece : std::as_const(placed)) {
        // Sixteen bytes at 0x100 end at 0x110, so a next piece at 0x10F overlaps and one at 0x110
        // fits.
        if (piece.address < last)
            return fail(Fault::Overlap);
        last = std::max<quint64>(last, quint64(piece.address) + quint64(piece.data.size()));
    }
    // Gaps count too: two short records far apart would otherwise ask for a huge buffer.
    if (qint64(last - first) > maxBytes)
        return fail(Fault::TooLarge);
    QByteArray binary(qsizetype(last - first), '\0');
    for (const Placed &piece : std::as_const(placed))
        std::copy(piece.data.cbegin(), piece.data.cend(), binary.begin() + (piece.address - first));
    return Image{binary, first, Fault::None};
}
