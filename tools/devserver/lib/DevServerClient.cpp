#include "DevServerClient.h"

#include <QDebug>
#include <QScopedValueRollback>
#include <QSslSocket>
#include <QTimer>

namespace {
constexpr char kTlsHandshakeRecord = 0x16;
constexpr int kSplitPauseMs = 1; // apart enough that each byte is a read of its own
} // namespace

DevServerClient::DevServerClient(int id, qintptr descriptor, const QSslConfiguration &configuration,
                                 QObject *parent)
    : QObject(parent), mId(id), mSocket(new QSslSocket(this)), mPauseTimer(new QTimer(this))
{
    mPauseTimer->setSingleShot(true);
    connect(mPauseTimer, &QTimer::timeout, this, &DevServerClient::pump);
    mSocket->setSslConfiguration(configuration);
    connect(mSocket, &QSslSocket::readyRead, this, &DevServerClient::onReadyRead);
    connect(mSocket, &QSslSocket::encrypted, this, [this] {
        mWasEncrypted = true;
        emit encrypted();
        pump();
        readFrames();
    });
    connect(mSocket, &QSslSocket::disconnected, this, &DevServerClient::finish);
    connect(mSocket, &QSslSocket::errorOccurred, this, [this] {
        if (mClosed)
            return;
        if (mHandshakeStarted && !mSocket->isEncrypted()) {
            emit handshakeFailed();
            abort();
        } else if (mSocket->state() == QAbstractSocket::UnconnectedState) {
            finish();
        }
    });
    if (!mSocket->setSocketDescriptor(descriptor))
        QTimer::singleShot(0, this, &DevServerClient::finish);
}

DevServerClient::~DevServerClient()
{
    mSocket->disconnect(this);
}

bool DevServerClient::isEncrypted() const
{
    return !mClosed && mSocket->isEncrypted();
}

void DevServerClient::setStalled(bool stalled)
{
    mStalled = stalled;
    if (!stalled && !mClosed)
        onReadyRead();
}

qint64 DevServerClient::unreadBytes() const
{
    return mClosed ? 0 : mSocket->bytesAvailable();
}

qint64 DevServerClient::unsentBytes() const
{
    return mClosed ? 0 : mQueuedBytes + mSocket->bytesToWrite() + mSocket->encryptedBytesToWrite();
}

void DevServerClient::send(const QByteArray &bytes, int pauseMs)
{
    if (mClosed)
        return;
    QByteArray out = bytes;
    if (mMergeNext) {
        if (mHeld.isNull()) {
            mHeld = bytes;
            return;
        }
        out = mHeld + bytes;
        mHeld = QByteArray();
        mMergeNext = false;
    }
    if (unsentBytes() + out.size() > kMaxUnsent) {
        const QString reason = QStringLiteral("the peer leaves more than %1 bytes unread").arg(kMaxUnsent);
        qWarning().noquote() << "connection" << mId << "closed:" << reason;
        emit protocolError(reason);
        abort();
        return;
    }
    mQueuedBytes += out.size();
    if (!mSplitNext) {
        mQueue.append({out, pauseMs});
    } else {
        mSplitNext = false;
        for (qsizetype i = 0; i < out.size(); ++i)
            mQueue.append({out.mid(i, 1), i == 0 ? pauseMs : kSplitPauseMs});
    }
    pump();
}

void DevServerClient::abort()
{
    if (mClosed)
        return;
    mSocket->abort();
    finish();
}

void DevServerClient::onReadyRead()
{
    if (mClosed || mStalled)
        return;
    if (!mHandshakeStarted)
        admit();
    else
        readFrames();
}

// Looks at the client's first bytes without consuming them, so that a TLS hello is still there
// for the handshake.
void DevServerClient::admit()
{
    const QByteArray head = mSocket->peek(3);
    if (head.isEmpty())
        return;
    if (mRefusing) {
        emit handshakeRefused();
        abort();
        return;
    }
    if (head.at(0) == kTlsHandshakeRecord) {
        mHandshakeStarted = true;
        mSocket->startServerEncryption();
        return;
    }
    if (QByteArrayView("QVL").startsWith(head))
        emit plainTextReceived();
    else
        emit protocolError(QStringLiteral("first bytes are not a TLS hello"));
    abort();
}

// Writing flushes the socket, which may read the client's next bytes and so come back here
// through a handler's reply: the running pass reads them once it is done, never a nested one.
void DevServerClient::readFrames()
{
    if (mReading) {
        mReadAgain = true;
        return;
    }
    const QScopedValueRollback reading(mReading, true);
    do {
        mReadAgain = false;
        if (mClosed || mStalled || !mSocket->isEncrypted())
            return;
        const QByteArray bytes = mSocket->readAll();
        if (bytes.isEmpty())
            return;
        emit bytesReceived(bytes);
        const QByteArrayList payloads = mReader.feed(bytes);
        for (const QByteArray &payload : payloads) {
            emit frameReceived(payload);
            if (mClosed) // a handler dropped the connection
                return;
        }
        if (mReader.failed()) {
            emit protocolError(mReader.errorString());
            abort();
            return;
        }
    } while (mReadAgain || mSocket->bytesAvailable() > 0);
}

// A send made while the queue is being written (from a handler the flush reached) only queues:
// the running pass writes it in order.
void DevServerClient::pump()
{
    if (mPumping || mClosed || !mSocket->isEncrypted() || mPauseTimer->isActive())
        return;
    const QScopedValueRollback pumping(mPumping, true);
    while (!mQueue.isEmpty() && !mClosed) {
        if (mQueue.first().pauseMs > 0) {
            mPauseTimer->start(mQueue.first().pauseMs);
            mQueue.first().pauseMs = 0;
            return;
        }
        const QByteArray bytes = mQueue.takeFirst().bytes;
        mQueuedBytes -= bytes.size();
        mSocket->write(bytes);
        mSocket->flush(); // a write error may close the connection and empty the queue
    }
}

void DevServerClient::finish()
{
    if (mClosed)
        return;
    mClosed = true;
    mPauseTimer->stop();
    mQueue.clear();
    mQueuedBytes = 0;
    emit closed();
}
