#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// The user's servers, records {"serverName", "serverUrl"}: those added at run time, then the
// built-in ones, and the one chosen. One shared object for the life of the process; main thread only.
class QZ_HomeSchoolServerList {
public:
    static constexpr const char *kServerSelectedKey = "serverSelected";

    static QZ_HomeSchoolServerList *shareManager();
    static void destroyShareManager();

    QList<QVariantMap> getServerList() const { return mValidServerUrls + mDefaultserverUrls; }
    // An added server replaces the built-in one of its name; the first added becomes the chosen one
    // (its name kept under "serverSelected").
    void addValidServerAddresssUrl(const QVariantMap &entry);
    void clrValidServerUrls() { mValidServerUrls.clear(); }
    void setUsrSelectedserverUrl(const QString &url) { mUsrSelectedserverUrl = url; }
    void clrSelectedserverUrl() { mUsrSelectedserverUrl.clear(); }
    QString usrSelectedserverUrl() const { return mUsrSelectedserverUrl; }
    QList<QVariantMap> validServerUrls() const { return mValidServerUrls; }
    QList<QVariantMap> defaultserverUrls() const { return mDefaultserverUrls; }
    void setDefaultserverUrls(const QList<QVariantMap> &servers) { mDefaultserverUrls = servers; }

private:
    QZ_HomeSchoolServerList() = default;

    QString mUsrSelectedserverUrl;
    QList<QVariantMap> mValidServerUrls;
    QList<QVariantMap> mDefaultserverUrls;
};
