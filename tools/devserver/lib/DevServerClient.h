#pragma once

#include "DevServerFrameReader.h"

#include <QList>
#include <QObject>
#include <QSslConfiguration>

class QSslSocket;
class QTimer;

// One accepted connection of the simulated server. It waits for the client's first bytes: a TLS
// hello starts the handshake, a frame in clear or anything else closes the connection. After the
// handshake it cuts frames and queues outgoing bytes in order, each chunk optionally after a
// pause, so that split writes arrive as separate reads.
class DevServerClient : public QObject {
    Q_OBJECT
public:
    DevServerClient(int id, qintptr descriptor, const QSslConfiguration &configuration, QObject *parent = nullptr);
    ~DevServerClient() override;

    int id() const { return mId; }
    bool isEncrypted() const;
    bool isOpen() const { return !mClosed; }
    bool wasEncrypted() const { return mWasEncrypted; }

    // Stalled: neither the handshake nor any frame is read; unstalling catches up.
    void setStalled(bool stalled);
    // What the peer sent that is not read yet (what a stall holds back).
    qint64 unreadBytes() const;
    // What was sent to the peer that it has not taken yet (what kMaxUnsent bounds).
    qint64 unsentBytes() const;
    // Refusing: the connection is closed as soon as the client's hello arrives.
    void setRefusingHandshake(bool refusing) { mRefusing = refusing; }
    // Queues bytes behind everything queued before; pauseMs is waited before writing them. A peer
    // that lets more than kMaxUnsent bytes pile up unread is closed (protocolError).
    void send(const QByteArray &bytes, int pauseMs = 0);
    // The next send goes out one byte a write; the next two sends go out as one write.
    void splitNextSend() { mSplitNext = true; }
    void mergeNextTwoSends() { mMergeNext = true; }

    static constexpr qint64 kMaxUnsent = 8 * 1024 * 1024;
    void abort();

signals:
    void encrypted();
    void bytesReceived(const QByteArray &bytes); // decrypted, before they are cut into frames
    void frameReceived(const QByteArray &payload);
    void plainTextReceived();
    void handshakeRefused();
    void handshakeFailed();
    void protocolError(const QString &reason);
    void closed();

private:
    void onReadyRead();
    void admit();
    void readFrames();
    void pump();
    void finish();

    struct Chunk {
        QByteArray bytes;
        int pauseMs = 0;
    };

    const int mId;
    QSslSocket *mSocket;
    QTimer *mPauseTimer;
    DevServerFrameReader mReader;
    QList<Chunk> mQueue;
    qint64 mQueuedBytes = 0;
    QByteArray mHeld; // the first of two sends to merge
    bool mHandshakeStarted = false;
    bool mStalled = false;
    bool mRefusing = false;
    bool mClosed = false;
    bool mWasEncrypted = false;
    bool mSplitNext = false;
    bool mMergeNext = false;
    bool mPumping = false;
    bool mReading = false;
    bool mReadAgain = false;
};
