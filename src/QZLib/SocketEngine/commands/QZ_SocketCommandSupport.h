#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Small pieces the command classes share: JSON in and out of payload fields, the loose number and
// switch readings the server's records need, and the checks that keep a plain field from carrying
// a separator.
class QZ_SocketCommandSupport {
public:
    // The decoded JSON text (a QVariantMap or QVariantList); an invalid QVariant when it does not decode.
    static QVariant decodeJson(const QString &text);
    // Compact JSON of a record or a list.
    static QString encodeJson(const QVariant &value);

    // The whole number a value stands for: a number truncated, a bool 0 or 1, a text read from its
    // leading digits (optional sign, spaces skipped) and 0 when it has none.
    static qint64 integerValue(const QVariant &value);
    // integerValue when it fits an int; none when it does not (a hostile or corrupt number).
    static std::optional<int> intValue(const QVariant &value);
    // A switch value: a bool as it is, a number when not 0, a text starting with Y, y, T, t or a
    // non-zero number.
    static bool boolValue(const QVariant &value);
    // A text value that is present and not empty (JSON null and numbers are not text).
    static bool isNonEmptyText(const QVariant &value);

    // Checks for values that travel as plain fields between "&" or "*": nothing but what the field
    // may hold, so no value can add or move a field.
    static bool isImei(const QString &text);        // 6 to 20 digits
    static bool isPhoneNumber(const QString &text); // an optional "+" and 3 to 20 digits
    static bool isDecimal(const QString &text);     // an optional "-" and 1 to 9 digits
};
