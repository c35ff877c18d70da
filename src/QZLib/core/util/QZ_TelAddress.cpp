#include "QZ_TelAddress.h"

#include <QRegularExpression>

QUrl QZ_TelAddress::fromPhoneNumber(const QString &number)
{
    static const QRegularExpression shape(QStringLiteral("^\\+?[0-9][0-9 \\-]*[0-9]$"));
    const QString trimmed = number.trimmed();
    if (!shape.match(trimmed).hasMatch())
        return {};
    QString digits;
    for (const QChar c : trimmed) {
        if (c.isDigit() || c == QLatin1Char('+'))
            digits.append(c);
    }
    const qsizetype digitCount = digits.size() - (digits.startsWith(QLatin1Char('+')) ? 1 : 0);
    if (digitCount < 3 || digitCount > 20)
        return {};
    // RFC 3966 form: "tel://" would make the number a host name, which "+" is not allowed in.
    return QUrl(QStringLiteral("tel:") + digits);
}
