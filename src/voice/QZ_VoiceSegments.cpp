#include "QZ_VoiceSegments.h"

#include <QSet>

namespace QZ_VoiceSegments {

qint64 countFor(qint64 size)
{
    return size <= 0 ? 0 : (size + kSegmentSize - 1) / kSegmentSize;
}

std::optional<QByteArray> cut(const QByteArray &payload, qint64 index)
{
    const qint64 from = index * kSegmentSize;
    if (index < 0 || from >= payload.size())
        return std::nullopt;
    return payload.mid(from, kSegmentSize);
}

QByteArray frame(const QString &voiceId, qint64 index, const QByteArray &bytes)
{
    QByteArray frame = "SAU&" + voiceId.toUtf8() + '&' + QByteArray::number(index) + '&';
    frame += bytes;
    return frame;
}

std::optional<Segment> parse(const QByteArray &payload)
{
    qsizetype fieldStart = 0;
    QList<QByteArray> fields;
    for (qsizetype at = 0; at < payload.size() && fields.size() < 3; ++at) {
        if (payload.at(at) != '&')
            continue;
        fields.append(payload.mid(fieldStart, at - fieldStart));
        fieldStart = at + 1;
    }
    if (fields.size() < 3 || fields.at(0) != "SAU")
        return std::nullopt;
    const std::optional<qint64> index = decimal(QString::fromLatin1(fields.at(2)));
    if (!index)
        return std::nullopt;
    return Segment{QString::fromUtf8(fields.at(1)), *index, payload.mid(fieldStart)};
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
