/*
 * Evens out the types in a record, so that a number reads as the same text whichever numeric type
 * it was parsed into.
 */
#include "QZ_SafeAccess.h"

#include <cmath>

QVariant QZ_SafeAccess::fitObjectForKey(const QVariantMap &record, const QString &key)
{
    const auto found = record.constFind(key);
    if (found == record.constEnd())
        return {};
    const QVariant &value = *found;
    if (value.typeId() == QMetaType::Nullptr)
        return QString();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        // JSON numbers arrive as doubles: whole ones read as integers, others in their shortest form.
        const double number = value.toDouble();
        // Below 2^53 a double holds every integer exactly and the cast is in range: 1e10 gives
        // "10000000000", while 1.5 falls through.
        if (std::trunc(number) == number && std::abs(number) < 9007199254740992.0)
            return QString::number(qint64(number));
        return value.toString();
    }
    // A flag reads the same whether it came as true or as the number 1.
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return value;
    }
}
