/*
 * Matches an address against two patterns, each built on the first call and kept for later ones.
 */
#include "QZ_EmailAddress.h"

#include <QRegularExpression>

bool QZ_EmailAddress::isValid(const QString &text)
{
    static const QRegularExpression general(
        QRegularExpression::anchoredPattern(QStringLiteral("\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*")),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression qqMail(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+@")
                                            + QRegularExpression::escape(kQQMailDomain)),
        QRegularExpression::UseUnicodePropertiesOption);
    // A longer text is judged by its first 40 characters alone, so what follows them cannot make
    // it fail.
    const QString capped = text.left(kMaxLength);
    return general.match(capped).hasMatch() || qqMail.match(capped).hasMatch();
}
