/*
 * Goes from bundle identifier to role to service keys, all within the shared deployment
 * configuration.
 */
#include "QZUILib.h"

#include "QZ_DeploymentConfig.h"

QVariantMap QZUILib::combineAllAppKeys()
{
    const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
    return deployment.serviceKeys(deployment.bundleRole(deployment.bundleIdentifier()));
}
