#pragma once

#include "QZ_SocketCommandTable.h"

#include <functional>

// Commands whose decoder hands the payload on as it came: for tests of the routing (which frame
// reaches which word, in which order), not of a word's reading.
namespace PayloadCommands {
inline const QString kPayload = QStringLiteral("payload");

inline void add(QZ_SocketCommandTable &table, QZ_ReplyWord word, std::function<QVariant(const QString &payload)> onPayload)
{
    table.registerCommand(
        word, [](const QString &payload) { return QZ_SocketDecoded::of({{kPayload, payload}}); },
        [onPayload](const QVariantMap &record) { return onPayload(record.value(kPayload).toString()); });
}

inline void addBinary(QZ_SocketCommandTable &table, QZ_ReplyWord word, std::function<void(const QByteArray &payload)> onPayload)
{
    table.registerBinaryCommand(
        word, [](const QByteArray &payload) { return QZ_SocketDecoded::of({{kPayload, payload}}); },
        [onPayload](const QVariantMap &record) {
            onPayload(record.value(kPayload).toByteArray());
            return QVariant();
        });
}
} // namespace PayloadCommands
