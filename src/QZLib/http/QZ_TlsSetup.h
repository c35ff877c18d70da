#pragma once

#include <QByteArray>
#include <QList>
#include <QSslConfiguration>
#include <QString>

class QSslSocket;

// The one TLS set-up of the application, used by the device-server socket and by every HTTP job:
// trust the system CAs plus the deployment's CA file, verify the peer's chain and name, TLS 1.2 or
// later. Nothing here ever ignores a certificate error, and there is no plain path for the socket.
class QZ_TlsSetup {
public:
    static QSslConfiguration configuration();

    // Loads the TLS library on a worker thread, once, so that the first request (the tab bar's,
    // under the login screen) does not wait for it on the main thread. Called at start-up, once
    // the application object exists; the worker is waited for when the application quits.
    static void loadLibraryInBackground();

    // Configures the socket and starts the encrypted connection; returns the name the server's
    // certificate must carry (the deployment's device-server peer name, else the host).
    static QString connectEncrypted(QSslSocket &socket, const QString &host, quint16 port);

    // Whether a chain (DER, leaf first) that a component with its own trust store refused verifies
    // for the host against the same trust: the system CAs plus the deployment's CA file.
    static bool isChainTrusted(const QList<QByteArray> &chainDer, const QString &host);
};
