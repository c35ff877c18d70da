#pragma once

#include <QString>

#include <optional>

// The announcement word RAU both ways:
//   phone to server  "RAU&T<imei>&<id>&<size>&<segments>&<seconds>&<type>"
//   server to phone  "RAU&<T imei | M wearer id>&<id>&<size>&<segments>&<seconds>&<type>[&<x>&<json>]"
namespace QZ_VoiceAnnouncement {
// The largest payload the phone takes from a watch.
inline constexpr qint64 kMaxIncomingSize = 2 * 1024 * 1024;

struct Incoming {
    QChar source;      // 'T' or 'M'
    QString address;   // the IMEI, or the wearer id after "M"
    QString voiceId;
    qint64 size = 0;
    qint64 segments = 0;
    qint64 seconds = 0;
    QString type;
    QString time;      // the JSON field's "t" when it is 14 digits, else empty
};

// None when the frame has fewer than 7 fields, an address other than "T…"/"M…" with something
// after the letter, an empty id or type, size, segments or seconds that are not decimal numbers,
// a size over kMaxIncomingSize, or segments other than the size's segment count.
std::optional<Incoming> parse(const QString &payload);

// The phone's announcement; the wire type of a text message is "PO".
QString outgoing(const QString &imei, const QString &voiceId, qint64 size, qint64 segments, qint64 seconds,
                 const QString &type);
} // namespace QZ_VoiceAnnouncement
