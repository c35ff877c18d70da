/*
 * Turns a host text, the phone's data and the watch records into one https address. An unusable
 * host ends the work early with an invalid QUrl, which the caller must test before opening it.
 */
#include "QZ_ComplaintAddress.h"
#include "QZ_SocketKeys.h"

#include <QStringList>
#include <QUrlQuery>
#include <QVariantMap>

namespace {
// Adds one entry per record, so the same position in each joined list belongs to the same watch.
QString joined(const QVariantList &watches, const QString &key)
{
    QStringList values;
    for (const QVariant &watch : watches)
        values << watch.toMap().value(key).toString();
    return values.join(QLatin1Char(','));
}

// A product or version list too short to name anything travels as "null".
QString orNull(const QString &list)
{
    // No watches give "" and two watches without a value give ",": both are under two characters
    // and become "null".
    return list.size() < 2 ? QStringLiteral("null") : list;
}
} // namespace

QUrl QZ_ComplaintAddress::build(const QString &faqHost, const Phone &phone, const QVariantList &watches)
{
    if (faqHost.isEmpty())
        return {};
    // A host text without a scheme, such as "faq", parses as a path with an empty host and is
    // refused below.
    QUrl url(faqHost, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    url.setScheme(QStringLiteral("https"));
    QString path = url.path();
    // The slash keeps a host path whole: "/faq" becomes "/faq/complain-mobile.html".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("complain-mobile.html"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("os"),
                       QStringLiteral("IOS_Apple_%1_%2").arg(phone.model, phone.systemVersion));
    query.addQueryItem(QStringLiteral("v"), phone.shortVersion);
    query.addQueryItem(QStringLiteral("tp"), orNull(joined(watches, QStringLiteral("productId"))));
    query.addQueryItem(QStringLiteral("ts"), orNull(joined(watches, QStringLiteral("sVer"))));
    query.addQueryItem(QStringLiteral("imei"), joined(watches, QZ_SocketKeys::kImei));
    url.setQuery(query);
    return url;
}
