#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <type_traits>

// What a reply decoder read from one payload: the record, or why the payload has no reading.
// Decoders touch nothing but their input, so the record carries everything its applier acts on:
// "cmd", "id" (when the reply has one) and "para" are the result notification as posted, "alert"
// the message to show, and any further key is data for the word's own applier (a cache write, a
// follow-up request).
struct QZ_SocketDecoded {
    QVariantMap record;
    QString error; // null when decoded
    // What a decoder read into typed values beside the record, for its own applier (the
    // latest-data reports): handed over as read, never looked up by a key.
    QVariant reading;

    bool ok() const { return error.isNull(); }

    static QZ_SocketDecoded of(QVariantMap record, QVariant reading = {})
    {
        return {std::move(record), QString(), std::move(reading)};
    }
    static QZ_SocketDecoded failure(const QString &why)
    {
        return {QVariantMap(), why.isNull() ? QStringLiteral("") : why, QVariant()};
    }

    // A payload without a reading is logged (by its first field) and dropped.
    static void logDropped(const QString &payload, const QString &why);
    static void logDropped(const QByteArray &payload, const QString &why);
};

// The applier acting on the decoder's record: what every parser of a word is. A payload without a
// reading is logged and dropped, and the result is the applier's empty value.
template <typename Payload, typename Decode, typename Apply>
auto decodeThenApply(const Payload &payload, Decode decode, Apply apply)
{
    // An applier that takes the whole reading gets it; the others get its record.
    constexpr bool takesReading = std::is_invocable_v<Apply, const QZ_SocketDecoded &>;
    using Argument = std::conditional_t<takesReading, const QZ_SocketDecoded &, const QVariantMap &>;
    using Result = std::invoke_result_t<Apply, Argument>;
    const QZ_SocketDecoded decoded = decode(payload);
    if (!decoded.ok()) {
        QZ_SocketDecoded::logDropped(payload, decoded.error);
        return Result();
    }
    if constexpr (takesReading)
        return apply(decoded);
    else
        return apply(decoded.record);
}
