#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The story cloud's compression: request bodies as gzip streams (window bits 15 + 16, the default
// level, memory level 8), replies inflated with a gzip or zlib header (window bits 15 + 32)
// within a cap, so that a small reply cannot unfold into gigabytes.
class KPGzip {
public:
    static constexpr qint64 kMaxInflatedBytes = 8LL * 1024 * 1024;

    static std::optional<QByteArray> compress(const QByteArray &plain);
    // None when the stream is damaged, cut short, or inflates beyond the cap.
    static std::optional<QByteArray> inflate(const QByteArray &compressed, qint64 maxBytes = kMaxInflatedBytes);
    // The same between files, chunk by chunk; false with a reason on any failure (the target may
    // then hold part of the stream: the caller writes to a file of its own).
    static bool compressFile(const QString &from, const QString &to, QString *error);
    static bool inflateFile(const QString &from, const QString &to, qint64 maxBytes, QString *error);
};
