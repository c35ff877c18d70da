#pragma once

#include "DevServerCertificates.h"
#include "DevServerHttpServices.h"
#include "QZTestDeployment.h"
#include "QZ_NewsWebHost.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QTemporaryDir>

// The simulator's HTTP services on 127.0.0.1 and a deployment that points the news host at them
// and trusts the given CA file (the simulator's own by default).
class WebEngineWorld {
public:
    WebEngineWorld() : mServices(QStringLiteral("web-test-key")) { mStarted = mServices.start(QHostAddress::LocalHost); }

    bool deploy(const QString &caFile = DevServerCertificates::sharedCaFile())
    {
        const QJsonObject root{{"hosts", QJsonObject{{"N1", mServices.roleHosts().value(QStringLiteral("N1"))}}},
                               {"caFile", caFile}};
        return mStarted && loadTestDeployment(mDir.path(), root);
    }
    // A CA file of another authority, which the simulator's certificate does not chain to.
    QString otherCaFile()
    {
        const QString path = mDir.filePath(QStringLiteral("other-ca.pem"));
        DevServerCertificates other;
        return other.writeCaFile(path) ? path : QString();
    }

    QString page(const QString &name) const { return QZ_NewsWebHost::pageUrl(name); }
    // A page of another feature on the same web host ("/insurance/terms.html").
    QString webPage(const QString &path) const { return mServices.webBase() + path; }
    QStringList requests() { return mServices.newsPages().requests(); }

private:
    QTemporaryDir mDir;
    DevServerHttpServices mServices;
    bool mStarted = false;
};
