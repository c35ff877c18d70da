#pragma once

#include <QJsonValue>
#include <QString>
#include <QtGlobal>
#include <optional>

// How the values inside the service's records are read. The records come from a service that
// sends numbers as numbers or as their digits and leaves keys out, so a value is read for what it
// can mean and never fails the record: the caller gets empty, none or false instead.
class QZ_RX27Field {
public:
    // A text as it is, a number as its digits; empty for anything else.
    static QString text(const QJsonValue &value);
    // Only a text: a number, a boolean or anything else is empty.
    static QString textOnly(const QJsonValue &value);
    // A number without a fraction, or whole decimal digits.
    static std::optional<qint64> whole(const QJsonValue &value);
    // A boolean, or a whole number other than 0 (as a number or its digits).
    static bool flag(const QJsonValue &value);
};
