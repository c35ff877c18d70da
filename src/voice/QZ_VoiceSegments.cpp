#include "QZ_VoiceSegments.h"

#include <QSet>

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
    const QByteArray number = QByteArray::number(index);
    QByteArray frame;
    frame.reserve(4 + id.size() + 1 + number.size() + 1 + bytes.size());
    frame.append("SAU&", 4).append(id).append('&').append(number).append('&').append(bytes);
    return frame;
}

std::optional<Segment> parse(QByteArray payload)
{
    const qsizetype wordEnd = payload.indexOf('&');
    const qsizetype idEnd = wordEnd < 0 ? -1 : payload.indexOf('&', wordEnd + 1);
    const qsizetype indexEnd = idEnd < 0 ? -1 : payload.indexOf('&', idEnd + 1);
    if (indexEnd < 0 || QByteArrayView(payload).first(wordEnd) != "SAU")
        return std::nullopt;
    const std::optional<qint64> index =
        decimal(QString::fromLatin1(QByteArrayView(payload).sliced(idEnd + 1, indexEnd - idEnd - 1)));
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
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace QZ_VoiceSegments
