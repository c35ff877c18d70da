#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One line of the --verbose frame log: time, connection, direction, word and the payload with
// every secret masked: the password of the login line REQ, the token of its reply ARE and every
// JSON value whose key names a password. Long payloads are cut; binary bytes are not printed.
namespace DevServerFrameLog {
constexpr int kMaxShown = 300;
QString line(const QDateTime &time, int connectionId, bool incoming, const QByteArray &payload);
QString masked(const QByteArray &payload);
} // namespace DevServerFrameLog
