#include "QZ_SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTextStream>

namespace {
// What a later start sends the holder; anything else on the socket is ignored.
constexpr char kShowRequest[] = "show\n";
// How long a later start waits on the holder's socket before it ends anyway: the holder answers
// from its event loop, which a busy start-up can hold for a while.
constexpr int kHandOverMsecs = 10000;

QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}
} // namespace

QZ_SingleInstance::QZ_SingleInstance(const QString &profileFolder, QObject *parent)
    : QObject(parent), mFolder(profileFolder), mLock(QDir(profileFolder).filePath(lockFileName()))
{
    // Only a lock whose process is gone is stale: a long-running holder never loses it to age.
    mLock.setStaleLockTime(0);
}

QZ_SingleInstance::~QZ_SingleInstance() = default;

QString QZ_SingleInstance::serverName(const QString &profileFolder)
{
    const QFileInfo folder(profileFolder);
    const QString path = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath() : folder.canonicalFilePath();
    // A socket path has about a hundred bytes: a digest of the folder keeps the name short.
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("qzwatch-") + QString::fromLatin1(digest);
}

QZ_SingleInstance::Claim QZ_SingleInstance::claim()
{
    QDir().mkpath(mFolder);
    // QLockFile removes a lock whose process is gone before it tries again.
    if (mLock.tryLock(0)) {
        listen();
        return Claim::Holder;
    }
    if (mLock.error() != QLockFile::LockFailedError) {
        QTextStream(stderr) << programName() << ": cannot lock the profile " << QDir::toNativeSeparators(mFolder)
                            << "; running without the guard against a second start on it\n";
        return Claim::Unguarded;
    }
    qint64 holderPid = 0;
    mLock.getLockInfo(&holderPid, nullptr, nullptr);
    const bool asked = handOver();
    QTextStream(stderr) << programName() << ": already running on this profile (process " << holderPid << ")"
                        << (asked ? "; it shows its window\n" : ", which did not answer; ending\n");
    return Claim::HandedOver;
}

bool QZ_SingleInstance::handOver()
{
    QLocalSocket socket;
    socket.connectToServer(serverName(mFolder));
    if (!socket.waitForConnected(kHandOverMsecs))
        return false;
    socket.write(kShowRequest);
    const bool sent = socket.waitForBytesWritten(kHandOverMsecs);
    // The holder closes its end once it has read the request.
    if (sent && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForDisconnected(kHandOverMsecs);
    return sent;
}

void QZ_SingleInstance::listen()
{
    const QString name = serverName(mFolder);
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket file left under this name is a crashed holder's.
    QLocalServer::removeServer(name);
    if (!mServer->listen(name)) {
        QTextStream(stderr) << programName() << ": a second start on this profile cannot reach this one: "
                            << mServer->errorString() << "\n";
        return;
    }
    connect(mServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = mServer->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine())
                    return;
                const bool show = peer->readLine() == kShowRequest;
                peer->disconnectFromServer();
                if (show)
                    emit activationRequested();
            });
        }
    });
}
