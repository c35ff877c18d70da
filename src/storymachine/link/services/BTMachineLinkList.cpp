/*
 * Reads the list's JSON text into one object and picks the stamp, names and pack addresses out of
 * it on request, giving empty results for missing or mistyped names and addresses.
 */
#include "BTMachineLinkList.h"

#include "BTCategories.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

BTMachineLinkList BTMachineLinkList::parse(const QByteArray &text)
{
    BTMachineLinkList list;
    // Exactly 1048576 bytes are still parsed; one more leaves the list empty.
    if (text.size() <= kMaxBytes)
        list.mList = QJsonDocument::fromJson(text).object();
    return list;
}

qint64 BTMachineLinkList::stamp() const
{
    // A number beyond what a stamp can be is none, as is anything but a number.
    return BTCategories::integerForKey(mList, QStringLiteral("stamp"));
}

QStringList BTMachineLinkList::deviceNames() const
{
    QStringList names;
    for (const QJsonValue &name : mList.value(QStringLiteral("deviceNames")).toArray())
        if (name.isString() && !name.toString().isEmpty())
            names << name.toString();
    return names;
}

QString BTMachineLinkList::packUrl(const QString &key) const
{
    const QString address = mList.value(key).toString();
    const QUrl url(address, QUrl::StrictMode);
    const bool web = url.isValid() && !url.host().isEmpty()
                     && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    return web ? address : QString();
}
