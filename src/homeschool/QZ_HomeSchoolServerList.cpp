/*
 * Keeps the servers added at run time apart from the built-in ones, so that an addition can
 * displace a built-in entry and, when it is the first, change the chosen server as well.
 */
#include "QZ_HomeSchoolServerList.h"

#include "QZ_Preferences.h"
#include "QZ_SharedInstance.h"

#include <algorithm>

namespace {
using ServerListInstance = QZ_SharedInstance<QZ_HomeSchoolServerList>;
} // namespace

QZ_HomeSchoolServerList *QZ_HomeSchoolServerList::shareManager()
{
    return ServerListInstance::get([] { return new QZ_HomeSchoolServerList; });
}

void QZ_HomeSchoolServerList::destroyShareManager()
{
    ServerListInstance::destroy();
}

void QZ_HomeSchoolServerList::addValidServerAddresssUrl(const QVariantMap &entry)
{
    const QString name = entry.value(QStringLiteral("serverName")).toString();
    const auto builtIn = std::find_if(mDefaultserverUrls.begin(), mDefaultserverUrls.end(), [&name](const QVariantMap &server) {
        return server.value(QStringLiteral("serverName")).toString() == name;
    });
    if (builtIn != mDefaultserverUrls.end())
        mDefaultserverUrls.erase(builtIn);
    // Tested before the append, so the first entry added, or the first after clrValidServerUrls,
    // becomes the choice. Its name is persisted; the URL is held in memory.
    if (mValidServerUrls.isEmpty()) {
        QZ_Preferences::standard().setValue(QString::fromLatin1(kServerSelectedKey), name);
        mUsrSelectedserverUrl = entry.value(QStringLiteral("serverUrl")).toString();
    }
    mValidServerUrls.append(entry);
}
