#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

// An id the family's service hands out (a relation, a contact, a habit or its category, a plan, a
// stored set): a JSON number or a text, kept as the service typed it so that it goes back with
// that type. It is compared and shown by its whole-number value where it has one, so 7 and "7"
// are one id.
class QZ_RX27Id {
public:
    QZ_RX27Id() = default;
    // A number or a text; anything else (a boolean, null, a list, a record) is no id.
    static QZ_RX27Id fromJson(const QJsonValue &value);
    // The same out of a record held as variants, as the device list holds its records.
    static QZ_RX27Id fromVariant(const QVariant &value);

    // A number, or a text that is not empty: an id that can be sent.
    bool isPresent() const;
    // A number without a fraction, or a text of whole decimal digits.
    std::optional<qint64> integer() const;
    // The whole number's digits, else the text (or the number) as written; empty for no id.
    QString text() const;
    // As it came; no id goes out as the empty text.
    QJsonValue toJson() const { return mValue.isUndefined() ? QJsonValue(QString()) : mValue; }
    QVariant toVariant() const { return mValue.toVariant(); }
    bool operator==(const QZ_RX27Id &other) const;

private:
    explicit QZ_RX27Id(const QJsonValue &value) : mValue(value) {}

    QJsonValue mValue{QJsonValue::Undefined};
};
