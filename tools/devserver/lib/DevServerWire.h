#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Pieces of the text the simulator's word handlers answer with.
namespace DevServerWire {
// A QVariantList as a compact JSON array, anything else as the compact JSON object of its
// QVariantMap; a "&" in a string is written "\u0026", so the text can stand in an "&"-joined reply.
QByteArray json(const QVariant &value);
// "<word>&<status>&<echo>&<last>", the answer shape of most words.
QByteArray reply(const QString &word, const QString &status, const QString &echo, const QByteArray &last);
} // namespace DevServerWire
