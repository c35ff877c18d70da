#pragma once

#include "QZ_FrameReader.h"
#include "QZ_Timer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QSslSocket;
class QZ_SocketCommandTable;
class QZ_SocketDispatcher;
class QZ_VoiceFrameHandler;

// Size: one class because the socket, the heartbeat, reconnection, fail-over and the send gate all turn on
// the one connection's state; the routing to the packers is only the table it hands records to.
// The one connection to the device server: a TLS socket carrying frames both ways, the heartbeat
// after login, reconnection while logged in, server fail-over before login, the send gate, and the
// routing of request records to the command classes' packers. Main thread only.
class QZ_SocketEngine : public QObject {
    Q_OBJECT
public:
    // Intervals, on QZ_Timing's time.
    static constexpr qint64 kHeartIntervalMsecs = 60 * 1000;
    static constexpr qint64 kReconnectDelayMsecs = 10 * 1000;
    static constexpr qint64 kWriteTimeoutMsecs = 60 * 1000;
    // Until the TLS handshake is done; a silent host is then treated as timed out.
    static constexpr qint64 kConnectTimeoutMsecs = 15 * 1000;
    // A frame begun and not finished within this time means a peer that stopped mid-frame: the
    // link counts as lost. A quiet link between whole frames is left to TCP keep-alive.
    static constexpr qint64 kIncompleteFrameTimeoutMsecs = 3 * kHeartIntervalMsecs;

    static QZ_SocketEngine *shareQZSocket();
    // Disconnects and drops the shared engine; the next shareQZSocket() builds a fresh one.
    static void destoryShareSocket();

    // The application uses the shared engine; tests build their own.
    explicit QZ_SocketEngine(QObject *parent = nullptr);
    ~QZ_SocketEngine() override;

    // Registration of the code this engine reaches without including it.
    void setCommandTable(QZ_SocketCommandTable *table); // not owned; the shared table by default
    QZ_SocketCommandTable &commandTable() const { return *mCommandTable; }
    void setVoiceFrameHandler(QZ_VoiceFrameHandler *handler) { mVoiceHandler = handler; }
    QZ_VoiceFrameHandler *voiceFrameHandler() const;

    // Connection
    void connectSocket();
    void disconnectSocket();
    bool getNetReachability() const;
    bool getSocketConnectable() const;
    // The send gate: true when a request can go out now; the toast only when asked and offline.
    bool getNetcallAvailable(bool showMessage);
    void tryToReConnect();
    // Ends the login as the facade does (QZ_SureLogout); without one, closes and clears the flag.
    void sureLogout();
    QString currentServer() const { return mServerStr; }
    int currentPort() const { return mPortNum; }

    // Sends the login line its table's login writer makes, unless the credentials cannot go on the
    // wire: then the login ends with the reason shown. Without a writer nothing is sent.
    void socketLoginWithPassword(const QString &loginName, const QString &password);

    // Frames out. Records reach these through QZ_SocketPackageSender, which routes them by id;
    // the engine itself packs nothing but the frame around a payload.
    void socketSendPackageStr(const QString &payload);
    void socketSendBinaryData(const QByteArray &payload);
    void socketUploadImageData(const QByteArray &png, const QVariantMap &record);
    void socketWriteData(const QByteArray &frame);

    // Heartbeat
    void startHeartTimer();
    bool isHeartbeatRunning() const { return mHeartTimer.isActive(); }

    // Receiving: the bytes of one read, then each complete frame.
    void socketReadData(const QByteArray &bytes);
    void handleSocketReadData(const QByteArray &frame);
    // The offline rewrite of a payload; empty when nothing is to be rewritten.
    static QString handleSocketError(const QString &payload);

private:
    void createSocket();
    void dropSocket();
    void onEncrypted();
    void onReadyRead();
    void onSocketError();
    void onWritten();
    void connectionLost(bool timedOut, const QString &description);
    // The host refused or was not found before a TCP connection opened.
    void connectFailed(const QString &description);
    void failOver();
    void heartTimerAction();
    void networkReachabilityChanged(bool reachable);
    void showNetworkToast();
    void takeFrames();
    void startNextTurn();
    void watchIncompleteFrame(bool frameCompleted);

    QSslSocket *mSocket = nullptr;
    QString mServerStr;
    int mPortNum = 0;
    QZ_FrameReader mReader;
    // As many as the notice history an account keeps, so the history a login brings is one pass;
    // a flood of reports, each costing more, still lets the loop turn a few times a second.
    static constexpr int kFramesPerPass = 2000;
    // The TLS socket hands on each record in a readyRead of its own, all within one event, so the
    // pass counts the frames handled since the event loop last turned, not those of one read.
    int mFramesThisTurn = 0;
    bool mNextTurnQueued = false; // a call waits for the loop's next turn to start a new pass
    quint64 mConnectionSerial = 0; // changes whenever the socket is replaced or dropped
    bool mTcpOpened = false;       // the current socket's TCP connection opened
    QZ_Timer mHeartTimer;
    QZ_Timer mReconnectTimer;
    QZ_Timer mConnectTimer;
    QZ_Timer mWriteTimer;
    QZ_Timer mIncompleteFrameTimer;

    QZ_SocketCommandTable *mCommandTable;
    QZ_SocketDispatcher *mDispatcher;
    QZ_VoiceFrameHandler *mVoiceHandler = nullptr;
};
