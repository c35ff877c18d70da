/*
 * Runs a scriptable TLS server that exchanges framed payloads. accept() wraps a new connection in
 * a DevServerClient, stores it in mClients under its id and routes its signals here. A received
 * frame reaches handleFrame(), which records it, announces it, then answers from the interceptor
 * or from the script of the frame's word. The push and write methods send unprompted to clients
 * whose encryption is up. The wait methods run a nested event loop until the recorded frames or
 * the client count meet a condition.
 */
#include "DevServer.h"

#include "DevServerClient.h"
#include "DevServerFrameReader.h"
#include "DevServerListener.h"

#include <QEventLoop>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

DevServer::DevServer(QObject *parent)
    : QObject(parent), mListener(new DevServerListener(this)), mCertificates(DevServerCertificates::shared()),
      mWorld(DevServerWorld::demo())
{
    connect(mListener, &DevServerListener::descriptorAccepted, this, &DevServer::accept);
}

DevServer::~DevServer()
{
    close();
}

// Returns false with the reason in mError; success clears an earlier reason. The backlog is set
// before listening because it takes effect when the socket starts to listen.
bool DevServer::listen(const QHostAddress &address, quint16 port)
{
    if (!mCertificates.isValid()) {
        mError = QStringLiteral("no server certificate: ") + mCertificates.errorString();
        return false;
    }
    // Room for a crowd that connects at once: past the queue, connections wait for a SYN retry.
    mListener->setListenBacklogSize(kMaxConnections);
    if (!mListener->listen(address, port)) {
        mError = mListener->errorString();
        return false;
    }
    mError.clear();
    return true;
}

bool DevServer::isListening() const
{
    return mListener->isListening();
}

QHostAddress DevServer::address() const
{
    return mListener->serverAddress();
}

quint16 DevServer::port() const
{
    return mListener->serverPort();
}

QString DevServer::hostPort() const
{
    return address().toString() + QLatin1Char(':') + QString::number(port());
}

void DevServer::on(const QString &word, Responder responder, int delayMs)
{
    mScripts.insert(word, {std::move(responder), delayMs});
}

void DevServer::answer(const QString &word, const QByteArrayList &payloads, int delayMs)
{
    on(word, [payloads](const DevServerFrame &) { return payloads; }, delayMs);
}

void DevServer::off(const QString &word)
{
    mScripts.remove(word);
}

// Logged once, under connection 0, however many clients receive it.
void DevServer::push(const QByteArray &payload)
{
    emit frameLogged(0, false, payload);
    sendToAll(frame(payload));
}

// An unknown id gives a null pointer, so nothing is logged or sent; the same holds before
// encryption is up.
void DevServer::pushTo(int connectionId, const QByteArray &payload)
{
    const QPointer<DevServerClient> client = mClients.value(connectionId);
    if (!client || !client->isEncrypted())
        return;
    emit frameLogged(connectionId, false, payload);
    client->send(frame(payload));
}

// Joins all frames and cuts the stream at the given offsets, so one frame can be sent in pieces
// and two can share a piece. If the joined bytes number 10 and the offsets are 7, 3, 3 and 12, the
// pieces are bytes 0-2, 3-6 and 7-9: the duplicate is removed and 12 is past the end. Sorting is
// needed because each piece starts where the last one stopped.
void DevServer::pushFrames(const QByteArrayList &payloads, QList<int> splitOffsets, int pauseMs)
{
    QByteArray bytes;
    for (const QByteArray &payload : payloads)
        bytes += frame(payload);
    std::sort(splitOffsets.begin(), splitOffsets.end());
    splitOffsets.erase(std::unique(splitOffsets.begin(), splitOffsets.end()), splitOffsets.end());
    int start = 0;
    for (int offset : std::as_const(splitOffsets)) {
        if (offset <= start || offset >= bytes.size())
            continue;
        sendToAll(bytes.mid(start, offset - start), start == 0 ? 0 : pauseMs);
        start = offset;
    }
    sendToAll(bytes.mid(start), start == 0 ? 0 : pauseMs);
}

void DevServer::writeRaw(const QByteArray &bytes)
{
    sendToAll(bytes);
}

// Kept in mStalled as well, so accept() gives later connections the same state.
void DevServer::setStalled(bool stalled)
{
    mStalled = stalled;
    for (const auto &client : std::as_const(mClients))
        if (client)
            client->setStalled(stalled);
}

void DevServer::setRefuseHandshake(bool refuse)
{
    mRefuseHandshake = refuse;
    for (const auto &client : std::as_const(mClients))
        if (client)
            client->setRefusingHandshake(refuse);
}

void DevServer::dropConnections()
{
    // A copy, because the closed handler removes entries from mClients and would disturb a loop
    // over it.
    const auto clients = mClients.values();
    for (const auto &client : clients)
        if (client)
            client->abort();
}

void DevServer::close()
{
    // The listener goes first so that no new connection joins while the others are aborted.
    mListener->close();
    dropConnections();
}

void DevServer::dropConnection(int connectionId)
{
    if (const QPointer<DevServerClient> client = mClients.value(connectionId))
        client->abort();
}

void DevServer::setConnectionStalled(int connectionId, bool stalled)
{
    if (const QPointer<DevServerClient> client = mClients.value(connectionId))
        client->setStalled(stalled);
}

qint64 DevServer::unreadBytes(int connectionId) const
{
    const QPointer<DevServerClient> client = mClients.value(connectionId);
    return client ? client->unreadBytes() : 0;
}

qint64 DevServer::unsentBytes(int connectionId) const
{
    const QPointer<DevServerClient> client = mClients.value(connectionId);
    return client ? client->unsentBytes() : 0;
}

void DevServer::writeRawTo(int connectionId, const QByteArray &bytes)
{
    const QPointer<DevServerClient> client = mClients.value(connectionId);
    if (client && client->isEncrypted())
        client->send(bytes);
}

void DevServer::splitNextFrame(int connectionId)
{
    if (const QPointer<DevServerClient> client = mClients.value(connectionId))
        client->splitNextSend();
}

void DevServer::mergeNextFrames(int connectionId)
{
    if (const QPointer<DevServerClient> client = mClients.value(connectionId))
        client->mergeNextTwoSends();
}

// Connections still in their handshake are left out, though they count toward the limit in
// accept().
int DevServer::clientCount() const
{
    return int(std::count_if(mClients.cbegin(), mClients.cend(),
                             [](const QPointer<DevServerClient> &c) { return c && c->isEncrypted(); }));
}

QStringList DevServer::wordsReceived() const
{
    QStringList words;
    for (const DevServerFrame &f : mReceived)
        words.append(f.word());
    return words;
}

int DevServer::countOf(const QString &word) const
{
    return int(std::count_if(mReceived.cbegin(), mReceived.cend(),
                             [&word](const DevServerFrame &f) { return f.word() == word; }));
}

// Counts since the last clearReceived(), so a word already recorded returns at once. Frames that
// arrive while mRecording is off are not counted.
bool DevServer::waitForWord(const QString &word, int timeoutMs)
{
    return waitUntil([this, &word] { return countOf(word) > 0; }, timeoutMs);
}

bool DevServer::waitForWordCount(const QString &word, int count, int timeoutMs)
{
    return waitUntil([this, &word, count] { return countOf(word) >= count; }, timeoutMs);
}

bool DevServer::waitForFrameCount(int count, int timeoutMs)
{
    return waitUntil([this, count] { return mReceived.size() >= count; }, timeoutMs);
}

// Needs the exact number: a client too many keeps it waiting, unlike the frame counts, where more
// is enough.
bool DevServer::waitForClients(int count, int timeoutMs)
{
    return waitUntil([this, count] { return clientCount() == count; }, timeoutMs);
}

QByteArray DevServer::frame(const QByteArray &payload)
{
    return DevServerFrameReader::frame(payload);
}

void DevServer::clearReceived()
{
    mReceived.clear();
    mReceivedBytes.clear();
}

void DevServer::accept(qintptr descriptor)
{
    ++mAccepted;
    if (mClients.size() >= kMaxConnections) {
        // The descriptor is given to a temporary socket so that abort() closes it; left alone it
        // would stay open.
        QTcpSocket refused;
        refused.setSocketDescriptor(descriptor);
        refused.abort();
        emit misbehaved(0, QStringLiteral("over %1 connections").arg(kMaxConnections));
        return;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(mCertificates.serverCertificate());
    configuration.setPrivateKey(mCertificates.serverKey());
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);

    const int id = mNextClientId++;
    auto *client = new DevServerClient(id, descriptor, configuration, this);
    client->setStalled(mStalled);
    client->setRefusingHandshake(mRefuseHandshake);
    mClients.insert(id, client);
    connect(client, &DevServerClient::encrypted, this, &DevServer::clientConnected);
    connect(client, &DevServerClient::bytesReceived, this, [this](const QByteArray &bytes) {
        if (mRecording)
            mReceivedBytes += bytes;
    });
    connect(client, &DevServerClient::frameReceived, this,
            [this, client](const QByteArray &payload) { handleFrame(client, payload); });
    connect(client, &DevServerClient::plainTextReceived, this, &DevServer::plainTextReceived);
    connect(client, &DevServerClient::handshakeFailed, this, &DevServer::handshakeFailed);
    connect(client, &DevServerClient::handshakeRefused, this, &DevServer::handshakeRefused);
    connect(client, &DevServerClient::protocolError, this, [this, id](const QString &reason) {
        ++mProtocolErrors;
        emit misbehaved(id, reason);
    });
    // Runs inside the client's own signal, so the object is deleted later and its id can still be
    // read. The entry is removed before the signals go out, so a wait on clientCount() sees the
    // new number.
    connect(client, &DevServerClient::closed, this, [this, client] {
        const bool wasConnected = client->wasEncrypted();
        mClients.remove(client->id());
        client->deleteLater();
        emit connectionClosed(client->id());
        if (wasConnected)
            emit clientDisconnected();
    });
    emit connectionAccepted();
}

void DevServer::handleFrame(DevServerClient *client, const QByteArray &payload)
{
    const DevServerFrame received{payload, client->id()};
    // Stored before frameReceived is emitted, because the waits check mReceived from that signal.
    if (mRecording)
        mReceived.append(received);
    emit frameReceived(payload);
    emit frameLogged(client->id(), true, payload);
    // A slot on the signals above may have closed the connection.
    if (!client->isOpen())
        return;
    QByteArray bytes;
    // Replies from the interceptor replace the word's script and go out with no delay. An empty
    // list lets the script answer instead.
    if (mInterceptor) {
        for (const QByteArray &reply : mInterceptor(received)) {
            emit frameLogged(client->id(), false, reply);
            bytes += frame(reply);
        }
        if (!bytes.isEmpty()) {
            client->send(bytes);
            return;
        }
    }
    const auto found = mScripts.constFind(received.word());
    if (found == mScripts.cend())
        return;
    const Script script = *found; // a responder may script other words while it runs
    for (const QByteArray &reply : script.responder(received)) {
        // Logged when the reply is made, which is before a scripted delay has passed. All replies
        // to one frame go out in a single send.
        emit frameLogged(client->id(), false, reply);
        bytes += frame(reply);
    }
    if (bytes.isEmpty())
        return;
    if (script.delayMs <= 0) {
        client->send(bytes);
        return;
    }
    // The client may be deleted before the timer fires; the guarded pointer is then null and the
    // bytes are discarded.
    const QPointer<DevServerClient> target(client);
    QTimer::singleShot(script.delayMs, this, [target, bytes] {
        if (target)
            target->send(bytes);
    });
}

void DevServer::sendToAll(const QByteArray &bytes, int pauseMs)
{
    for (const auto &client : std::as_const(mClients))
        if (client && client->isEncrypted())
            client->send(bytes, pauseMs);
}

// Other events run during the wait, so slots and timers may fire inside the call. The condition is
// tested again only when a frame arrives, a client connects or one disconnects, and once more
// after the loop ends.
bool DevServer::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    // Tested first because the signal that made it true may already have passed.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto check = [&] {
        if (condition())
            loop.quit();
    };
    // The loop is the receiver, so these connections end with it and check is not called after its
    // captured locals are gone.
    connect(this, &DevServer::frameReceived, &loop, check);
    connect(this, &DevServer::clientConnected, &loop, check);
    connect(this, &DevServer::clientDisconnected, &loop, check);
    deadline.start(timeoutMs);
    loop.exec();
    return condition();
}
