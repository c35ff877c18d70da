#pragma once

// DevServer: a real TLS device server on loopback for tests and the demo, speaking the frame
// format byte for byte ("QVL", 32-bit little-endian payload length, payload).
//
// Start and trust:
//   DevServer server;                        // certificates: DevServerCertificates::shared()
//   QVERIFY(server.listen());                // 127.0.0.1, free port; listen(QHostAddress("127.0.0.2"))
//   server.port(); server.hostPort();        // "127.0.0.1:<port>"
//   server.certificates().writeCaFile(path); // the CA a client must trust; the certificate names
//                                            // 127.0.0.1, 127.0.0.2 and localhost
//   A second DevServer runs side by side (other port or 127.0.0.2) for fail-over; both share the
//   process-wide CA, so one CA file trusts both.
//
// Scripting (all on the thread that owns the server, normally the test's main thread):
//   on("REQ", [](const DevServerFrame &f) { return QByteArrayList{"ARE&0&..."}; }, delayMs);
//       answers each request whose word (text before the first "&") is "REQ" with the returned
//       payloads, each framed, to the connection that asked, after delayMs real milliseconds.
//       An empty list answers nothing. The heartbeat (empty payload) has the word "".
//   answer("Q_TLD", {"R_Q_TLD&0&x&[]"}, delayMs)  fixed payloads; off("REQ") forgets a word.
//   push(payload)                    one frame to every connected (encrypted) client
//   pushTo(connectionId, payload)    one frame to that connection only
//   pushFrames({a, b, c}, {10, 30})  the frames merged into one byte stream, cut at byte offsets
//                                    10 and 30 into separate writes (pauseMs apart, default 20 ms,
//                                    so they arrive as separate reads); no offsets: one write
//   writeRaw(bytes)                  any bytes, unframed (garbage, half frames)
//   setStalled(true)                 connections are accepted but nothing is read or answered:
//                                    new ones hang in the TLS handshake (a client's connect time-out
//                                    fires), open ones stop reading; false catches up
//   setRefuseHandshake(true)         new connections are closed as soon as the client's TLS hello
//                                    arrives
//   setCertificates(DevServerCertificates::selfSigned())  later handshakes present a certificate
//                                    the client does not trust
//   dropConnections()                aborts every open connection (the client sees the link lost)
//   close()                          stops listening and drops every connection
//   world()                          accounts and watches (DevServerWorld::demo() at the start)
//                                    for responders that answer from data
//
// Recording: every received frame, heartbeats included, in arrival order (receivedFrames(), each
// with its connection id; wordsReceived(), countOf(word)), and every decrypted byte as received
// (receivedBytes(), for byte-exact checks of what a client wrote); clearReceived() forgets both;
// setRecording(false) keeps nothing (long demo runs).
// Blocking helpers that run the event loop:
//   waitForWord("REQ", 5000), waitForWordCount("", 3, ms) (three heartbeats),
//   waitForFrameCount(n, ms), waitForClients(n, ms); each returns false on time-out
// Signals for QSignalSpy: frameReceived(payload), clientConnected() after each finished
// handshake, clientDisconnected(), plainTextReceived() when a client sends a frame without TLS
// (that connection is closed), handshakeFailed(), handshakeRefused(), connectionAccepted() for
// every TCP connection. A connection whose bytes are not frames, whose length is over 16 MiB, or
// that leaves more than 8 MiB of output unread, is dropped (protocolErrors(), misbehaved()), and
// so is every connection past kMaxConnections; the server itself never trusts what it receives.

#include "DevServerCertificates.h"
#include "DevServerFrame.h"
#include "DevServerWorld.h"

#include <QByteArrayList>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <functional>

class DevServerClient;
class DevServerListener;

class DevServer : public QObject {
    Q_OBJECT
public:
    using Responder = std::function<QByteArrayList(const DevServerFrame &request)>;

    explicit DevServer(QObject *parent = nullptr);
    ~DevServer() override;

    bool listen(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost), quint16 port = 0);
    bool isListening() const;
    QString errorString() const { return mError; }
    QHostAddress address() const;
    quint16 port() const;
    QString hostPort() const;

    const DevServerCertificates &certificates() const { return mCertificates; }
    void setCertificates(const DevServerCertificates &certificates) { mCertificates = certificates; }

    DevServerWorld &world() { return mWorld; }

    void on(const QString &word, Responder responder, int delayMs = 0);
    void answer(const QString &word, const QByteArrayList &payloads, int delayMs = 0);
    void off(const QString &word);
    // Asked before the scripted words: a non-empty answer goes back instead of theirs (a watch
    // that is offline). An empty function removes it.
    void setInterceptor(Responder interceptor) { mInterceptor = std::move(interceptor); }

    void push(const QByteArray &payload);
    // One frame to one connection (by the id its frames carry); nothing when it is gone.
    void pushTo(int connectionId, const QByteArray &payload);
    void pushFrames(const QByteArrayList &payloads, QList<int> splitOffsets = {}, int pauseMs = 20);
    void writeRaw(const QByteArray &bytes);

    void setStalled(bool stalled);
    void setRefuseHandshake(bool refuse);
    void dropConnections();

    // One connection (by the id its frames carry) misbehaving on demand; unknown ids do nothing.
    QList<int> connectionIds() const { return mClients.keys(); }
    void dropConnection(int connectionId);
    void setConnectionStalled(int connectionId, bool stalled);
    qint64 unreadBytes(int connectionId) const;
    qint64 unsentBytes(int connectionId) const; // what its peer has not taken yet of what was sent
    void writeRawTo(int connectionId, const QByteArray &bytes);
    void splitNextFrame(int connectionId);  // its next answer or push goes out one byte a write
    void mergeNextFrames(int connectionId); // its next two go out as one write

    // Connections beyond this are closed as soon as they are accepted.
    static constexpr int kMaxConnections = 1024;
    void close();

    int clientCount() const;                  // connections past the handshake
    int acceptedConnections() const { return mAccepted; }
    int protocolErrors() const { return mProtocolErrors; }
    QList<DevServerFrame> receivedFrames() const { return mReceived; }
    QByteArray receivedBytes() const { return mReceivedBytes; }
    QStringList wordsReceived() const;
    int countOf(const QString &word) const;
    void clearReceived();
    // Off: frames are still answered and signalled but not kept (long demo runs).
    void setRecording(bool recording) { mRecording = recording; }

    // Waits on the event loop until what is asked for came; the default bound is a watchdog for
    // a loaded machine, and a test that expects nothing to come passes a short one of its own.
    static constexpr int kWaitWatchdogMsecs = 120000;
    bool waitForWord(const QString &word, int timeoutMs = kWaitWatchdogMsecs);
    bool waitForWordCount(const QString &word, int count, int timeoutMs = kWaitWatchdogMsecs);
    bool waitForFrameCount(int count, int timeoutMs = kWaitWatchdogMsecs);
    bool waitForClients(int count, int timeoutMs = kWaitWatchdogMsecs);

    static QByteArray frame(const QByteArray &payload);

signals:
    void frameReceived(const QByteArray &payload);
    void clientConnected();
    void clientDisconnected();
    void connectionClosed(int connectionId); // every connection, handshaken or not, when it ends
    // A connection closed for what its peer did (bytes that are not frames, unread output, the
    // connection limit); connectionId 0 for one never admitted.
    void misbehaved(int connectionId, const QString &reason);
    // Every frame in and every frame out (connectionId 0: pushed to every connection), for the
    // frame log; raw bytes and split or merged pushes are not frames of their own here.
    void frameLogged(int connectionId, bool incoming, const QByteArray &payload);
    void connectionAccepted();
    void plainTextReceived();
    void handshakeFailed();
    void handshakeRefused();

private:
    struct Script {
        Responder responder;
        int delayMs = 0;
    };

    void accept(qintptr descriptor);
    void handleFrame(DevServerClient *client, const QByteArray &payload);
    void sendToAll(const QByteArray &bytes, int pauseMs = 0);
    bool waitUntil(const std::function<bool()> &condition, int timeoutMs);

    DevServerListener *mListener;
    DevServerCertificates mCertificates;
    DevServerWorld mWorld;
    QHash<QString, Script> mScripts;
    Responder mInterceptor;
    QMap<int, QPointer<DevServerClient>> mClients;
    QList<DevServerFrame> mReceived;
    QByteArray mReceivedBytes;
    QString mError;
    int mNextClientId = 1;
    int mAccepted = 0;
    int mProtocolErrors = 0;
    bool mStalled = false;
    bool mRefuseHandshake = false;
    bool mRecording = true;
};
