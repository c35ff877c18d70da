#pragma once

#include <QByteArray>
#include <QString>

// Builds frames: magic, little-endian payload length, payload.
class QZ_FrameWriter {
public:
    static QByteArray frameForPayload(const QByteArray &payload);
    // The payload is the UTF-8 of the text; the length counts its bytes, not its characters.
    static QByteArray frameForText(const QString &text);
    // A text header followed by raw bytes, counted together (avatar upload, voice segments).
    static QByteArray frameForHeaderAndBytes(const QByteArray &header, const QByteArray &bytes);
};
