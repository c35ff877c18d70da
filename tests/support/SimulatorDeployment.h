#pragma once

#include "DevServerCertificates.h"
#include "DevServerDeployment.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_SystemConfig.h"

#include <QDir>

// The shipped deployment pointed at a simulator: every server role at `serverHost` (the roles of
// `roleHosts` at theirs), trusting the simulator's CA.
namespace SimulatorDeployment {

// Writes the CA as ca.pem and the deployment as deployment.json into dir; the deployment's path,
// empty when either cannot be written.
inline QString write(const QString &dir, const DevServerCertificates &certificates, const QString &serverHost,
                     const QMap<QString, QString> &roleHosts = {}, const QString &peerName = {})
{
    const QString ca = QDir(dir).filePath(QStringLiteral("ca.pem"));
    const QString path = QDir(dir).filePath(QStringLiteral("deployment.json"));
    const QJsonObject base = DevServerDeployment::readBase(QZ_SOURCE_DIR "/resources/deployment.json");
    const bool written = certificates.writeCaFile(ca)
                         && DevServerDeployment::write(path, DevServerDeployment::make(base, serverHost, ca, peerName, roleHosts));
    return written ? path : QString();
}

// Reads the deployment and starts the system configuration afresh, as the main edition.
inline bool load(const QString &path, QString *error = nullptr)
{
    if (!QZ_DeploymentConfig::shared().loadFile(path, error))
        return false;
    QZ_SystemConfig::resetShared();
    QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);
    return true;
}

} // namespace SimulatorDeployment
