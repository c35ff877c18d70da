#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

class DevServerControl;
class QIODevice;

// The control channel of the standalone simulator: a line protocol on 127.0.0.1 (and on standard
// input when asked), each line handed to DevServerControl and its answer written back. A peer
// that is not on the loopback is refused; a line longer than kMaxLine closes that connection with
// one error line. Nothing is kept per connection beyond one line.
class DevServerControlChannel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxLine = 4096;

    explicit DevServerControlChannel(DevServerControl &control, QObject *parent = nullptr);

    bool listen(quint16 port = 0); // 127.0.0.1 only
    quint16 port() const { return mServer.serverPort(); }
    QString errorString() const { return mServer.errorString(); }
    // Also reads commands from standard input, answering on the output device.
    void serveStandardInput(QIODevice *output);

signals:
    void commandRun(const QString &line, bool ok);

private:
    void accept();
    void readLines(QIODevice *input, QIODevice *output);
    void readStandardInput(QIODevice *output);
    void run(const QByteArray &line, QIODevice *output);

    DevServerControl &mControl;
    QTcpServer mServer;
    QByteArray mStandardInput; // the line being typed
};
