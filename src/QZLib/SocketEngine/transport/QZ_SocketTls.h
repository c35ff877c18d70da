#pragma once

#include <QString>

class QSslSocket;

// The device server's TLS, in one place: trust the system CAs plus the deployment's CA file,
// verify the peer's chain and name (the deployment's peer name, else the host), and connect.
// Nothing here ever ignores a certificate error, and there is no plain-TCP path.
class QZ_SocketTls {
public:
    // Configures the socket and starts the encrypted connection; returns the name the server's
    // certificate must carry.
    static QString connectEncrypted(QSslSocket &socket, const QString &host, quint16 port);
};
