/*
 * Starts a TLS connection to the device server, trusting the system CAs plus those of an optional
 * deployment file, and returns the name the certificate is checked against. It does not wait for
 * the handshake, so the caller follows the outcome on the socket.
 */
#include "QZ_SocketTls.h"

#include "QZ_DeploymentConfig.h"

#include <QDebug>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

QString QZ_SocketTls::connectEncrypted(QSslSocket &socket, const QString &host, quint16 port)
{
    const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();

    QList<QSslCertificate> trusted = QSslConfiguration::systemCaCertificates();
    const QString caFile = deployment.deviceServerCaFile();
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (extra.isEmpty())
            qWarning() << "device server CA file has no certificate, only the system CAs are trusted:" << caFile;
        trusted += extra;
    }

    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(trusted);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    // Has to precede the connect call, since the handshake uses the configuration the socket holds
    // by then.
    socket.setSslConfiguration(config);

    // A configured peer name replaces the host in the certificate check only; the connection still
    // goes to the host.
    const QString peerName = deployment.deviceServerPeerName().isEmpty() ? host : deployment.deviceServerPeerName();
    socket.connectToHostEncrypted(host, port, peerName);
    return peerName;
}
