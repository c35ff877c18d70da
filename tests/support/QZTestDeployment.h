#pragma once

#include "QZ_DeploymentConfig.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

// Loads a deployment made of the given values, written to deployment.json in dir; the shipped
// deployment comes back with QZ_DeploymentConfig::shared().loadDefaults().
inline bool loadTestDeployment(const QString &dir, const QJsonObject &root)
{
    QFile file(QDir(dir).filePath(QStringLiteral("deployment.json")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QJsonDocument(root).toJson());
    file.close();
    return QZ_DeploymentConfig::shared().loadFile(file.fileName());
}
