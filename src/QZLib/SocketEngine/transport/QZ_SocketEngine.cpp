/*
 * Runs the encrypted connection to the device server: it connects, logs in, sends framed requests
 * and cuts received bytes into frames for the dispatcher. connectSocket() makes a fresh socket,
 * and onEncrypted() sends the login once the handshake is done. Socket errors and expired timers
 * lead to connectFailed() or connectionLost(), which drop the socket before choosing between a
 * retry, another host and giving up the login. mConnectionSerial changes whenever a socket is
 * created or dropped, which tells the receive loop that its connection has gone.
 */
#include "QZ_SocketEngine.h"

#include "QZ_Clock.h"
#include "QZ_FrameWriter.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_SessionNotices.h"
#include "QZ_Notifier.h"
#include "QZ_Reachability.h"
#include "QZ_SharedInstance.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketDispatcher.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_SureLogout.h"
#include "QZ_TcpKeepAlive.h"
#include "QZ_TlsSetup.h"
#include "QZ_VoiceFrameHandler.h"
#include "QZ_SystemConfig.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSslSocket>
#include <memory>

namespace {
// The link's course (connects, logins, drops), for whoever follows it: "qz.socket.debug=true".
Q_LOGGING_CATEGORY(lcSocket, "qz.socket", QtWarningMsg)

bool hasCredentials()
{
    // Name and password are both needed: they decide whether a new connection logs in and whether
    // a lost one is retried.
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    return !data->mUserNameStr.isEmpty() && !data->mPasswordStr.isEmpty();
}
} // namespace

QZ_SocketEngine *QZ_SocketEngine::shareQZSocket()
{
    return QZ_SharedInstance<QZ_SocketEngine>::get([] { return new QZ_SocketEngine; });
}

QZ_VoiceFrameHandler *QZ_SocketEngine::voiceFrameHandler() const
{
    // A handler set on this engine wins over the installed one. The result can be null, which the
    // dispatcher checks.
    return mVoiceHandler ? mVoiceHandler : QZ_VoiceFrameHandler::installed();
}

void QZ_SocketEngine::destoryShareSocket()
{
    // The unique_ptr deletes the engine when this statement ends, so pointers fetched earlier
    // through shareQZSocket() are void afterwards. With no engine nothing happens.
    if (const std::unique_ptr<QZ_SocketEngine> engine = QZ_SharedInstance<QZ_SocketEngine>::take())
        engine->disconnectSocket();
}

QZ_SocketEngine::QZ_SocketEngine(QObject *parent)
    : QObject(parent)
    , mCommandTable(&QZ_SocketCommandTable::shared())
    , mDispatcher(new QZ_SocketDispatcher(*this))
{
    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    mServerStr = config->getSocketUrl();
    mPortNum = config->getSocketPortnum();

    connect(&mHeartTimer, &QZ_Timer::timeout, this, &QZ_SocketEngine::heartTimerAction);
    mReconnectTimer.setSingleShot(true);
    connect(&mReconnectTimer, &QZ_Timer::timeout, this, &QZ_SocketEngine::tryToReConnect);
    mConnectTimer.setSingleShot(true);
    // Passing true marks a timeout, which lets connectionLost() move on to another host when
    // nobody is logged in.
    connect(&mConnectTimer, &QZ_Timer::timeout, this,
            [this] { connectionLost(true, QStringLiteral("Connection timed out")); });
    mWriteTimer.setSingleShot(true);
    connect(&mWriteTimer, &QZ_Timer::timeout, this,
            [this] { connectionLost(true, QStringLiteral("Write operation timed out")); });
    mIncompleteFrameTimer.setSingleShot(true);
    // False here: the host did answer, so a stalled frame is no reason to change hosts.
    connect(&mIncompleteFrameTimer, &QZ_Timer::timeout, this,
            [this] { connectionLost(false, QStringLiteral("Frame left incomplete")); });
    connect(QZ_Reachability::shared(), &QZ_Reachability::reachabilityChanged, this,
            &QZ_SocketEngine::networkReachabilityChanged);
}

QZ_SocketEngine::~QZ_SocketEngine()
{
    // The socket goes first, so that none of its signals can reach a deleted dispatcher.
    dropSocket();
    delete mDispatcher;
}

void QZ_SocketEngine::setCommandTable(QZ_SocketCommandTable *table)
{
    // Null brings back the shared table. The engine does not own the table, so a caller's own must
    // outlive its use here.
    mCommandTable = table ? table : &QZ_SocketCommandTable::shared();
}

// ---- connection ------------------------------------------------------------------------------

void QZ_SocketEngine::createSocket()
{
    // The earlier socket is dropped first, so only one is ever wired to this engine.
    dropSocket();
    mSocket = new QSslSocket(this);
    // Replacing a socket raises the serial twice, for example from 5 to 7; readers only test
    // whether it changed.
    ++mConnectionSerial;
    mReader.reset(); // bytes of an earlier connection never run into this one
    mTcpOpened = false;
    // Lets onSocketError() tell a host that was never reached from a link that broke later.
    connect(mSocket, &QSslSocket::connected, this, [this] { mTcpOpened = true; });
    connect(mSocket, &QSslSocket::encrypted, this, &QZ_SocketEngine::onEncrypted);
    connect(mSocket, &QSslSocket::readyRead, this, &QZ_SocketEngine::onReadyRead);
    connect(mSocket, &QSslSocket::errorOccurred, this, &QZ_SocketEngine::onSocketError);
    // One failure can raise both signals. The first call clears mSocket, so the failure is handled
    // once.
    connect(mSocket, &QSslSocket::disconnected, this, &QZ_SocketEngine::onSocketError);
    // This signal reports bytes handed to the TCP connection, not merely encrypted, so the write
    // timer follows real sending.
    connect(mSocket, &QSslSocket::encryptedBytesWritten, this, &QZ_SocketEngine::onWritten);
    // The errors are only logged here; ignoreSslErrors() is not called.
    connect(mSocket, &QSslSocket::sslErrors, this, [](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            qCWarning(lcSocket) << "device server certificate refused:" << error.errorString();
    });
}

void QZ_SocketEngine::dropSocket()
{
    // The timers stop even without a socket, so this may be called repeatedly.
    mConnectTimer.stop();
    mWriteTimer.stop();
    mIncompleteFrameTimer.stop();
    if (!mSocket)
        return;
    QSslSocket *socket = mSocket;
    // The member is cleared before the abort, so code reached from there already sees no
    // connection.
    mSocket = nullptr;
    ++mConnectionSerial;
    // Must come before abort(), which can emit disconnected; otherwise our own drop would be
    // handled as a lost link.
    socket->disconnect(this);
    socket->abort();
    // Deletion waits for the event loop because this may run inside a slot called by this very
    // socket.
    socket->deleteLater();
}

void QZ_SocketEngine::connectSocket()
{
    if (!getNetReachability()) {
        showNetworkToast();
        return;
    }
    // An attempt under way or a live connection is left alone; only a socket back in the
    // unconnected state is replaced.
    if (mSocket && mSocket->state() != QAbstractSocket::UnconnectedState) {
        if (!getSocketConnectable())
            qCDebug(lcSocket) << "connect socket error: a connection is already under way";
        return;
    }
    // A retry still pending would otherwise fire during this attempt.
    mReconnectTimer.stop();
    createSocket();
    QZ_TlsSetup::connectEncrypted(*mSocket, mServerStr, quint16(mPortNum));
    // The socket may already have failed and been dropped inside the call above; then there is
    // nothing left to time.
    if (mSocket)
        mConnectTimer.start(kConnectTimeoutMsecs);
}

// Closes the link without scheduling a retry. mLoginSuccess stays as it was, so
// networkReachabilityChanged() can still restore the session.
void QZ_SocketEngine::disconnectSocket()
{
    mHeartTimer.stop();
    mReconnectTimer.stop();
    dropSocket();
    mReader.reset();
}

bool QZ_SocketEngine::getNetReachability() const
{
    return QZ_Reachability::shared()->isReachable();
}

bool QZ_SocketEngine::getSocketConnectable() const
{
    // ConnectedState alone is not enough: TCP reaches it before the handshake has finished.
    return mSocket && mSocket->state() == QAbstractSocket::ConnectedState && mSocket->isEncrypted();
}

bool QZ_SocketEngine::getNetcallAvailable(bool showMessage)
{
    if (!getNetReachability()) {
        // The flag concerns a missing network only. A closed socket on a working network gives
        // false without a toast.
        if (showMessage)
            showNetworkToast();
        return false;
    }
    if (getSocketConnectable())
        return true;
    qCDebug(lcSocket) << "监测到网络连接还在，但是socket断开了";
    return false;
}

void QZ_SocketEngine::tryToReConnect()
{
    connectSocket();
}

void QZ_SocketEngine::onEncrypted()
{
    // The timer stops here and not when TCP opens, so a handshake that stalls runs into the
    // timeout too.
    mConnectTimer.stop();
    qCDebug(lcSocket) << "Socket::didConnectToHost:::连接成功" << mServerStr << mPortNum;
    QZ_TcpKeepAlive::apply(mSocket->socketDescriptor());
    QZ_SystemConfig::shareSystemConfig()->saveAvaibleSocketUrl();
    // Without credentials the connection simply stays open, ready for a later login.
    if (!hasCredentials())
        return;
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    socketLoginWithPassword(data->mUserNameStr, data->mPasswordStr);
}

void QZ_SocketEngine::onSocketError()
{
    if (!mSocket)
        return;
    const QAbstractSocket::SocketError error = mSocket->error();
    const bool refused = error == QAbstractSocket::ConnectionRefusedError || error == QAbstractSocket::HostNotFoundError;
    // Only a refusal or an unknown host before TCP opened counts as a failed connect. Other
    // errors, even early ones, are treated as a lost connection.
    if (refused && !mTcpOpened) {
        connectFailed(mSocket->errorString());
        return;
    }
    connectionLost(error == QAbstractSocket::SocketTimeoutError, mSocket->errorString());
}

void QZ_SocketEngine::connectFailed(const QString &description)
{
    qCDebug(lcSocket).noquote() << "connect socket error" << description;
    dropSocket();
    // A logged-in session retries quietly after a delay. Without one the user sees a toast and the
    // login attempt is ended.
    if (QZ_GlobalData::shareQZData()->mLoginSuccess) {
        mReconnectTimer.start(kReconnectDelayMsecs);
        return;
    }
    showNetworkToast();
    sureLogout();
    QZ_GlobalData::shareQZData()->hideLoginHud();
    QZ_SessionNotices::publish(QZ_LinkDropped{});
}

void QZ_SocketEngine::sureLogout()
{
    // An installed logout replaces the steps below entirely; they are the minimum when there is
    // none.
    if (QZ_SureLogout *logout = QZ_SureLogout::installed()) {
        logout->qzSureLogout();
        return;
    }
    disconnectSocket();
    QZ_GlobalData::shareQZData()->mLoginSuccess = false;
}

void QZ_SocketEngine::connectionLost(bool timedOut, const QString &description)
{
    if (!mSocket)
        return; // already handled, or our own disconnect
    qCDebug(lcSocket).noquote() << QStringLiteral("socketDidDisconnect:%1 withError: %2")
                             .arg(quintptr(mSocket), 0, 16)
                             .arg(description);
    // Dropping first makes later calls for the same failure return at the check above.
    dropSocket();
    mReader.reset();

    QZ_GlobalData::shareQZData()->hideLoginHud();
    mHeartTimer.stop();
    QZ_SessionNotices::publish(QZ_LinkDropped{description});

    // A logged-in session goes back to the same host after the delay, even after a timeout;
    // changing hosts is left to attempts without a login.
    if (QZ_GlobalData::shareQZData()->mLoginSuccess && hasCredentials()) {
        mReconnectTimer.start(kReconnectDelayMsecs);
        return;
    }
    if (timedOut && !QZ_SystemConfig::shareSystemConfig()->isOverseaType()) {
        failOver();
        return;
    }
    QZ_GlobalData::shareQZData()->resetLoginInfo();
}

void QZ_SocketEngine::failOver()
{
    QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    // The new host is kept in the member, so later reconnects use it as well.
    mServerStr = config->checkNextSocketUrl();
    // A deployment may give each host its own port; the list entry decides.
    mPortNum = config->getSocketPortnum();

    // The saved password lives in the secret store; the session knows whether one is kept.
    const bool autoLoginOn = QZ_GlobalData::shareQZData()->hasAutoLoginCredentials();
    // With kept credentials autoLogin() takes over; otherwise only the connection is made, and
    // onEncrypted() logs in if the session holds a name and password.
    if (autoLoginOn)
        QZ_GlobalData::shareQZData()->autoLogin();
    else
        connectSocket();
}

void QZ_SocketEngine::networkReachabilityChanged(bool reachable)
{
    if (reachable) {
        if (getSocketConnectable())
            return;
        // A half-made connection is given up and begun again at once, without waiting for its
        // timeout. With nobody logged in, no new one is made.
        dropSocket();
        if (QZ_GlobalData::shareQZData()->mLoginSuccess)
            connectSocket();
        return;
    }
    qCDebug(lcSocket) << "networkReachabilityChanged unreachable";
    // This also cancels a pending retry, so nothing is attempted until the network is reported
    // back.
    disconnectSocket();
    QZ_SessionNotices::publish(QZ_LinkDropped{});
    QZ_GlobalData::shareQZData()->hideLoginHud();
}

void QZ_SocketEngine::showNetworkToast()
{
    QZ_Notifier::instance().showToast(QZ_Localizable::text("网络连接不可用,请检查设置"));
}

// ---- sending ---------------------------------------------------------------------------------

void QZ_SocketEngine::socketLoginWithPassword(const QString &loginName, const QString &password)
{
    const QZ_SocketCommandTable::LoginWriter writer = mCommandTable->loginWriter();
    if (!writer) {
        qCWarning(lcSocket) << "no login command - nothing sent";
        return;
    }
    const QZ_SocketCommandTable::LoginRequest login = writer(loginName, password);
    // A problem means there is no payload. The user is told why, and the connection stays open for
    // another try.
    if (!login.problem.isEmpty()) {
        qCWarning(lcSocket).noquote() << "login refused:" << login.problem;
        QZ_GlobalData::shareQZData()->hideLoginHud();
        QZ_Notifier::showPlainAlert(QZ_Localizable::text(login.problem));
        return;
    }
    qCDebug(lcSocket) << "SocketLogin::Login:::准备登录";
    socketSendPackageStr(login.payload);
}

void QZ_SocketEngine::socketSendPackageStr(const QString &payload)
{
    // An empty text would make a frame without payload, which is what the heartbeat sends.
    if (payload.isEmpty()) {
        qCWarning(lcSocket) << "empty request text - nothing sent";
        return;
    }
    socketWriteData(QZ_FrameWriter::frameForText(payload));
}

void QZ_SocketEngine::socketSendBinaryData(const QByteArray &payload)
{
    socketWriteData(QZ_FrameWriter::frameForPayload(payload));
}

void QZ_SocketEngine::socketUploadImageData(const QByteArray &png, const QVariantMap &record)
{
    const QString stamp = QZ_Clock::now().toString(QStringLiteral("yyMMddHHmmss"));
    const QVariant wearId = record.value(QZ_SocketKeys::kPara).toMap().value(QZ_SocketKeys::kWearID);
    // dataLength counts the PNG bytes alone, as a string, while the frame's own length covers this
    // header and the PNG together.
    const QJsonObject info{{QStringLiteral("wearerId"), QJsonValue::fromVariant(wearId)},
                           {QStringLiteral("dataLength"), QString::number(png.size())},
                           {QStringLiteral("filename"), stamp + QStringLiteral(".png")},
                           {QStringLiteral("lut"), stamp}};
    const QString header = QStringLiteral("C_WEARER_AVATAR&") + QZ_SocketObject::getCurrentDate() + QLatin1Char('&')
                           + QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact)) + QLatin1Char('&');
    // The image stays out of the QString, since converting its bytes to text and back would damage
    // them.
    socketWriteData(QZ_FrameWriter::frameForHeaderAndBytes(header.toUtf8(), png));
}

void QZ_SocketEngine::socketWriteData(const QByteArray &frame)
{
    // A frame that cannot go out is dropped, not queued, and the caller gets no result to tell it
    // so.
    if (!getSocketConnectable()) {
        // Never written before the handshake is done: nothing leaves in the clear.
        qCDebug(lcSocket) << "not connected - frame of" << frame.size() << "bytes dropped";
        return;
    }
    mSocket->write(frame);
    // Further writes do not restart the running timer, so the buffers must drain completely once
    // within the limit, counted from the first waiting write.
    if (!mWriteTimer.isActive())
        mWriteTimer.start(kWriteTimeoutMsecs);
}

void QZ_SocketEngine::onWritten()
{
    // Two buffers have to be empty: plain bytes waiting for encryption and encrypted bytes waiting
    // for TCP.
    if (mSocket && mSocket->bytesToWrite() == 0 && mSocket->encryptedBytesToWrite() == 0)
        mWriteTimer.stop();
}

// ---- heartbeat -------------------------------------------------------------------------------

void QZ_SocketEngine::startHeartTimer()
{
    // connectionLost() and disconnectSocket() stop the beat; after either it has to be started
    // again.
    mHeartTimer.start(kHeartIntervalMsecs);
}

void QZ_SocketEngine::heartTimerAction()
{
    // socketWriteData() would drop the beat anyway; checking first avoids building a frame and
    // logging its loss on each tick.
    if (getSocketConnectable())
        socketWriteData(QZ_FrameWriter::frameForPayload({})); // the beat carries no text
}

// ---- receiving -------------------------------------------------------------------------------

void QZ_SocketEngine::onReadyRead()
{
    if (mSocket)
        socketReadData(mSocket->readAll());
}

void QZ_SocketEngine::socketReadData(const QByteArray &bytes)
{
    // The returned state is not used here: takeFrames() looks at it after its loop.
    mReader.append(bytes);
    takeFrames();
}

// A flood is handled a pass of frames per turn of the event loop, the rest in a later turn, so the
// screens draw and the heartbeat is answered in between, however the flood was cut into reads. A
// pass is large enough that an ordinary read, however bursty, is still handled (and stored) at once.
void QZ_SocketEngine::takeFrames()
{
    const quint64 connection = mConnectionSerial;
    mDispatcher->beginRead();
    // The guard closes the read on every way out, the early return included, so held payloads
    // still reach their batch appliers.
    const auto endRead = qScopeGuard([this] { mDispatcher->endRead(); });
    QByteArray frame;
    int taken = 0;
    // The count runs across reads and is cleared only by startNextTurn(). If a pass were 100
    // frames, 250 waiting frames would take three turns: 100, 100 and 50.
    while (mFramesThisTurn < kFramesPerPass && mReader.takeFrame(frame)) {
        ++taken;
        ++mFramesThisTurn;
        if (!mNextTurnQueued) {
            mNextTurnQueued = true;
            // Queued before the first frame of the turn is handled, so the count is cleared later
            // even if that frame ends the connection.
            QMetaObject::invokeMethod(this, &QZ_SocketEngine::startNextTurn, Qt::QueuedConnection);
        }
        handleSocketReadData(frame);
        // Returning skips the checks below on purpose: dropSocket() has stopped the frame timer,
        // and the reader may already serve a new connection.
        if (connection != mConnectionSerial)
            return; // a handler dropped the connection; its remaining bytes are void
    }
    watchIncompleteFrame(taken > 0);
    if (mReader.state() != QZ_FrameReader::State::Reading) {
        const QString why = mReader.state() == QZ_FrameReader::State::BadMagic
                                ? QStringLiteral("frame without magic")
                                : QStringLiteral("frame length over the limit");
        qCWarning(lcSocket) << "device server stream broken:" << why;
        // connectionLost() resets the reader too, but it is not called without a socket, and the
        // broken state must not linger then either.
        mReader.reset();
        if (mSocket)
            connectionLost(false, why);
    }
}

// The loop has turned: a new pass takes what the last one left, and the reads to come.
void QZ_SocketEngine::startNextTurn()
{
    // Cleared before takeFrames(), so that call can queue another turn. A turn that takes no frame
    // queues none, which ends the chain.
    mNextTurnQueued = false;
    mFramesThisTurn = 0;
    if (mReader.bufferedSize() > 0)
        takeFrames();
}

// The time runs from the start of the frame still waiting, so a peer cannot keep a frame open by
// dripping bytes into it.
void QZ_SocketEngine::watchIncompleteFrame(bool frameCompleted)
{
    if (!mSocket || mReader.bufferedSize() == 0 || mReader.state() != QZ_FrameReader::State::Reading)
        mIncompleteFrameTimer.stop();
    else if (frameCompleted || !mIncompleteFrameTimer.isActive())
        mIncompleteFrameTimer.start(kIncompleteFrameTimeoutMsecs);
}

void QZ_SocketEngine::handleSocketReadData(const QByteArray &frame)
{
    // One frame's failure ends that frame's handling only.
    try {
        // Catching here lets takeFrames() go on with the next frame and keeps exceptions out of
        // Qt's event loop, which does not support them passing through.
        mDispatcher->dispatch(frame);
    } catch (const std::exception &e) {
        qCWarning(lcSocket) << "handleSocketReadData: exception:" << e.what();
    } catch (...) {
        qCWarning(lcSocket) << "handleSocketReadData: unknown exception";
    }
}

QString QZ_SocketEngine::handleSocketError(const QString &payload)
{
    return QZ_SocketDispatcher::rewriteOfflineStatus(payload);
}
