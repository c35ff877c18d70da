/*
 * Builds the base address of the news pages from role N1, adding no fixed port.
 */
#include "QZ_NewsWebHost.h"

#include "QZ_DeploymentConfig.h"

QString QZ_NewsWebHost::url()
{
    const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
    const QString role = QStringLiteral("N1");
    return deployment.url(role, deployment.httpScheme(role), 0, QStringLiteral("/news/"));
}
