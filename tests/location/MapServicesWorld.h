/*
 * Runs the simulator's map services for as long as the object lives and loads a deployment that
 * points at them. The constructor starts the servers; deploy() must succeed before a test relies
 * on the configuration.
 */
#pragma once

#include "DevServerCertificates.h"
#include "DevServerHttpServices.h"
#include "SimulatorDeployment.h"

#include <QHostAddress>
#include <QTemporaryDir>

// The simulator's map tiles and geocoder on 127.0.0.1, and a deployment pointing at them that
// trusts the simulator's CA.
class MapServicesWorld {
public:
    // A failed start is only remembered here; deploy() reports it by returning false.
    MapServicesWorld() : mServices(QStringLiteral("map-test-key")) { mStarted = mServices.start(QHostAddress::LocalHost); }

    bool deploy()
    {
        if (!mStarted)
            return false;
        const QString deployment = SimulatorDeployment::write(mDir.path(), DevServerCertificates::shared(),
                                                              QStringLiteral("127.0.0.1:9"), mServices.roleHosts());
        return !deployment.isEmpty() && QZ_DeploymentConfig::shared().loadFile(deployment);
    }
    DevServerMapServices &maps() { return mServices.mapServices(); }
    QString tileCache() const { return mDir.filePath(QStringLiteral("tiles")); }

private:
    // Declared first, so it is destroyed after the services.
    QTemporaryDir mDir;
    DevServerHttpServices mServices;
    bool mStarted = false;
};
