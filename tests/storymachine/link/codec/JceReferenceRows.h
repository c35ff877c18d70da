#pragma once

// Rows written by the independent codec (tools/jce-reference): a record class's values or a
// packet's header and attributes, with the bytes that codec gave for them. Each row is checked
// both ways: our bytes for the values equal its bytes, and our reading of its bytes gives the values.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace JceReferenceRows {
// The committed rows.
QJsonArray fixture();
// Our encoding of a row's values, or an error text.
QByteArray encode(const QJsonObject &row, QString *why);
// What our codec reads from the bytes, in the row's own shape (values, or header and attributes).
QJsonObject decode(const QJsonObject &row, const QByteArray &bytes, QString *why);
// The row's values in the same shape, for comparison.
QJsonObject expected(const QJsonObject &row);
// Compact text of a JSON object, for messages and comparisons.
QString text(const QJsonObject &object);
} // namespace JceReferenceRows
