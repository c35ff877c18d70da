#include "QZ_TlsSetup.h"

#include "QZ_DeploymentConfig.h"

#include <QDebug>
#include <QHash>
#include <QSslCertificate>
#include <QSslError>
#include <QSslSocket>

namespace {
// Reading the system store costs far more than a handshake, so the trust list is built once per
// CA file and kept.
QList<QSslCertificate> trustedCertificates(const QString &caFile)
{
    static QHash<QString, QList<QSslCertificate>> cache;
    const auto found = cache.constFind(caFile);
    if (found != cache.constEnd())
        return found.value();
    QList<QSslCertificate> trusted = QSslConfiguration::systemCaCertificates();
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (extra.isEmpty())
            qWarning() << "CA file has no certificate, only the system CAs are trusted:" << caFile;
        trusted += extra;
    }
    cache.insert(caFile, trusted);
    return trusted;
}
} // namespace

QSslConfiguration QZ_TlsSetup::configuration()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(trustedCertificates(QZ_DeploymentConfig::shared().caFile()));
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    return config;
}

QString QZ_TlsSetup::connectEncrypted(QSslSocket &socket, const QString &host, quint16 port)
{
    socket.setSslConfiguration(configuration());
    const QString configured = QZ_DeploymentConfig::shared().deviceServerPeerName();
    const QString peerName = configured.isEmpty() ? host : configured;
    socket.connectToHostEncrypted(host, port, peerName);
    return peerName;
}

bool QZ_TlsSetup::isChainTrusted(const QList<QByteArray> &chainDer, const QString &host)
{
    QList<QSslCertificate> chain;
    for (const QByteArray &der : chainDer)
        chain.append(QSslCertificate(der, QSsl::Der));
    if (chain.isEmpty() || host.isEmpty() || chain.first().isNull())
        return false;
    // QSslCertificate::verify checks against the default configuration's CAs: give it ours for
    // the one call (main thread), then put the default back.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusted = saved;
    trusted.setCaCertificates(trustedCertificates(QZ_DeploymentConfig::shared().caFile()));
    QSslConfiguration::setDefaultConfiguration(trusted);
    const QList<QSslError> errors = QSslCertificate::verify(chain, host);
    QSslConfiguration::setDefaultConfiguration(saved);
    if (!errors.isEmpty())
        qWarning() << "certificate chain not trusted for" << host << ":" << errors.first().errorString();
    return errors.isEmpty();
}
