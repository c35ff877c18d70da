/*
 * Each call opens its own socket, writes one line and gathers the reply until a closing line or a
 * socket error ends it.
 */
#include "QZ_SimulatorControl.h"

#include "QZ_DeploymentConfig.h"

#include <QHostAddress>
#include <QTcpSocket>

void QZ_SimulatorControl::send(const QString &line, QObject *context, std::function<void(const QStringList &answer)> answered)
{
    const QString address = QZ_DeploymentConfig::shared().simulatorControl();
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) {
        // The callback runs here before send() returns, so callers must be ready for it at once.
        answered({});
        return;
    }
    auto *socket = new QTcpSocket(context);
    auto *lines = new QStringList;
    const auto close = [socket, lines, answered](bool ok) {
        const QStringList answer = ok ? *lines : QStringList();
        delete lines;
        // With the signals cut, a later hang-up by the peer cannot run this again on the deleted
        // list.
        socket->disconnect();
        socket->deleteLater();
        answered(answer);
    };
    QObject::connect(socket, &QTcpSocket::connected, socket, [socket, line] { socket->write(line.toUtf8() + '\n'); });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, lines, close] {
        while (socket->canReadLine()) {
            const QString read = QString::fromUtf8(socket->readLine()).trimmed();
            *lines << read;
            // An error line also counts as a full answer and stays in it; the loop must stop here
            // because the list is gone.
            if (read == QLatin1String("ok") || read.startsWith(QLatin1String("error")))
                return close(true);
        }
    });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [close] { close(false); });
    // Only the port is used: "host:7000" connects to 7000 on loopback.
    socket->connectToHost(QHostAddress::LocalHost, address.mid(colon + 1).toUShort());
}
