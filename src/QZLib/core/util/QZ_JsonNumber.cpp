/*
 * Narrows numbers step by step: the int forms go through the 64-bit ones, which choose a range
 * check by the variant's stored type, and integerOf adds texts on top.
 */
#include "QZ_JsonNumber.h"

#include <QMetaType>
#include <limits>

namespace {
// 2^63 is exact as a double; every double below it and at or above -2^63 fits in 64 bits once cut.
constexpr double kInt64Bound = 9223372036854775808.0;
} // namespace

std::optional<qint64> QZ_JsonNumber::toInt64(double value)
{
    // Written so that NaN fails both comparisons.
    if (!(value >= -kInt64Bound && value < kInt64Bound))
        return std::nullopt;
    return static_cast<qint64>(value);
}

std::optional<int> QZ_JsonNumber::toInt(double value)
{
    // Takes the variant route to share its int range check: 2147483648.0 fits 64 bits but is
    // refused there.
    return toInt(QVariant(value));
}

std::optional<qint64> QZ_JsonNumber::toInt64(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return toInt64(value.toDouble());
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong number = value.toULongLong();
        // Values from 2^63 up would turn negative in the cast.
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(number);
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toLongLong();
    default:
        // Texts end here too, although QVariant could convert them; only integerOf reads them.
        return std::nullopt;
    }
}

std::optional<qint64> QZ_JsonNumber::integerOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return toInt64(value);
    bool ok = false;
    // The whole trimmed text must parse, so "3.7" and an empty text give nothing, while the double
    // 3.7 gives 3.
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<int> QZ_JsonNumber::toInt(const QVariant &value)
{
    const std::optional<qint64> wide = toInt64(value);
    if (!wide || *wide < std::numeric_limits<int>::min() || *wide > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*wide);
}
