/*
 * Holds the deployment file as one JSON object and answers each getter by looking into it at the
 * time of the call, so a later load shows in later answers. The shared instance first loads the
 * default file without checking its fields; loadFromArguments() checks a file fully before it
 * takes the place of the current one. A field that is absent or of the wrong type reads as an
 * empty text, object or number 0, unless the getter names another fallback.
 */
#include "QZ_DeploymentConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

QZ_DeploymentConfig::QZ_DeploymentConfig() = default;

QZ_DeploymentConfig &QZ_DeploymentConfig::shared()
{
    // Runs once, on the first call. Unless QZ_DEPLOYMENT is set, the path comes from
    // applicationDirPath(), which needs the QCoreApplication to exist by then.
    static QZ_DeploymentConfig config = [] {
        QZ_DeploymentConfig loaded;
        loaded.loadDefaults();
        return loaded;
    }();
    return config;
}

// The current root is replaced only after the whole file has parsed, so a failure leaves the
// earlier settings in place. The fields are not checked here, and error may be null.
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
    // Broken JSON gives a null document, so this one test refuses it along with valid JSON that
    // has an array at the top.
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString());
        return false;
    }
    mRoot = doc.object();
    return true;
}

QString QZ_DeploymentConfig::defaultPath()
{
    const QString fromEnv = qEnvironmentVariable("QZ_DEPLOYMENT");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("deployment.json"));
}

void QZ_DeploymentConfig::loadDefaults()
{
    // Quiet: start-up reports a missing file itself, with the field or reason.
    loadFile(defaultPath());
}

// Returns the first field that fails, quoted for the error message, or an empty text when all
// pass. Only the fields tested here are required; others, such as "caFile" or "imCloud", may be
// absent.
QString QZ_DeploymentConfig::missingField(const QJsonObject &root)
{
    static const QStringList roles{"H1", "H2", "H3", "H4", "A1", "T1", "T2", "U1",
                                   "U2", "S1", "O1", "C3", "C4", "C5", "Q1", "N1"};
    const QJsonObject hosts = root.value(QStringLiteral("hosts")).toObject();
    if (!root.value(QStringLiteral("hosts")).isObject())
        return QStringLiteral("\"hosts\"");
    for (const QString &role : roles) {
        // A value that is not text also reads as empty, so a number in place of a host is reported
        // like a missing one.
        if (hosts.value(role).toString().isEmpty())
            return QStringLiteral("\"hosts\".\"%1\"").arg(role);
    }
    const QJsonValue scheme = root.value(QStringLiteral("httpScheme"));
    // The field may be absent, since httpScheme() then falls back to https, but a value that is
    // present must match exactly: "HTTP" or null is refused.
    if (!scheme.isUndefined() && scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return QStringLiteral("\"httpScheme\"");
    for (const char *key : {"httpVerifyKey", "customerServiceKey", "bundleIdentifier"}) {
        if (root.value(QLatin1String(key)).toString().isEmpty())
            return QStringLiteral("\"%1\"").arg(QLatin1String(key));
    }
    if (!root.value(QStringLiteral("serviceKeys")).isObject())
        return QStringLiteral("\"serviceKeys\"");
    return {};
}

bool QZ_DeploymentConfig::loadFromArguments(const QStringList &arguments, QString *error)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--deployment"));
    // Only the first "--deployment" counts. If it is the last argument, with no path after it, the
    // default path is used.
    const QString path = at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : defaultPath();
    // Loaded and checked apart from this object, so a file that is unreadable or lacks a field
    // changes nothing here.
    QZ_DeploymentConfig candidate;
    if (!candidate.loadFile(path, error))
        return false;
    const QString missing = missingField(candidate.mRoot);
    if (!missing.isEmpty()) {
        if (error)
            *error = QStringLiteral("deployment file %1 lacks %2").arg(path, missing);
        return false;
    }
    mRoot = candidate.mRoot;
    return true;
}

namespace {
// "host", "host:port", "[v6]:port": splits off a trailing port.
std::pair<QString, int> splitHostPort(const QString &value)
{
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    // Several colons without a leading bracket mean a bare IPv6 address, whose last group must not
    // be taken for a port. No colon, or one in first place, also leaves the value whole.
    if (colon <= 0 || (value.count(QLatin1Char(':')) > 1 && !value.startsWith(QLatin1Char('['))))
        return {value, 0};
    bool ok = false;
    const int port = value.mid(colon + 1).toInt(&ok);
    // "h:8080" gives "h" and 8080. "h:70000" stays whole with port 0, and so does "[::1]", where
    // the text after the last colon is "1]".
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
    // A port written in the host entry wins over the caller's; 0 from splitHostPort() means the
    // entry names none.
    return own > 0 ? own : fixedPort;
}

QString QZ_DeploymentConfig::url(const QString &role, const QString &scheme, int fixedPort, const QString &path) const
{
    const QString h = host(role);
    // An unknown role gives an empty text, not a URL without a host.
    if (h.isEmpty())
        return {};
    const int p = port(role, fixedPort);
    QString out = scheme + QStringLiteral("://") + h;
    // With fixedPort 80 the entry "h:8080" keeps 8080 and "h" gets 80; with fixedPort 0 a plain
    // "h" gets no port part. The path is appended as it stands, so it must bring its own leading
    // slash.
    if (p > 0)
        out += QLatin1Char(':') + QString::number(p);
    return out + path;
}

QString QZ_DeploymentConfig::httpScheme(const QString &role) const
{
    // The role's own entry comes first, then the common "httpScheme", then https. A role set to
    // "https" stays so even when the common scheme is "http".
    QString scheme = mRoot.value(QStringLiteral("httpSchemes")).toObject().value(role).toString();
    if (scheme.isEmpty())
        scheme = mRoot.value(QStringLiteral("httpScheme")).toString();
    // Only the exact text "http" turns encryption off; a misspelt role entry, which missingField()
    // does not check, ends as https.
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

QString QZ_DeploymentConfig::imAppKey() const
{
    // A missing "imCloud" reads as an empty object, so the chain ends in an empty text without a
    // separate check.
    return mRoot.value(QStringLiteral("imCloud")).toObject().value(QStringLiteral("appKey")).toString();
}

QString QZ_DeploymentConfig::imEndpoint() const
{
    return mRoot.value(QStringLiteral("imCloud")).toObject().value(QStringLiteral("endpoint")).toString();
}

int QZ_DeploymentConfig::imKeepAliveMsecs() const
{
    // Never negative: -5 gives 0, as do a missing value and one that is not a whole number, such
    // as 2.5.
    return qMax(0, mRoot.value(QStringLiteral("imCloud")).toObject().value(QStringLiteral("keepAliveMsecs")).toInt());
}

bool QZ_DeploymentConfig::imSilentSound() const
{
    // Only the exact text "silent" answers true; a missing or different value answers false.
    return mRoot.value(QStringLiteral("imCloud")).toObject().value(QStringLiteral("sound")).toString()
           == QLatin1String("silent");
}

QString QZ_DeploymentConfig::simulatorControl() const
{
    return mRoot.value(QStringLiteral("simulatorControl")).toString();
}

QJsonObject QZ_DeploymentConfig::bluetoothWorld() const
{
    return mRoot.value(QStringLiteral("bluetooth")).toObject();
}

QJsonObject QZ_DeploymentConfig::phoneMotion() const
{
    return mRoot.value(QStringLiteral("phoneMotion")).toObject();
}

QString QZ_DeploymentConfig::partnerPage(const QString &name) const
{
    return mRoot.value(QStringLiteral("partnerPages")).toObject().value(name).toString();
}

QString QZ_DeploymentConfig::faqHost() const
{
    return mRoot.value(QStringLiteral("faqHost")).toString();
}

QString QZ_DeploymentConfig::makerContact(const QString &name) const
{
    return mRoot.value(QStringLiteral("makerContact")).toObject().value(name).toString();
}

QString QZ_DeploymentConfig::mapTileTemplate(int mapType) const
{
    // JSON object keys are text, so map type 1 is looked up as "1".
    return mRoot.value(QStringLiteral("mapTiles")).toObject().value(QString::number(mapType)).toString();
}

QString QZ_DeploymentConfig::geocoderBaseUrl() const
{
    return mRoot.value(QStringLiteral("geocoder")).toString();
}

QString QZ_DeploymentConfig::qqMailDomain() const
{
    return mRoot.value(QStringLiteral("qqMailDomain")).toString();
}

QString QZ_DeploymentConfig::rsaCertificate() const
{
    return mRoot.value(QStringLiteral("rsaCertificate")).toString();
}

QString QZ_DeploymentConfig::familyQrLanding() const
{
    return mRoot.value(QStringLiteral("familyQrLanding")).toString();
}

QString QZ_DeploymentConfig::bundleIdentifier() const
{
    return mRoot.value(QStringLiteral("bundleIdentifier")).toString();
}

QString QZ_DeploymentConfig::bundleRole(const QString &bundleIdentifier) const
{
    // "bundles" maps role to identifier, so this searches it backwards. If two roles share an
    // identifier, the first in key order wins.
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
    // A role without a section of its own gets the "every" keys alone, not the "known" ones.
    if (bundleRole.isEmpty() || !keys.contains(bundleRole))
        return out;
    // Later layers overwrite earlier ones: a key set to 1 in "every", 2 in "known" and 3 under the
    // role comes out as 3.
    out.insert(keys.value(QStringLiteral("known")).toObject().toVariantMap());
    out.insert(keys.value(bundleRole).toObject().toVariantMap());
    return out;
}

// All or nothing: the key is returned only if the list has exactly four entries and each is a
// whole number that fits 32 bits.
std::optional<std::array<quint32, 4>> QZ_DeploymentConfig::storyTeaKey(const QString &name) const
{
    const QJsonArray words = mRoot.value(QStringLiteral("storyTeaKeys")).toObject().value(name).toArray();
    if (words.size() != 4)
        return std::nullopt;
    std::array<quint32, 4> key{};
    for (int i = 0; i < 4; ++i) {
        // An entry that is not a number becomes -1 and fails the range test below.
        const double word = words.at(i).toDouble(-1);
        // The range is tested first, so the conversion to qint64 is defined. Converting there and
        // back then finds fractions: 1.5 becomes 1, which differs, and is refused.
        if (word < 0 || word > 4294967295.0 || word != double(qint64(word)))
            return std::nullopt;
        key[size_t(i)] = quint32(qint64(word));
    }
    return key;
}
