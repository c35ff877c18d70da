// The deployment file as start-up reads it: hosts, endpoints, keys and the trust settings.

#include "FuzzWorld.h"

#include <QFile>

// Writes each input over the same file in the sandbox and loads it through the `--deployment`
// argument into the shared configuration; a refused file ends the run there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzWorld *world = new FuzzWorld;
    const QString path = world->dir.filePath(QStringLiteral("deployment.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(FuzzWorld::bytes(data, size));
    file.close();
    QString error;
    QZ_DeploymentConfig &config = QZ_DeploymentConfig::shared();
    if (!config.loadFromArguments({QStringLiteral("fuzz"), QStringLiteral("--deployment"), path}, &error))
        return 0;
    // An accepted file may lack some of these roles, so the lookups also exercise absent entries.
    // Results are dropped: only a crash counts.
    for (const char *role : {"H1", "A1", "T1", "U1", "S1", "O1", "C3"}) {
        config.url(QLatin1String(role), config.httpScheme(QLatin1String(role)), 8080, QStringLiteral("/x"));
        config.port(QLatin1String(role), 443);
    }
    config.serviceKeys(config.bundleRole(config.bundleIdentifier()));
    return 0;
}
