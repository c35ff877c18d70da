/*
 * Screens the variant by its type, refusing booleans and fractional numbers, before the shared
 * JSON integer reader decides on the rest.
 */
#include "QZ_RX27WholeNumber.h"

#include "QZ_JsonNumber.h"

#include <QMetaType>
#include <cmath>

std::optional<qint64> QZ_RX27WholeNumber::of(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return std::nullopt;
    case QMetaType::Double:
    case QMetaType::Float:
        // 2.5 truncates to 2 and is refused, while 2.0 passes on; NaN is unequal to itself and so
        // is refused too.
        if (std::trunc(value.toDouble()) != value.toDouble())
            return std::nullopt;
        break;
    default:
        break;
    }
    return QZ_JsonNumber::integerOf(value);
}
