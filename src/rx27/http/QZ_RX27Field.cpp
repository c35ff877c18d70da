/*
 * Reads single JSON values without failing, leaving a number's digits to QZ_RX27Id and whole
 * numbers to QZ_RX27WholeNumber.
 */
#include "QZ_RX27Field.h"

#include "QZ_RX27Id.h"
#include "QZ_RX27WholeNumber.h"

QString QZ_RX27Field::text(const QJsonValue &value)
{
    // The number 7 gives "7" by way of the id's text, and 2.5 gives "2.5".
    return value.isString() ? value.toString() : value.isDouble() ? QZ_RX27Id::fromJson(value).text() : QString();
}

QString QZ_RX27Field::textOnly(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

std::optional<qint64> QZ_RX27Field::whole(const QJsonValue &value)
{
    return value.isDouble() || value.isString() ? QZ_RX27WholeNumber::of(value.toVariant()) : std::nullopt;
}

bool QZ_RX27Field::flag(const QJsonValue &value)
{
    // Text that is no whole number, "true" included, counts as 0 and so as false.
    return value.isBool() ? value.toBool() : whole(value).value_or(0) != 0;
}
