/*
 * Prepares a socket's TLS settings from the deployment configuration and starts the encrypted
 * connection. The trust list is built first, then set on the socket together with peer
 * verification and the lowest protocol version, because the handshake uses the configuration in
 * place when connecting begins.
 */
#include "QZ_SocketTls.h"

#include "QZ_DeploymentConfig.h"

#include <QDebug>
#include <QHash>
#include <QSslCertificate>
#include <QSslConfiguration>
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
            qWarning() << "device server CA file has no certificate, only the system CAs are trusted:" << caFile;
        trusted += extra;
    }
    // A list without extra certificates is kept too, so a later change to the file has no effect
    // while the process runs.
    cache.insert(caFile, trusted);
    return trusted;
}
} // namespace

QString QZ_SocketTls::connectEncrypted(QSslSocket &socket, const QString &host, quint16 port)
{
    const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
    const QList<QSslCertificate> trusted = trustedCertificates(deployment.deviceServerCaFile());

    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(trusted);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    socket.setSslConfiguration(config);

    // A configured name replaces the host only for the certificate check; the connection itself
    // still goes to host.
    const QString peerName = deployment.deviceServerPeerName().isEmpty() ? host : deployment.deviceServerPeerName();
    socket.connectToHostEncrypted(host, port, peerName);
    return peerName;
}
