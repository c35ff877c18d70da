#include "QZ_VoiceSegments.h"

#include <QSet>

#include <charconv>
#include <cstring>

namespace {
char16_t decimalUnit(QChar c)
{
    return c.unicode();
}
char16_t decimalUnit(char c)
{
    return char16_t(quint8(c));
}

// A decimal number of digits only that fits in 64 bits, from characters of either width: a
// segment's index is read from its frame's bytes as they are, with no string made for it.
template<typename Chars>
std::optional<qint64> decimalDigits(const Chars &text)
{
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const auto c : text) {
        const int digit = int(decimalUnit(c)) - '0';
        if (digit < 0 || digit > 9)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}
} // namespace

namespace QZ_VoiceSegments {

qint64 countFor(qint64 size)
{
    return size <= 0 ? 0 : (size + kSegmentSize - 1) / kSegmentSize;
}

std::optional<QByteArrayView> cut(QByteArrayView payload, qint64 index)
{
    const qint64 from = index * kSegmentSize;
    if (index < 0 || from >= payload.size())
        return std::nullopt;
    return payload.sliced(from, std::min(kSegmentSize, payload.size() - from));
}

QByteArray frame(const QString &voiceId, qint64 index, QByteArrayView bytes)
{
    const QByteArray id = voiceId.toUtf8();
    char number[24];
    const qsizetype numberSize = std::to_chars(number, number + sizeof number, index).ptr - number;
    // One allocation of the frame's size and each piece copied in once: a message is sent as a
    // run of frames, and appending piece by piece cost as much as copying the bytes.
    QByteArray frame(4 + id.size() + 1 + numberSize + 1 + bytes.size(), Qt::Uninitialized);
    char *at = frame.data();
    const auto put = [&at](const char *from, qsizetype size) {
        std::memcpy(at, from, size_t(size));
        at += size;
    };
    put("SAU&", 4);
    put(id.constData(), id.size());
    put("&", 1);
    put(number, numberSize);
    put("&", 1);
    put(bytes.data(), bytes.size());
    return frame;
}

std::optional<Segment> parse(QByteArray payload)
{
    const qsizetype wordEnd = payload.indexOf('&');
    const qsizetype idEnd = wordEnd < 0 ? -1 : payload.indexOf('&', wordEnd + 1);
    const qsizetype indexEnd = idEnd < 0 ? -1 : payload.indexOf('&', idEnd + 1);
    if (indexEnd < 0 || QByteArrayView(payload).first(wordEnd) != "SAU")
        return std::nullopt;
    const std::optional<qint64> index = decimalDigits(QByteArrayView(payload).sliced(idEnd + 1, indexEnd - idEnd - 1));
    if (!index)
        return std::nullopt;
    QString voiceId = QString::fromUtf8(QByteArrayView(payload).sliced(wordEnd + 1, idEnd - wordEnd - 1));
    // Dropping the header from the front moves the array's start; the bytes are not copied.
    payload.remove(0, indexEnd + 1);
    return Segment{std::move(voiceId), *index, std::move(payload)};
}

std::optional<QList<qint64>> parseMissing(const QString &text, qint64 segments)
{
    QList<qint64> indexes;
    QSet<qint64> seen;
    for (const QString &piece : text.split(QLatin1Char('-'))) {
        const std::optional<qint64> index = decimal(piece);
        if (!index || *index >= segments || seen.contains(*index))
            return std::nullopt;
        seen.insert(*index);
        indexes.append(*index);
    }
    return indexes;
}

std::optional<qint64> decimal(const QString &text)
{
    return decimalDigits(text);
}

} // namespace QZ_VoiceSegments
