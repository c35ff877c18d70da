/*
 * Reads and writes the RAU announcement of a voice. parse() checks the field count, address,
 * numbers and segment count in turn and gives nothing at the first mismatch, so a caller gets only
 * a consistent announcement. The time is optional: a bad one leaves it empty without refusing the
 * voice.
 */
#include "QZ_VoiceAnnouncement.h"

#include "QZ_VoiceSegments.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace QZ_VoiceAnnouncement {
namespace {
constexpr int kRequiredFields = 7;
constexpr int kTimeField = 8;
constexpr qsizetype kTimeDigits = 14;

QString timeOf(const QString &json)
{
    const QJsonValue t = QJsonDocument::fromJson(json.toUtf8()).object().value(QLatin1String("t"));
    const QString text = t.toString();
    // all_of is true for an empty text, so the length check below is what refuses a missing or
    // non-string "t".
    const bool digits = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return text.size() == kTimeDigits && digits ? text : QString();
}
} // namespace

std::optional<Incoming> parse(const QString &payload)
{
    const QStringList fields = payload.split(QLatin1Char('&'));
    if (fields.size() < kRequiredFields)
        return std::nullopt;
    const QString address = fields.at(1);
    if (address.size() < 2 || (address.front() != u'T' && address.front() != u'M'))
        return std::nullopt;
    const auto size = QZ_VoiceSegments::decimal(fields.at(3));
    const auto segments = QZ_VoiceSegments::decimal(fields.at(4));
    const auto seconds = QZ_VoiceSegments::decimal(fields.at(5));
    // Checked before the values are read below, as an empty optional must not be dereferenced.
    if (!size || !segments || !seconds || fields.at(2).isEmpty() || fields.at(6).isEmpty())
        return std::nullopt;
    if (*size > kMaxIncomingSize || *segments != QZ_VoiceSegments::countFor(*size))
        return std::nullopt;
    Incoming incoming{address.front(), address.mid(1), fields.at(2), *size, *segments, *seconds, fields.at(6), {}};
    // The JSON starts at index 8 and may itself hold "&", so the pieces the split made are joined
    // again. With 7 or 8 fields there is no JSON and the time stays empty.
    if (fields.size() > kTimeField)
        incoming.time = timeOf(fields.mid(kTimeField).join(QLatin1Char('&')));
    return incoming;
}

QString outgoing(const QString &imei, const QString &voiceId, qint64 size, qint64 segments, qint64 seconds,
                 const QString &type)
{
    const QString wireType = type == QLatin1String("TX") ? QStringLiteral("PO") : type;
    return QStringLiteral("RAU&T%1&%2&%3&%4&%5&%6").arg(imei, voiceId).arg(size).arg(segments).arg(seconds).arg(wireType);
}
} // namespace QZ_VoiceAnnouncement
