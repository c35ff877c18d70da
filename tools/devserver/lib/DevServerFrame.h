#pragma once

#include <QByteArray>
#include <QString>

// One frame the simulated server received: its payload (empty for the heartbeat) and the
// connection it came on.
struct DevServerFrame {
    QByteArray payload;
    int connectionId = 0;

    bool isHeartbeat() const { return payload.isEmpty(); }
    // The text before the first "&" (the whole payload when it has none).
    QString word() const;
    // Field i of the "&"-separated payload (0 is the word). With restOfPayload the field runs to
    // the end of the payload, so that a JSON field carrying "&" comes out whole.
    QString field(int index, bool restOfPayload = false) const;
    QString text() const { return QString::fromUtf8(payload); }
};
