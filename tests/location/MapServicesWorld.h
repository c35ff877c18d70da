#pragma once

#include "DevServerCertificates.h"
#include "DevServerDeployment.h"
#include "DevServerHttpServices.h"
#include "QZTestDeployment.h"

#include <QHostAddress>
#include <QTemporaryDir>

// The simulator's map tiles and geocoder on 127.0.0.1, and a deployment pointing at them that
// trusts the simulator's CA.
class MapServicesWorld {
public:
    MapServicesWorld() : mServices(QStringLiteral("map-test-key")) { mStarted = mServices.start(QHostAddress::LocalHost); }

    bool deploy()
    {
        const QJsonObject base = DevServerDeployment::readBase(QZ_SOURCE_DIR "/resources/deployment.json");
        const QJsonObject root = DevServerDeployment::make(base, QStringLiteral("127.0.0.1:9"),
                                                           DevServerCertificates::sharedCaFile(), {}, mServices.roleHosts());
        return mStarted && loadTestDeployment(mDir.path(), root);
    }
    DevServerMapServices &maps() { return mServices.mapServices(); }
    QString tileCache() const { return mDir.filePath(QStringLiteral("tiles")); }

private:
    QTemporaryDir mDir;
    DevServerHttpServices mServices;
    bool mStarted = false;
};
