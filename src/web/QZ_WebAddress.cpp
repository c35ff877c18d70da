#include "QZ_WebAddress.h"

#include <QRegularExpression>

namespace {
// "name:" at the start is a scheme unless what follows is a port ("host:8080/path").
bool namesScheme(const QString &address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d+(?:[/?#]|$))"));
    return scheme.match(address).hasMatch();
}

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
} // namespace

QUrl QZ_WebAddress::pageUrl(const QString &address, QString *refusal)
{
    const QString trimmed = address.trimmed();
    auto refuse = [refusal](const QString &why) {
        if (refusal)
            *refusal = why;
        return QUrl();
    };
    if (trimmed.isEmpty())
        return refuse(QStringLiteral("empty address"));
    const QString repaired = namesScheme(trimmed) ? trimmed : QStringLiteral("http://") + trimmed;
    // Tolerant parsing escapes what must be escaped and keeps valid escapes as they are.
    const QUrl url(repaired, QUrl::TolerantMode);
    if (!url.isValid())
        return refuse(QStringLiteral("malformed address"));
    if (!isWebScheme(url.scheme()))
        return refuse(QStringLiteral("scheme not allowed: ") + url.scheme());
    if (url.host().isEmpty())
        return refuse(QStringLiteral("address without host"));
    return url;
}
