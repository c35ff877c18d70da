#include "QZ_DeploymentConfig.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>

QZ_DeploymentConfig::QZ_DeploymentConfig()
{
    loadDefaults();
}

QZ_DeploymentConfig &QZ_DeploymentConfig::shared()
{
    static QZ_DeploymentConfig config;
    return config;
}

bool QZ_DeploymentConfig::loadFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString());
        return false;
    }
    mRoot = doc.object();
    return true;
}

void QZ_DeploymentConfig::loadDefaults()
{
    loadFile(QStringLiteral(":/deployment.json"));
    const QString fromEnv = qEnvironmentVariable("QZ_DEPLOYMENT");
    QString error;
    if (!fromEnv.isEmpty() && !loadFile(fromEnv, &error))
        qWarning().noquote() << "deployment:" << error;
}

bool QZ_DeploymentConfig::loadFromArguments(const QStringList &arguments, QString *error)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--deployment"));
    if (at < 0 || at + 1 >= arguments.size()) {
        loadDefaults();
        return at < 0;
    }
    return loadFile(arguments.at(at + 1), error);
}

namespace {
// "host", "host:port", "[v6]:port": splits off a trailing port.
std::pair<QString, int> splitHostPort(const QString &value)
{
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0 || (value.count(QLatin1Char(':')) > 1 && !value.startsWith(QLatin1Char('['))))
        return {value, 0};
    bool ok = false;
    const int port = value.mid(colon + 1).toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        return {value, 0};
    return {value.left(colon), port};
}
} // namespace

QString QZ_DeploymentConfig::host(const QString &role) const
{
    return splitHostPort(mRoot.value(QStringLiteral("hosts")).toObject().value(role).toString()).first;
}

int QZ_DeploymentConfig::port(const QString &role, int fixedPort) const
{
    const int own = splitHostPort(mRoot.value(QStringLiteral("hosts")).toObject().value(role).toString()).second;
    return own > 0 ? own : fixedPort;
}

QString QZ_DeploymentConfig::url(const QString &role, const QString &scheme, int fixedPort, const QString &path) const
{
    const QString h = host(role);
    if (h.isEmpty())
        return {};
    const int p = port(role, fixedPort);
    QString out = scheme + QStringLiteral("://") + h;
    if (p > 0)
        out += QLatin1Char(':') + QString::number(p);
    return out + path;
}

QString QZ_DeploymentConfig::httpScheme(const QString &role) const
{
    QString scheme = mRoot.value(QStringLiteral("httpSchemes")).toObject().value(role).toString();
    if (scheme.isEmpty())
        scheme = mRoot.value(QStringLiteral("httpScheme")).toString();
    return scheme == QLatin1String("http") ? scheme : QStringLiteral("https");
}

QString QZ_DeploymentConfig::caFile() const
{
    return mRoot.value(QStringLiteral("caFile")).toString();
}

QString QZ_DeploymentConfig::deviceServerPeerName() const
{
    return mRoot.value(QStringLiteral("deviceServerPeerName")).toString();
}

QString QZ_DeploymentConfig::httpVerifyKey() const
{
    return mRoot.value(QStringLiteral("httpVerifyKey")).toString();
}

QString QZ_DeploymentConfig::customerServiceKey() const
{
    return mRoot.value(QStringLiteral("customerServiceKey")).toString();
}

QString QZ_DeploymentConfig::bundleIdentifier() const
{
    return mRoot.value(QStringLiteral("bundleIdentifier")).toString();
}

QString QZ_DeploymentConfig::bundleRole(const QString &bundleIdentifier) const
{
    const QJsonObject bundles = mRoot.value(QStringLiteral("bundles")).toObject();
    for (auto it = bundles.begin(); it != bundles.end(); ++it)
        if (!bundleIdentifier.isEmpty() && it.value().toString() == bundleIdentifier)
            return it.key();
    return {};
}

QVariantMap QZ_DeploymentConfig::serviceKeys(const QString &bundleRole) const
{
    const QJsonObject keys = mRoot.value(QStringLiteral("serviceKeys")).toObject();
    QVariantMap out = keys.value(QStringLiteral("every")).toObject().toVariantMap();
    if (bundleRole.isEmpty() || !keys.contains(bundleRole))
        return out;
    out.insert(keys.value(QStringLiteral("known")).toObject().toVariantMap());
    out.insert(keys.value(bundleRole).toObject().toVariantMap());
    return out;
}
