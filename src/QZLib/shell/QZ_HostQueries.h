#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What a host application and the home tab ask of the session and the watch cache: the login,
// the named watches, the guardian's number, a watch's shortcut states and its shortcut functions.
class QZ_HostQueries {
public:
    static bool hasLoginSuccess();
    static int getLoginType();
    static QString getLoginUidStr();
    static QVariantList getWatchList();
    static QVariantMap getAllWatchShortcutList();
    static QString getUserMobileFromTrackers();
    // By function id as decimal text; empty for an empty IMEI.
    static QVariantMap getOneTrackerSetInfo(const QString &imei);
    static QList<int> getOneDeviceFunctionIds(const QString &imei);
};
