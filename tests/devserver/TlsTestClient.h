/*
 * Opens an encrypted connection to a DevServer for a test and gathers what comes back, as one
 * stream or read by read. Both connecting and the waits run the event loop through
 * QTest::qWaitFor, limited by QZTest::kEventMsecs, and meanwhile the readyRead handler set up in
 * the constructor fills the list they look at.
 */
#pragma once

#include "QZTest.h"
#include "DevServer.h"
#include "DevServerCertificates.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTest>

// A plain TLS client that trusts only the CA it is given and keeps every read apart.
struct TlsTestClient {
    QSslSocket socket;
    QByteArrayList reads;

    explicit TlsTestClient(const QList<QSslCertificate> &trusted = {DevServerCertificates::shared().caCertificate()})
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates(trusted);
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket.setSslConfiguration(configuration);
        // The lambda keeps this; a QSslSocket member makes the struct impossible to copy or move,
        // so the pointer stays valid.
        QObject::connect(&socket, &QSslSocket::readyRead, &socket, [this] { reads.append(socket.readAll()); });
    }
    bool connectTo(const DevServer &server, const QString &peerName = QStringLiteral("127.0.0.1"))
    {
        return connectTo(server.address().toString(), server.port(), peerName);
    }
    bool connectTo(const QString &address, quint16 port, const QString &peerName = QStringLiteral("127.0.0.1"))
    {
        bool failed = false;
        // An error, such as a refused certificate, ends the wait early instead of using up the
        // time limit. The lambda refers to the local flag, so the connection is cut before
        // returning.
        const auto watch = QObject::connect(&socket, &QSslSocket::errorOccurred, &socket, [&] { failed = true; });
        socket.connectToHostEncrypted(address, port, peerName);
        const bool settled = QTest::qWaitFor([&] { return socket.isEncrypted() || failed; }, QZTest::kEventMsecs);
        QObject::disconnect(watch);
        return settled && socket.isEncrypted();
    }
    QByteArray received() const { return reads.join(); }
    bool waitForBytes(qsizetype count) { return QTest::qWaitFor([&] { return received().size() >= count; }, QZTest::kEventMsecs); }
    bool waitForText(const QByteArray &text)
    {
        return QTest::qWaitFor([&] { return received().contains(text); }, QZTest::kEventMsecs);
    }
};
