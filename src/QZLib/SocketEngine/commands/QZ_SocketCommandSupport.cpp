/*
 * Converts payload text to Qt values and back, and gives the command classes their common number,
 * switch and field checks. integerValue is the base of the readings: intValue narrows its result
 * and boolValue falls back on it, so a change to its parsing reaches both. The field checks each
 * keep one pattern, built on first use.
 */
#include "QZ_SocketCommandSupport.h"

#include "QZ_JsonNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

#include <limits>

QVariant QZ_SocketCommandSupport::decodeJson(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        return {};
    return document.isArray() ? QVariant(document.array().toVariantList()) : QVariant(document.object().toVariantMap());
}

QString QZ_SocketCommandSupport::encodeJson(const QVariant &value)
{
    // Only a real QVariantList becomes a JSON array. Everything else goes through toMap, so a
    // QStringList or a plain text comes out as "{}".
    const QJsonDocument document = value.typeId() == QMetaType::QVariantList
                                       ? QJsonDocument(QJsonArray::fromVariantList(value.toList()))
                                       : QJsonDocument(QJsonObject::fromVariantMap(value.toMap()));
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

qint64 QZ_SocketCommandSupport::integerValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return QZ_JsonNumber::toInt64(value).value_or(0); // out of range reads as not a number
    const QString text = value.toString().trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
        negative = text[at++] == QLatin1Char('-');
    qint64 number = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps the subtraction of '0'
    // valid.
    for (; at < text.size() && text[at].isDigit() && text[at].unicode() < 128; ++at) {
        // The bound leaves room for one more "times ten plus nine". Twenty nines stop after
        // eighteen, giving 999999999999999999, and the digits left over are ignored.
        if (number > (std::numeric_limits<qint64>::max() - 9) / 10)
            break; // saturates instead of overflowing
        number = number * 10 + (text[at].unicode() - '0');
    }
    return negative ? -number : number;
}

std::optional<int> QZ_SocketCommandSupport::intValue(const QVariant &value)
{
    const qint64 number = integerValue(value);
    // The range is compared while the number is still 64 bits wide, before the cast could cut it.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

bool QZ_SocketCommandSupport::boolValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return false;
        // The first letter alone decides: "Yes" and "true" are on, while "No" falls through to
        // integerValue, reads as 0 and is off.
        const QChar first = text[0];
        if (first == QLatin1Char('Y') || first == QLatin1Char('y') || first == QLatin1Char('T')
            || first == QLatin1Char('t'))
            return true;
        return integerValue(value) != 0;
    }
    return integerValue(value) != 0;
}

bool QZ_SocketCommandSupport::isNonEmptyText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty();
}

bool QZ_SocketCommandSupport::isImei(const QString &text)
{
    static const QRegularExpression imei(QStringLiteral("^[0-9]{6,20}$"));
    return imei.match(text).hasMatch();
}

bool QZ_SocketCommandSupport::isPhoneNumber(const QString &text)
{
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9]{3,20}$"));
    return phone.match(text).hasMatch();
}

bool QZ_SocketCommandSupport::isDecimal(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]{1,9}$"));
    return decimal.match(text).hasMatch();
}
