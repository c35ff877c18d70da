#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>

// Certificates for the simulated device server, made at run time so that no private key ever
// lives in the repository: a test CA and a server certificate signed by it (EC P-256), whose
// subjectAltName lists the given names (IP addresses become IP entries, the rest DNS entries).
// A second instance is a different CA, so its server certificate is untrusted by a client that
// trusts the first one; selfSigned() makes a lone certificate no client trusts.
class DevServerCertificates {
public:
    enum class Kind { SignedByOwnCa, SelfSigned };

    explicit DevServerCertificates(const QStringList &names = defaultNames(), Kind kind = Kind::SignedByOwnCa);

    // 127.0.0.1, 127.0.0.2 and "localhost": every address a test server listens on.
    static QStringList defaultNames();
    // One CA for the whole process, so that every server instance is trusted through one CA file.
    static const DevServerCertificates &shared();
    static DevServerCertificates selfSigned(const QStringList &names = defaultNames());

    bool isValid() const { return !mServerCertificate.isNull() && !mServerKey.isNull(); }
    QString errorString() const { return mError; }
    QStringList names() const { return mNames; }
    QSslCertificate caCertificate() const { return mCaCertificate; }
    QSslCertificate serverCertificate() const { return mServerCertificate; }
    QSslKey serverKey() const { return mServerKey; }

    // Writes the CA certificate as PEM (the only file a client needs to trust the server).
    bool writeCaFile(const QString &path) const;
    // The shared CA written once per process to a temporary file (removed at exit).
    static QString sharedCaFile();

private:
    QStringList mNames;
    QSslCertificate mCaCertificate;
    QSslCertificate mServerCertificate;
    QSslKey mServerKey;
    QString mError;
};
