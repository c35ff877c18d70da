#pragma once

#include "DevServerCertificates.h"
#include "DevServerDeployment.h"
#include "DevServerHttpServices.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_SystemConfig.h"
#include "SimulatorDeployment.h"

#include <QHostAddress>
#include <QTemporaryDir>

// The simulator's web services (TMS splash, news ads and their pictures) on 127.0.0.1 over TLS,
// and a deployment that points the application's HTTP roles at them with the shipped verify key.
class OperatorServicesWorld {
public:
    OperatorServicesWorld() : services(shippedKey()) {}

    DevServerHttpServices services;
    DevServerOperatorPictures &pictures() { return services.operatorPictures(); }

    // Once per test class.
    bool start()
    {
        if (!mDir.isValid() || !services.start(QHostAddress::LocalHost))
            return false;
        mDeployment = SimulatorDeployment::write(mDir.path(), DevServerCertificates::shared(), QStringLiteral("127.0.0.1:1"),
                                                 services.roleHosts());
        return !mDeployment.isEmpty();
    }

    // Before each test: a fresh test world on the deployment, of the edition.
    void setUp(int edition = QZ_SystemConfig::kEditionMain)
    {
        QZTestWorld::reset();
        deploy(edition);
    }

    // The deployment and the edition on the test world as it is.
    void deploy(int edition)
    {
        QZ_DeploymentConfig::shared().loadFile(mDeployment);
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        pictures().clearRecords();
    }

private:
    static QJsonObject base() { return DevServerDeployment::readBase(QZ_SOURCE_DIR "/resources/deployment.json"); }
    static QString shippedKey() { return base().value(QStringLiteral("httpVerifyKey")).toString(); }

    QTemporaryDir mDir;
    QString mDeployment;
};
