#pragma once

#include <QVariant>
#include <QtGlobal>
#include <optional>

// Whole numbers out of JSON numbers, which arrive as doubles. A cast of a double that the target
// type cannot hold (1e300, an infinity, NaN) is undefined, so such values are refused instead;
// a fraction is cut toward zero as a cast would.
class QZ_JsonNumber {
public:
    static std::optional<qint64> toInt64(double value);
    static std::optional<int> toInt(double value);
    // A variant holding any numeric type; nothing for texts and other values.
    static std::optional<qint64> toInt64(const QVariant &value);
    static std::optional<int> toInt(const QVariant &value);
    // As above, and a text that is a whole decimal number and nothing else (a "ret" sent as "0").
    static std::optional<qint64> integerOf(const QVariant &value);
};
