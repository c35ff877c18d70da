#include "QZ_TlsSetup.h"

#include "QZ_DeploymentConfig.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QSslCertificate>
#include <QSslError>
#include <QSslSocket>
#include <QThread>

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
    // Without a CA file the default configuration already trusts the system store, and the TLS
    // library reads from it only the certificates a chain asks for: parsing the whole store (the
    // price of adding one CA) would hold up the first screen, which starts a request.
    const QString caFile = QZ_DeploymentConfig::shared().caFile();
    if (!caFile.isEmpty())
        config.setCaCertificates(trustedCertificates(caFile));
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    return config;
}

void QZ_TlsSetup::loadLibraryInBackground()
{
    static bool started = false;
    if (started || !QCoreApplication::instance())
        return;
    started = true;
    // Qt loads its TLS backend and OpenSSL once per process under its own lock: a request on the
    // main thread either finds them loaded or waits for the rest of the load.
    QThread *worker = QThread::create([] { QSslSocket::supportsSsl(); });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, worker, [worker] { worker->wait(); });
    worker->start();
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
