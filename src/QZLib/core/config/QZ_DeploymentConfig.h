#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

// The deployment's own values: host names by role, the CA file every TLS connection trusts, the
// initial verify key and the outside services' keys. They are data, never compiled in: read from
// "--deployment <file>", else the file QZ_DEPLOYMENT names, else deployment.json beside the
// executable.
class QZ_DeploymentConfig {
public:
    static QZ_DeploymentConfig &shared();

    // Loads a file; on failure keeps the current values and returns false with a reason.
    bool loadFile(const QString &path, QString *error = nullptr);
    // Quietly loads the default file (QZ_DEPLOYMENT, else the one beside the executable).
    void loadDefaults();
    static QString defaultPath();
    // Start-up: loads the file the arguments, the environment or the default name and checks that
    // it holds every value the application needs; the error names the file and the field.
    bool loadFromArguments(const QStringList &arguments, QString *error = nullptr);
    // The first required value a deployment lacks, as "hosts"."N1"; empty when none is missing.
    static QString missingField(const QJsonObject &root);

    // Host of a role (H1..H4, A1, T1, T2, U1, U2, S1, O1, C3..C5), without any ":port" suffix.
    QString host(const QString &role) const;
    // The port a role's host value names after ':', else the given fixed port.
    int port(const QString &role, int fixedPort) const;
    // scheme://host[:port]path for a role; the fixed port is left out when it is 0 (the default).
    QString url(const QString &role, const QString &scheme, int fixedPort, const QString &path) const;

    // The scheme of a role's HTTP service: the role's entry of "httpSchemes", else "httpScheme",
    // else "https". A test bed may name "http" for a role that carries no secret.
    QString httpScheme(const QString &role) const;
    QString caFile() const;                // extra CA every TLS connection trusts (empty: system CAs only)
    QString deviceServerPeerName() const;  // name the server certificate must carry (empty: the host name)
    QString httpVerifyKey() const;
    QString customerServiceKey() const;
    // The IM cloud: the application's key ("org#app") and the signalling endpoint (wss://...; empty
    // where no IM service is deployed).
    QString imAppKey() const;
    QString imEndpoint() const;
    // The IM link's keep-alive period ("keepAliveMsecs"); 0 where the deployment leaves it to the link.
    int imKeepAliveMsecs() const;
    // Calls carry no sound ("sound": "silent"): test beds and the demo; calls use the sound devices
    // otherwise.
    bool imSilentSound() const;
    // The control channel of a test bed's simulator ("simulatorControl", "127.0.0.1:<port>"); empty
    // in a real deployment.
    QString simulatorControl() const;
    // A test bed's scripted Bluetooth peripherals ("bluetooth": {"peripherals": [...]}), which
    // then stand in for the phone's adapter; empty in a real deployment.
    QJsonObject bluetoothWorld() const;
    // A test bed's scripted phone motion ("phoneMotion": {"squatMsecs", ...}), which then stands in
    // for the phone's motion sensor; empty in a real deployment.
    QJsonObject phoneMotion() const;
    // An outside partner's page by name ("partnerPages": "storyRadio", "storyTales"); empty when
    // the deployment names none.
    QString partnerPage(const QString &name) const;
    // The FAQ web host's address, ending in "/", under which the complaint page lives ("faqHost");
    // empty when the deployment names none.
    QString faqHost() const;
    // The maker's contact values of the about pages ("makerContact": "servicePhone", "siteHost",
    // "microblogName", "microblogNameLatin", "microblogPage", "wechatAccount"); empty when unnamed.
    QString makerContact(const QString &name) const;
    // The tile address of a map type ("mapTiles"."10001": "https://…/{z}/{x}/{y}.png"); empty when
    // the deployment names none, and the map then shows its bare grid.
    QString mapTileTemplate(int mapType) const;
    // The base address of the geocoding service ("geocoder"); empty when none.
    QString geocoderBaseUrl() const;
    // The domain of the QQ mail service ("qqMailDomain"), whose mailboxes may hold hyphens and
    // underscores anywhere; empty when the deployment names none.
    QString qqMailDomain() const;
    // The landing address a family QR code carries before its binding code ("familyQrLanding",
    // ending in "/lr?c="); empty when the deployment names none.
    QString familyQrLanding() const;
    // The certificate whose RSA public key encrypts what the services ask to be encrypted
    // ("rsaCertificate": Base64 of its DER form); empty when the deployment names none, and RSA
    // encryption then gives nothing.
    QString rsaCertificate() const;
    QString bundleIdentifier() const;
    // The story cloud's TEA key by name ("storyTeaKeys": "stat", "cid", "uploadImage"): four 32-bit
    // integers, most significant byte of each first; none when the deployment names no usable one.
    std::optional<std::array<quint32, 4>> storyTeaKey(const QString &name) const;
    // "main", "enterprise", "oversea", "secondOversea" or "" for the running bundle.
    QString bundleRole(const QString &bundleIdentifier) const;
    // Service keys of a bundle role: keys every bundle gets, plus the known bundles' own.
    QVariantMap serviceKeys(const QString &bundleRole) const;

private:
    QZ_DeploymentConfig();
    QJsonObject mRoot;
};
