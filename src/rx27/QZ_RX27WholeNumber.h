#pragma once

#include <QVariant>
#include <QtGlobal>
#include <optional>

// A whole number out of the family's replies, which send ids, minutes and times as JSON numbers
// or as their digits: a number without a fraction that fits 64 bits, or a text that is a whole
// decimal number and nothing else. A boolean, a fraction, an empty text or anything else is none.
class QZ_RX27WholeNumber {
public:
    static std::optional<qint64> of(const QVariant &value);
};
