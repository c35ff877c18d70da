/*
 * Tries the general pattern first and asks for the deployment's QQ mail domain only when that
 * fails, as for a local part ending in a hyphen.
 */
#include "QZ_EmailAddress.h"

#include "QZ_DeploymentConfig.h"

#include <QRegularExpression>

bool QZ_EmailAddress::isValid(const QString &text)
{
    static const QRegularExpression general(
        QRegularExpression::anchoredPattern(QStringLiteral("\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*")),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression qqMailbox(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+@(.+)")));
    const QString capped = text.left(kMaxLength);
    if (general.match(capped).hasMatch())
        return true;
    const QString qqDomain = QZ_DeploymentConfig::shared().qqMailDomain();
    const QRegularExpressionMatch mailbox = qqMailbox.match(capped);
    // The domain must match exactly, letter case included; an unset one admits no mailbox.
    return !qqDomain.isEmpty() && mailbox.hasMatch() && mailbox.captured(1) == qqDomain;
}
