#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the watch's application answers on its UART TX: a "restart" notice after the reboot
// command (any case), and the answer to "@getinfo@" ("#<name>#V<version>#…", over 18
// characters). Bytes in, meaning out.
class QZ_WatchUartReply {
public:
    static bool announcesRestart(const QByteArray &value);
    // The version without its leading letter ("2.0.1" of "#A5856D#V2.0.1#20261201"); nothing for
    // any other value.
    static std::optional<QString> version(const QByteArray &value);
};
