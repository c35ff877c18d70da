/*
 * Holds the JSON value untouched and works out the rest from it on demand. Presence gates
 * integer(), and integer() is tried first both for the text and for comparing.
 */
#include "QZ_RX27Id.h"

#include "QZ_RX27WholeNumber.h"
#include "QZ_WearerKey.h"

#include <QMetaType>

QZ_RX27Id QZ_RX27Id::fromJson(const QJsonValue &value)
{
    // An empty text is kept as a value here; isPresent() is what tells it from an id that can be
    // sent.
    return value.isDouble() || value.isString() ? QZ_RX27Id(value) : QZ_RX27Id();
}

QZ_RX27Id QZ_RX27Id::fromVariant(const QVariant &value)
{
    // The same tests as the caches' ids, but a boolean is no id here.
    const bool number = QZ_WearerKey::isNumber(value) && value.typeId() != QMetaType::Bool;
    return number || QZ_WearerKey::isText(value) ? fromJson(QJsonValue::fromVariant(value)) : QZ_RX27Id();
}

bool QZ_RX27Id::isPresent() const
{
    return mValue.isDouble() || (mValue.isString() && !mValue.toString().isEmpty());
}

std::optional<qint64> QZ_RX27Id::integer() const
{
    return isPresent() ? QZ_RX27WholeNumber::of(mValue.toVariant()) : std::nullopt;
}

QString QZ_RX27Id::text() const
{
    if (const std::optional<qint64> number = integer())
        return QString::number(*number);
    // Reached by a number that has no whole 64-bit value, such as 2.5.
    if (mValue.isDouble())
        return QString::number(mValue.toDouble());
    return mValue.toString();
}

bool QZ_RX27Id::operator==(const QZ_RX27Id &other) const
{
    const std::optional<qint64> mine = integer();
    const std::optional<qint64> theirs = other.integer();
    // One whole number against none is unequal, so 7 differs from "7a" without their texts being
    // compared.
    if (mine || theirs)
        return mine == theirs;
    // No id and an empty text are both absent with an empty text, so they are equal.
    return isPresent() == other.isPresent() && text() == other.text();
}
