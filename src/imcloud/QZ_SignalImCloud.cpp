/*
 * Carries logins and calls as encoded messages over one WebSocket and tells the outcome to
 * completions and delegates. login opens the link, received sorts what comes in by type, and an
 * Accepted message has startMedia run picture and sound beside the signalling. mCalls is the table
 * the methods share: a call enters it when placed or announced and leaves it when either end, or
 * the link, ends it. start has to come before the first login, since the socket takes its TLS
 * settings once, when it is made.
 */
#include "QZ_SignalImCloud.h"

#include "QZ_CameraCapture.h"

#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QSslCertificate>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcIm, "qz.imcloud")

namespace {
using Type = QZ_ImSignal::Type;
// Also the code given to a refused login whose answer carries no code of its own.
constexpr int kErrorNoService = 1;
} // namespace

// C linkage keeps the name plain, so that a program loading the library can look it up. The caller
// owns the object returned.
extern "C" Q_DECL_EXPORT QZ_ImCloud *qz_createImCloud()
{
    return new QZ_SignalImCloud;
}

// The media alone, for the simulator's device end: it loads this library rather than link the
// media stack into every process that starts a simulator.
extern "C" Q_DECL_EXPORT QZ_ImMediaCall *qz_createImMediaCall(const QString &callId, const QZ_ImMediaCall::Options &options,
                                                           QZ_ImMediaCall::Hooks *hooks)
{
    // The hooks are moved out of the caller's object, which must not be null and is left without
    // them. release hands the media to the caller, who has to delete them; the result is null when
    // create made none.
    return QZ_ImMediaCall::create(callId, options, std::move(*hooks)).release();
}

// The sound devices a call would use here, for a test bed that checks what a call says of them.
extern "C" Q_DECL_EXPORT void qz_imSoundDevices(bool *input, bool *output)
{
    // Both pointers are written without a test, so neither may be null.
    const QZ_ImMediaCall::SoundDevices found = QZ_ImMediaCall::soundDevices();
    *input = found.input;
    *output = found.output;
}

QZ_SignalImCloud::QZ_SignalImCloud() = default;

QZ_SignalImCloud::~QZ_SignalImCloud()
{
    // The calls go first, because their media's hooks send through this object and its socket. No
    // delegate is told of these ends.
    mCalls.clear();
    if (mSocket) {
        // Unhooked before the abort: the disconnected signal would otherwise run this class's
        // handler in the middle of its destruction.
        mSocket->disconnect(this);
        mSocket->abort();
    }
}

void QZ_SignalImCloud::later(std::function<void()> action)
{
    // A completion or delegate called this way finds the method that caused it already returned,
    // so it may call straight back into this class.
    QTimer::singleShot(0, this, std::move(action));
}

void QZ_SignalImCloud::start(const QZ_ImCloudOptions &options)
{
    mOptions = options;
    mSsl = QSslConfiguration::defaultConfiguration();
    if (!options.caFile.isEmpty()) {
        // The deployment's authorities are added to the system's, not put in their place. A path
        // that yields no certificate leaves the system's list as it was.
        QList<QSslCertificate> authorities = mSsl.caCertificates();
        authorities += QSslCertificate::fromPath(options.caFile, QSsl::Pem);
        mSsl.setCaCertificates(authorities);
    }
    mSsl.setPeerVerifyMode(QSslSocket::VerifyPeer);
}

void QZ_SignalImCloud::addDelegate(QZ_ImCloudDelegate *delegate)
{
    // A delegate listed twice would hear each event twice. The list does not own its delegates, so
    // each has to be removed before it is destroyed.
    if (!mDelegates.contains(delegate))
        mDelegates.append(delegate);
}

void QZ_SignalImCloud::removeDelegate(QZ_ImCloudDelegate *delegate)
{
    mDelegates.removeAll(delegate);
}

// At most one login waits at a time, in mPendingLogin. Its completion is called by the LoginResult
// message, by a lost link, or with an error when a newer login takes its place; userName becomes
// the current user only on success.
void QZ_SignalImCloud::login(const QString &userName, const QString &password, Completion done)
{
    if (mOptions.endpoint.isEmpty()) {
        // Logged in with nobody to reach: every call placed fails, and none comes in.
        if (!mToldNoEndpoint)
            qCInfo(lcIm) << "no IM endpoint is deployed: no calls can be placed or received";
        mToldNoEndpoint = true;
        // The user is set in the put-off step, so isLoggedIn turns true just before the completion
        // runs and not while login is still on the stack.
        later([this, userName, done = std::move(done)] {
            mUser = userName;
            done({});
        });
        return;
    }
    if (QUrl(mOptions.endpoint).scheme() != QLatin1String("wss")) {
        // The login carries the password: it never goes out unencrypted.
        if (!mToldClearEndpoint)
            qCWarning(lcIm) << "IM endpoint refused: not wss://; no login is sent";
        mToldClearEndpoint = true;
        later([done = std::move(done)] { done({kErrorNoService, QStringLiteral("IM endpoint is not wss://")}); });
        return;
    }
    if (mPendingLogin) {
        // The earlier login is overtaken by this one.
        Completion earlier = std::move(mPendingLogin);
        later([earlier = std::move(earlier)] { earlier({kErrorNoService, QStringLiteral("login overtaken")}); });
    }
    mPendingLogin = std::move(done);
    mPendingUser = userName;
    QZ_ImSignal signal;
    signal.type = Type::Login;
    signal.user = userName;
    signal.password = password;
    signal.appKey = mOptions.appKey;
    // Encoded now and kept until the link is open. A second login made while the link is still
    // opening overwrites this text, so only the newest one is sent.
    mQueuedLogin = QZ_ImSignalCodec::encode(signal);
    if (mSocket && mSocket->state() == QAbstractSocket::ConnectedState) {
        // The exchange empties the queue as it sends: the text holds the password, and a later
        // connection must not send it again.
        mSocket->sendTextMessage(QString::fromUtf8(std::exchange(mQueuedLogin, {})));
        return;
    }
    if (!mSocket) {
        // At least 1, because a timer of 0 ms would fire on every turn of the event loop. With
        // keepAliveMsecs at 20000 a ping goes out every 20 s and the link is given up after 60 s
        // of silence.
        const int tick = qMax(1, mOptions.keepAliveMsecs);
        mKeepAlive = new QTimer(this);
        mKeepAlive->setInterval(tick);
        connect(mKeepAlive, &QTimer::timeout, this, [this] {
            QZ_ImSignal ping;
            ping.type = Type::Ping;
            send(ping);
        });
        mSilence = new QTimer(this);
        mSilence->setSingleShot(true);
        mSilence->setInterval(3 * tick);
        connect(mSilence, &QTimer::timeout, this, &QZ_SignalImCloud::linkSilent);
        mSocket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        mSocket->setSslConfiguration(mSsl);
        // A frame is refused at its header, before its payload is read, as a message is.
        mSocket->setMaxAllowedIncomingFrameSize(QZ_ImSignalCodec::kMaxMessageBytes);
        mSocket->setMaxAllowedIncomingMessageSize(QZ_ImSignalCodec::kMaxMessageBytes);
        connect(mSocket, &QWebSocket::connected, this, [this] {
            // Starts the silence limit afresh: the time spent on connecting does not count against
            // the open link.
            mSilence->start();
            mKeepAlive->start();
            if (!mQueuedLogin.isEmpty())
                mSocket->sendTextMessage(QString::fromUtf8(std::exchange(mQueuedLogin, {})));
        });
        connect(mSocket, &QWebSocket::textMessageReceived, this, &QZ_SignalImCloud::received);
        connect(mSocket, &QWebSocket::disconnected, this, &QZ_SignalImCloud::disconnected);
        connect(mSocket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this] {
            // A handshake the service refuses leaves the link half open: let it go, so that the
            // login waiting on it fails instead of waiting for ever.
            if (mSocket->state() == QAbstractSocket::ConnectedState)
                return;
            qCWarning(lcIm) << "IM link failed:" << mSocket->errorString();
            // abort need not emit disconnected for a link that never opened, so the clean-up is
            // called directly as well. If it has run already, the second run finds no login, user
            // or calls left to report.
            mSocket->abort();
            disconnected();
        });
        connect(mSocket, &QWebSocket::sslErrors, this, [](const QList<QSslError> &errors) {
            // Refused: the peer is not who the deployment trusts.
            qCWarning(lcIm) << "IM service certificate refused:" << (errors.isEmpty() ? QString() : errors.first().errorString());
        });
    }
    // While a connection is already being opened nothing is done here: the connected handler sends
    // whatever login is queued by then.
    if (mSocket->state() == QAbstractSocket::UnconnectedState) {
        // A service that never answers the connection is given up as a silent link is.
        mSilence->start();
        mSocket->open(QUrl(mOptions.endpoint));
    }
}

void QZ_SignalImCloud::logout()
{
    // With nobody logged in and no login under way there is nothing to tell the service. Otherwise
    // the link itself stays open, and the next login uses it again.
    if (mUser.isEmpty() && mPendingUser.isEmpty())
        return;
    QZ_ImSignal signal;
    signal.type = Type::Logout;
    send(signal);
    mUser.clear();
    mPendingUser.clear();
}

// On a closed link the message is dropped, not queued; only a login waits for the link. Methods
// that must report a missing link, such as placeCall and answerCall, test the socket themselves
// first.
void QZ_SignalImCloud::send(const QZ_ImSignal &signal)
{
    if (mSocket && mSocket->state() == QAbstractSocket::ConnectedState)
        mSocket->sendTextMessage(QString::fromUtf8(QZ_ImSignalCodec::encode(signal)));
}

QZ_ImCall QZ_SignalImCloud::placeCall(const QString &userName, bool video, bool receiveOnly)
{
    // An empty call is the sign of failure. Being logged in is not enough: without an endpoint the
    // login succeeds although no socket was ever made.
    if (!isLoggedIn() || !mSocket || mSocket->state() != QAbstractSocket::ConnectedState || userName.isEmpty())
        return {};
    auto call = std::make_shared<Call>();
    // The id is made at this end and names the call in every later message. The last value is the
    // type, 1 with picture and 0 for sound alone, which startMedia reads again.
    call->call = {QUuid::createUuid().toString(QUuid::WithoutBraces), userName, video ? 1 : 0};
    call->caller = true;
    call->receiveOnly = receiveOnly;
    mCalls.insert(call->call.callId, call);
    QZ_ImSignal signal;
    signal.type = Type::Call;
    signal.callId = call->call.callId;
    signal.user = userName;
    signal.video = video;
    signal.receiveOnly = receiveOnly;
    send(signal);
    return call->call;
}

int QZ_SignalImCloud::callStatus(const QString &callId) const
{
    const auto call = mCalls.value(callId);
    // 0 stands for a call that is not in the table, whether it was never known or has ended.
    return call ? call->status : 0;
}

void QZ_SignalImCloud::endCall(const QString &callId, int reason)
{
    // This shared pointer keeps the call alive after dropCall has taken it out of the table, so
    // its data can still be reported below. An id that is unknown or already ended is ignored,
    // which keeps an end from being told twice.
    const auto call = mCalls.value(callId);
    if (!call)
        return;
    QZ_ImSignal signal;
    signal.type = Type::End;
    signal.callId = callId;
    signal.reason = reason;
    send(signal);
    dropCall(callId);
    // The call's end is reported to this end as well, as any end is.
    const QZ_ImCall ended = call->call;
    later([this, ended, reason] { each([&](QZ_ImCloudDelegate *d) { d->imCallEnded(ended, reason, {}); }); });
}

void QZ_SignalImCloud::dropCall(const QString &callId)
{
    // The preview stops while the call's media still exist, because its callback pushes frames
    // into them.
    stopPreview(callId);
    mCalls.remove(callId);
}

void QZ_SignalImCloud::stopPreview(const QString &callId)
{
    // Only the call that feeds on the preview may stop it: when a second call without a picture
    // ends, the first one keeps its camera.
    if (mCamera && !mPreviewCall.isEmpty() && mPreviewCall == callId) {
        mCamera->stopPreview();
        mPreviewCall.clear();
    }
}

// Success means only that the Accept went out. The call's status stays 1 until the service answers
// with Accepted, and that message starts the media.
void QZ_SignalImCloud::answerCall(const QString &callId, Completion done)
{
    const auto call = mCalls.value(callId);
    // The link is tested before the call: a lost link empties the table, and the caller should
    // then hear of the network and not of an unknown call.
    if (!mSocket || mSocket->state() != QAbstractSocket::ConnectedState) {
        later([done = std::move(done)] { done({QZ_ImCloud::kErrorNetwork, QStringLiteral("no network")}); });
        return;
    }
    if (!call) {
        later([done = std::move(done)] { done({kErrorNoService, QStringLiteral("no such call")}); });
        return;
    }
    QZ_ImSignal signal;
    signal.type = Type::Accept;
    signal.callId = callId;
    send(signal);
    later([done = std::move(done)] { done({}); });
}

void QZ_SignalImCloud::pauseVoiceAndVideo(const QString &callId)
{
    if (const auto call = mCalls.value(callId)) {
        // Remembered in the call as well, since it may be paused before its media exist;
        // startMedia applies it when they do.
        call->paused = true;
        if (call->media)
            call->media->setSending(false);
    }
}

void QZ_SignalImCloud::resumeVoiceAndVideo(const QString &callId)
{
    if (const auto call = mCalls.value(callId)) {
        call->paused = false;
        if (call->media)
            call->media->setSending(true);
    }
}

void QZ_SignalImCloud::setMuted(const QString &callId, bool muted)
{
    if (const auto call = mCalls.value(callId); call && call->media)
        call->media->setMuted(muted);
}

void QZ_SignalImCloud::switchCamera(const QString &callId, bool back)
{
    // A desktop has the one camera the preview already shows.
    if (mCalls.contains(callId))
        qCDebug(lcIm) << "camera switch to" << (back ? "back" : "front") << "(one camera here)";
}

void QZ_SignalImCloud::startMedia(Call &call)
{
    // A repeated Accepted message must not replace media that are already running.
    if (call.media)
        return;
    const QString callId = call.call.callId;
    QZ_ImMediaCall::Options options;
    options.offerer = call.caller;
    options.receiveOnly = call.receiveOnly;
    const bool camera = call.call.type == 1 && !call.receiveOnly && mCamera && mCamera->hasCamera();
    options.video = camera ? QZ_ImMediaCall::VideoSource::Frames : QZ_ImMediaCall::VideoSource::None;
    // The machine's sound devices, each one that is missing (or all, when told so) replaced by
    // silence; the call's screen is told which.
    const QZ_ImMediaCall::SoundDevices sound = mOptions.silentSound ? QZ_ImMediaCall::SoundDevices{}
                                                                     : QZ_ImMediaCall::soundDevices();
    options.audio = sound.input ? QZ_ImMediaCall::AudioSource::Device : QZ_ImMediaCall::AudioSource::Silence;
    options.audioSink = sound.output ? QZ_ImMediaCall::AudioSink::Device : QZ_ImMediaCall::AudioSink::Discard;
    const QZ_ImCall heard = call.call;
    const QZ_ImCallSound carried{sound.input, sound.output, mOptions.silentSound};
    // Put off so that delegates hear imCallAccepted first: the Accepted case tells them of it
    // right after startMedia returns. The call may end in between, hence the look into the table.
    later([this, heard, carried] {
        if (mCalls.contains(heard.callId))
            each([&](QZ_ImCloudDelegate *d) { d->imCallSound(heard, carried); });
    });
    const QHostAddress host(QUrl(mOptions.endpoint).host());
    // QHostAddress understands numeric addresses only and is null for a host name, so localhost
    // has to be compared as text.
    options.loopbackOnly = host.isLoopback() || QUrl(mOptions.endpoint).host() == QLatin1String("localhost");
    QZ_ImMediaCall::Hooks hooks;
    hooks.sendSignal = [this](const QZ_ImSignal &signal) { send(signal); };
    hooks.remoteFrame = [this, callId](const QImage &frame) {
        each([&](QZ_ImCloudDelegate *d) { d->imRemoteFrame(callId, frame); });
    };
    hooks.soundLevels = [this, callId](float sent, float received) {
        each([&](QZ_ImCloudDelegate *d) { d->imCallSoundLevels(callId, sent, received); });
    };
    // A media failure is passed on and does not end the call here.
    hooks.failed = [this, heard] {
        if (mCalls.contains(heard.callId))
            each([&](QZ_ImCloudDelegate *d) { d->imCallMediaFailed(heard); });
    };
    call.media = QZ_ImMediaCall::create(callId, options, std::move(hooks));
    if (!call.media)
        return;
    call.media->setSending(!call.paused);
    if (camera) {
        // Kept to recognise these very media. A frame that comes once the call has ended, or has
        // other media, fails the comparison in the callback before the pointer is used.
        QZ_ImMediaCall *media = call.media.get();
        const bool previewing = mCamera->startPreview(this, [this, callId, media](const QImage &frame) {
            const auto current = mCalls.value(callId);
            if (!current || current->media.get() != media)
                return;
            media->pushFrame(frame);
            each([&](QZ_ImCloudDelegate *d) { d->imLocalFrame(callId, frame); });
        });
        // Noted only when the preview did start, so that the end of this call does not stop a
        // preview it never had.
        if (previewing)
            mPreviewCall = callId;
    }
}

void QZ_SignalImCloud::received(const QString &text)
{
    // Whatever comes shows the link alive.
    mSilence->start();
    const QZ_ImSignalCodec::Decoded decoded = QZ_ImSignalCodec::decode(text.toUtf8());
    if (!decoded.signal) {
        qCWarning(lcIm) << "signalling message dropped:" << decoded.problem;
        return;
    }
    const QZ_ImSignal &signal = *decoded.signal;
    // Null for messages that name no known call; the cases that need a call test for it.
    const auto call = mCalls.value(signal.callId);
    switch (signal.type) {
    case Type::LoginResult: {
        // Taken out of the member before it is called, so the completion may start another login
        // at once.
        Completion done = std::move(mPendingLogin);
        mPendingLogin = nullptr;
        if (signal.ok)
            mUser = std::exchange(mPendingUser, {});
        else
            mPendingUser.clear();
        if (done)
            done(signal.ok ? QZ_ImError{} : QZ_ImError{signal.code ? signal.code : kErrorNoService, signal.description});
        break;
    }
    case Type::Incoming: {
        // A repeated announcement would otherwise replace the call, and with it any media it
        // already has.
        if (mCalls.contains(signal.callId))
            break;
        // caller stays false, so this end will wait for the offer and answer it.
        auto incoming = std::make_shared<Call>();
        incoming->call = {signal.callId, signal.user, signal.video ? 1 : 0};
        mCalls.insert(signal.callId, incoming);
        const QZ_ImCall ringing = incoming->call;
        each([&](QZ_ImCloudDelegate *d) { d->imIncomingCall(ringing); });
        break;
    }
    // Delegates hear this as connected, but it only means that the other phone rings: the status
    // stays 1 and no media start.
    case Type::Ringing:
        if (call) {
            const QZ_ImCall connected = call->call;
            each([&](QZ_ImCloudDelegate *d) { d->imCallConnected(connected); });
        }
        break;
    case Type::Accepted:
        if (call) {
            // Set before the delegates are told, so that callStatus already gives 2 inside
            // imCallAccepted.
            call->status = 2;
            startMedia(*call);
            const QZ_ImCall accepted = call->call;
            each([&](QZ_ImCloudDelegate *d) { d->imCallAccepted(accepted); });
        }
        break;
    case Type::Ended:
        if (call) {
            const QZ_ImCall ended = call->call;
            // Dropped before the delegates are told: a delegate asking for the status inside
            // imCallEnded gets 0, and its endCall does nothing.
            dropCall(signal.callId);
            const QZ_ImError error = signal.description.isEmpty() ? QZ_ImError{} : QZ_ImError{1, signal.description};
            each([&](QZ_ImCloudDelegate *d) { d->imCallEnded(ended, signal.reason, error); });
        }
        break;
    case Type::Network:
        if (call) {
            const QZ_ImCall changed = call->call;
            each([&](QZ_ImCloudDelegate *d) { d->imCallNetworkChanged(changed, signal.state); });
        }
        break;
    case Type::Kicked:
    case Type::Removed:
        mUser.clear();
        each([&](QZ_ImCloudDelegate *d) {
            if (signal.type == Type::Kicked)
                d->imLoggedInElsewhere();
            else
                d->imRemovedFromServer();
        });
        break;
    case Type::Offer:
    case Type::Answer:
    case Type::Ice:
        if (call && call->media)
            call->media->signalReceived(signal);
        break;
    // Its work is done already: like any message, it restarted the silence limit above.
    case Type::Pong:
        break;
    default:
        qCWarning(lcIm) << "signalling message dropped: not for a phone";
        break;
    }
}

void QZ_SignalImCloud::linkSilent()
{
    qCWarning(lcIm) << "IM link silent for" << mSilence->interval() << "ms: given up";
    mSocket->abort();
    // Aborting a connected link may have reported its end already; a second report changes nothing.
    disconnected();
}

void QZ_SignalImCloud::disconnected()
{
    mKeepAlive->stop();
    mSilence->stop();
    // Read before the user is cleared. Delegates hear of a lost connection only if somebody was
    // logged in; a login that merely failed is told to its completion alone.
    const bool wasLoggedIn = !mUser.isEmpty();
    mUser.clear();
    if (mPendingLogin) {
        Completion done = std::move(mPendingLogin);
        mPendingLogin = nullptr;
        mPendingUser.clear();
        done({QZ_ImCloud::kErrorNetwork, QStringLiteral("IM service unreachable")});
    }
    // Every call ends with the link: none could go on without signalling.
    const auto calls = mCalls;
    // Emptied before the first end is told, so a delegate that calls back in finds no call left to
    // end a second time.
    mCalls.clear();
    for (const auto &call : calls) {
        const QZ_ImCall ended = call->call;
        each([&](QZ_ImCloudDelegate *d) { d->imCallEnded(ended, QZ_ImCloud::EndFailed, {}); });
    }
    if (wasLoggedIn)
        each([](QZ_ImCloudDelegate *d) { d->imConnectionStateChanged(1); });
}
