// The simulator under 200 parallel logins of 200 distinct guardian accounts: each client connects
// over TLS, sends the login line REQ and waits for its ARE. The simulator runs on a thread of its
// own, the clients on the main thread. Prints the median and the slowest login round trip
// (connect to ARE) against the median bare TLS handshake (connect to encrypted) of the same 200
// clients to a simulator that answers no word, on the same machine, and their ratio.

#include "BenchVerdict.h"
#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "DevServerCertificates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kGuardians = 200;
constexpr int kTimeoutMs = 60000;

// A world of kGuardians guardians with one watch each.
DevServerWorld crowdedWorld()
{
    DevServerWorld world;
    for (int i = 0; i < kGuardians; ++i) {
        const QString imei = QStringLiteral("8610000000%1").arg(i, 5, 10, QLatin1Char('0'));
        world.setWearer({{"id", QString::number(9000 + i)}, {"imei", imei}, {"name", QStringLiteral("W%1").arg(i)}});
        world.addAccount({QString::number(20000 + i), QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0')),
                          QStringLiteral("pw%1").arg(i), QStringLiteral("token%1").arg(i), {imei}, {}, {}});
    }
    return world;
}

// A simulator living on its own thread; answers logins when asked.
class ServerThread {
public:
    explicit ServerThread(bool answerLogins)
    {
        mAnchor.moveToThread(&mThread);
        mThread.start();
        QMetaObject::invokeMethod(
            &mAnchor,
            [this, answerLogins] {
                mServer = std::make_unique<DevServer>();
                mServer->setRecording(false);
                mServer->world() = crowdedWorld();
                if (answerLogins)
                    new DevServerAccountWords(*mServer);
                mServer->listen();
                mPort = mServer->port();
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(&mAnchor, [this] { mServer.reset(); }, Qt::BlockingQueuedConnection);
        mThread.quit();
        mThread.wait();
    }
    quint16 port() const { return mPort; }

private:
    QThread mThread;
    QObject mAnchor; // lives on the thread: what runs there runs through it
    std::unique_ptr<DevServer> mServer;
    quint16 mPort = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Connects kGuardians clients at once; each time ends at the handshake, or at the ARE when logging in.
std::vector<double> run(quint16 port, bool logIn)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({DevServerCertificates::shared().caCertificate()});
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    std::vector<std::unique_ptr<QSslSocket>> sockets;
    std::vector<double> times(kGuardians, -1);
    int done = 0;
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> startedAt(kGuardians);
    for (int i = 0; i < kGuardians; ++i) {
        auto socket = std::make_unique<QSslSocket>();
        socket->setSslConfiguration(configuration);
        QSslSocket *raw = socket.get();
        const auto finish = [&times, &done, &clock, &startedAt, i] {
            if (times[i] < 0) {
                times[i] = (clock.nsecsElapsed() - startedAt[i]) / 1e6;
                ++done;
            }
        };
        const QByteArray login =
            QStringLiteral("REQ&1&1.0.2&1390000%1&pw%2").arg(i, 4, 10, QLatin1Char('0')).arg(i).toUtf8();
        QObject::connect(raw, &QSslSocket::encrypted, raw, [raw, logIn, login, finish] {
            if (logIn)
                raw->write(DevServer::frame(login));
            else
                finish();
        });
        QObject::connect(raw, &QSslSocket::readyRead, raw, [raw, finish] {
            if (raw->peek(64).contains("ARE&0&"))
                finish();
        });
        startedAt[i] = clock.nsecsElapsed();
        raw->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port, QStringLiteral("127.0.0.1"));
        sockets.push_back(std::move(socket));
    }
    QElapsedTimer wait;
    wait.start();
    while (done < kGuardians && wait.elapsed() < kTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    times.erase(std::remove(times.begin(), times.end(), -1.0), times.end());
    sockets.clear();
    // The server sees the clients go before the next run starts.
    for (wait.restart(); wait.elapsed() < 500;)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return times;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!DevServerCertificates::shared().isValid()) {
        std::fprintf(stderr, "no certificates: %s\n", qPrintable(DevServerCertificates::shared().errorString()));
        return 1;
    }
    std::vector<double> handshakes, logins;
    {
        ServerThread bare(false);
        run(bare.port(), false); // warm-up: the system CAs, the session caches
        handshakes = run(bare.port(), false);
    }
    {
        ServerThread simulator(true);
        logins = run(simulator.port(), true);
    }
    if (int(logins.size()) < kGuardians || int(handshakes.size()) < kGuardians) {
        std::fprintf(stderr, "only %zu of %d logins and %zu of %d handshakes finished\n", logins.size(), kGuardians,
                     handshakes.size(), kGuardians);
        return 1;
    }
    const double bare = median(handshakes);
    const double login = median(logins);
    std::printf("%d parallel logins of distinct guardians: median %.1f ms, slowest %.1f ms\n", kGuardians, login,
                *std::max_element(logins.begin(), logins.end()));
    std::printf("%d parallel bare TLS handshakes:         median %.1f ms\n", kGuardians, bare);
    printNoGoal("the simulator is a test tool: this shows it keeps up with 200 clients at once, not a product's speed",
                "login round trip / bare TLS handshake %.2f", login / bare);
    return 0;
}
