#pragma once

#include <QTcpServer>

// Hands over raw socket descriptors, so that the server decides itself when (and whether) each
// connection starts its TLS handshake.
class DevServerListener : public QTcpServer {
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;

signals:
    void descriptorAccepted(qintptr descriptor);

protected:
    void incomingConnection(qintptr descriptor) override { emit descriptorAccepted(descriptor); }
};
