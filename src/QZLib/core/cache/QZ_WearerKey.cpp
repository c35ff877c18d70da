/*
 * Sorts variants by the type they hold and gives ids two forms: keyOf() for map keys and int64Of()
 * for comparing as numbers. The number 7 and the text "7" agree in both forms, but the text "007"
 * keeps the key "007" while its value is 7.
 */
#include "QZ_WearerKey.h"

#include "QZ_JsonNumber.h"

#include <QMetaType>
#include <limits>

bool QZ_WearerKey::isNumber(const QVariant &value)
{
    // Goes by the stored type, not by what could be converted: the text "5" is not a number here,
    // while a bool is.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool QZ_WearerKey::isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

bool QZ_WearerKey::isNonEmptyText(const QVariant &value)
{
    return isText(value) && !value.toString().isEmpty();
}

bool QZ_WearerKey::isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}

qint64 QZ_WearerKey::int64Of(const QVariant &id)
{
    if (isNumber(id))
        return QZ_JsonNumber::toInt64(id).value_or(0);
    if (!isText(id))
        return 0;
    // Leading white space, an optional sign, then digits up to the first other character.
    const QString text = id.toString().trimmed();
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    // isDigit() also accepts digits of other scripts; the limit of 128 keeps to ASCII, where
    // subtracting '0' gives the digit's value.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        const int digit = text[i].unicode() - '0';
        // Tested before multiplying, so the sum cannot overflow: after 922337203685477580 a digit
        // 7 still fits, while 8 returns the limit for the sign.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

QString QZ_WearerKey::keyOf(const QVariant &id)
{
    if (isNumber(id)) {
        const std::optional<qint64> number = QZ_JsonNumber::toInt64(id);
        return number ? QString::number(*number) : QString();
    }
    if (isText(id))
        return id.toString();
    return QString();
}
