#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>

// A deployment file that points the application at the simulated servers: every host role at
// the device server's "127.0.0.1:<port>" (or at the "host:port" given for that role), https for
// every HTTP role, the CA file every TLS connection trusts and the name the device server's
// certificate must carry, the story toy's partner pages, the map tiles and the geocoder on the
// simulated news host. All other
// values (keys, bundles) come from the base deployment unchanged.
class DevServerDeployment {
public:
    static const QStringList &hostRoles();

    static QJsonObject make(const QJsonObject &base, const QString &hostPort, const QString &caFile,
                            const QString &peerName, const QMap<QString, QString> &roleHosts = {});
    // Reads a deployment file as the base; an empty object when it cannot be read.
    static QJsonObject readBase(const QString &path, QString *error = nullptr);
    static bool write(const QString &path, const QJsonObject &deployment, QString *error = nullptr);
};
