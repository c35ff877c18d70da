/*
 * Produces the JSON deployment that points a client at the simulator. readBase() loads a starting
 * object, make() overrides the addresses, certificate, scheme and keys in a copy of it, and
 * write() stores the result. Entries of the base that make() does not touch pass through
 * unchanged.
 */
#include "DevServerDeployment.h"

#include "DevServerStoryService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

const QStringList &DevServerDeployment::hostRoles()
{
    static const QStringList roles{"H1", "H2", "H3", "H4", "A1", "T1", "T2", "U1",
                                   "U2", "S1", "O1", "C3", "C4", "C5"};
    return roles;
}

QJsonObject DevServerDeployment::make(const QJsonObject &base, const QString &hostPort, const QString &caFile,
                                      const QString &peerName, const QMap<QString, QString> &roleHosts)
{
    QJsonObject deployment = base;
    // The roles are those of the base plus the ones from hostRoles() it lacks. roleHosts only
    // changes addresses: a role found in neither list is not added. N1, used for the URLs below,
    // is not in hostRoles(), so the base has to list it.
    QStringList roles = base.value(QStringLiteral("hosts")).toObject().keys();
    for (const QString &role : hostRoles())
        if (!roles.contains(role))
            roles.append(role);
    QJsonObject hosts;
    for (const QString &role : std::as_const(roles))
        hosts.insert(role, roleHosts.value(role, hostPort));
    deployment.insert(QStringLiteral("hosts"), hosts);
    deployment.insert(QStringLiteral("caFile"), caFile);
    deployment.insert(QStringLiteral("httpScheme"), QStringLiteral("https"));
    // Removed so that no value from the base remains beside the single https scheme set above.
    deployment.remove(QStringLiteral("httpSchemes"));
    deployment.insert(QStringLiteral("deviceServerPeerName"), peerName);
    // The story toy's partner pages are the news host's stand-ins.
    const QString news = QStringLiteral("https://%1/news/partner/").arg(hosts.value(QStringLiteral("N1")).toString());
    // The last two entries are host and path without a scheme, unlike the full URLs before them.
    deployment.insert(QStringLiteral("partnerPages"),
                      QJsonObject{{QStringLiteral("storyRadio"), news + QStringLiteral("radio.html")},
                                  {QStringLiteral("storyTales"), news + QStringLiteral("story.html")},
                                  {QStringLiteral("storyListening"), news + QStringLiteral("listen/")},
                                  {QStringLiteral("storyShop"), news + QStringLiteral("sale.html")},
                                  {QStringLiteral("storyBridgeExample"),
                                   QStringLiteral("https://%1/news/test/bridge.html")
                                       .arg(hosts.value(QStringLiteral("N1")).toString())},
                                  {QStringLiteral("askDoctor"), hosts.value(QStringLiteral("N1")).toString()
                                                                    + QStringLiteral("/news/partner/doctor")},
                                  {QStringLiteral("healthCooperation"), hosts.value(QStringLiteral("N1")).toString()
                                                                            + QStringLiteral("/news/partner/health")}});
    // The complaint page is the news host's too.
    deployment.insert(QStringLiteral("faqHost"),
                      QStringLiteral("https://%1/faq/").arg(hosts.value(QStringLiteral("N1")).toString()));
    // Map tiles and the geocoder are the news host's too.
    const QString web = QStringLiteral("https://%1").arg(hosts.value(QStringLiteral("N1")).toString());
    deployment.insert(QStringLiteral("mapTiles"),
                      QJsonObject{{QStringLiteral("10001"), web + QStringLiteral("/maps/tiles/10001/{z}/{x}/{y}.png")},
                                  {QStringLiteral("10002"), web + QStringLiteral("/maps/tiles/10002/{z}/{x}/{y}.png")}});
    deployment.insert(QStringLiteral("geocoder"), web + QStringLiteral("/geocoder/"));
    // The story cloud's keys are the simulator's own.
    const auto words = [](const std::array<quint32, 4> &key) {
        QJsonArray array;
        // The words are unsigned 32-bit values; qint64 holds them all, where an int would turn
        // those from 2147483648 up negative.
        for (const quint32 word : key)
            array.append(qint64(word));
        return array;
    };
    deployment.insert(QStringLiteral("storyTeaKeys"),
                      QJsonObject{{QStringLiteral("stat"), words(DevServerStoryService::kStatKey)},
                                  {QStringLiteral("cid"), words(DevServerStoryService::kCidKey)},
                                  {QStringLiteral("uploadImage"), words(DevServerStoryService::kUploadImageKey)}});
    return deployment;
}

// Returns an empty object on failure. A file holding {} gives the same, so emptiness alone does
// not prove an error. error may be null.
QJsonObject DevServerDeployment::readBase(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject() && error)
        *error = parseError.errorString();
    return doc.object();
}

// QSaveFile writes to a temporary file and replaces the target in commit(), so a failure leaves
// the earlier file intact. A failed write() also makes commit() fail, which is why its result is
// not tested separately.
bool DevServerDeployment::write(const QString &path, const QJsonObject &deployment, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(QJsonDocument(deployment).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
