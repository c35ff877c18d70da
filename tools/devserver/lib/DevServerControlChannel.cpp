/*
 * Carries command lines from loopback sockets and from standard input to DevServerControl and
 * writes each answer back. Both sources meet in run(), which also emits commandRun. Sockets keep
 * unfinished lines in their own buffer, while standard input, read raw, collects them in
 * mStandardInput.
 */
#include "DevServerControlChannel.h"

#include "DevServerControl.h"

#include <QSocketNotifier>
#include <QTcpSocket>

#include <unistd.h>

DevServerControlChannel::DevServerControlChannel(DevServerControl &control, QObject *parent)
    : QObject(parent)
    , mControl(control)
{
    connect(&mServer, &QTcpServer::newConnection, this, &DevServerControlChannel::accept);
}

bool DevServerControlChannel::listen(quint16 port)
{
    // Port 0 lets the system choose a free port, which port() then reports.
    return mServer.listen(QHostAddress(QHostAddress::LocalHost), port);
}

void DevServerControlChannel::accept()
{
    while (QTcpSocket *socket = mServer.nextPendingConnection()) {
        // Connected before the loopback check, so a refused socket is deleted too.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (!socket->peerAddress().isLoopback()) {
            socket->write("error: the control channel serves the loopback only\n");
            socket->disconnectFromHost();
            continue;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readLines(socket, socket); });
    }
}

void DevServerControlChannel::serveStandardInput(QIODevice *output)
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, output, notifier] {
        char bytes[1024];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) { // standard input ended: the network channel goes on
            // At its end standard input stays readable, so an enabled notifier would fire without
            // pause.
            notifier->setEnabled(false);
            return;
        }
        mStandardInput.append(bytes, count);
        readStandardInput(output);
    });
}

// An unfinished line stays in the buffer for the next call. An overlong one is dropped with an
// error, and reading goes on.
void DevServerControlChannel::readStandardInput(QIODevice *output)
{
    qsizetype end;
    while ((end = mStandardInput.indexOf('\n')) >= 0) {
        const QByteArray line = mStandardInput.left(end);
        mStandardInput.remove(0, end + 1);
        if (line.size() > kMaxLine)
            output->write("error: a line is at most 4096 bytes\n");
        else
            run(line, output);
    }
    if (mStandardInput.size() > kMaxLine) {
        output->write("error: a line is at most 4096 bytes\n");
        mStandardInput.clear();
    }
}

void DevServerControlChannel::run(const QByteArray &line, QIODevice *output)
{
    const QStringList answer = mControl.execute(QString::fromUtf8(line));
    // execute() must return at least one line, since last() needs an entry.
    output->write((answer.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    emit commandRun(QString::fromUtf8(line.trimmed()), answer.last() == QLatin1String("ok"));
}

void DevServerControlChannel::readLines(QIODevice *input, QIODevice *output)
{
    while (input->canReadLine()) {
        // The extra byte is for the newline: 4096 bytes plus '\n' fit, one more comes back without
        // it.
        const QByteArray line = input->readLine(kMaxLine + 1);
        if (!line.endsWith('\n')) {
            output->write("error: a line is at most 4096 bytes\n");
            input->close();
            return;
        }
        run(line, output);
    }
    // Catches a line that outgrows the limit before its newline arrives.
    if (input->bytesAvailable() > kMaxLine) {
        output->write("error: a line is at most 4096 bytes\n");
        input->close();
    }
}
