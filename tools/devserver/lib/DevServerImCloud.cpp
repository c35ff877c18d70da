/*
 * Plays both the signalling server that phones connect to and the devices at the other end of
 * their calls. Incoming text goes through received(), which deals with login first and then acts
 * on the calls in mCalls; mSessions maps a logged-in user to the socket that signals go out on. A
 * call enters mCalls when a phone places it or ring() does, may get media and a camera in
 * accept(), and is taken out by endCall(). execute() drives the same methods from text commands.
 * start() must run before port() and endpoint() give a usable address.
 */
#include "DevServerImCloud.h"

#include "DevServerCertificates.h"
#include "DevServerSecondFamily.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLibrary>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {
using Type = QZ_ImSignal::Type;

QZ_ImSignal signalOf(Type type, const QString &callId = {})
{
    QZ_ImSignal signal;
    signal.type = type;
    signal.callId = callId;
    return signal;
}
} // namespace

DevServerImCloud::DevServerImCloud(DevServerSecondFamily &family, QObject *parent) : QObject(parent), mFamily(family) {}

// Returns null when the library or its entry point is not found; the call then goes on without
// media. The entry gets a pointer to this function's own hooks, which is valid only while it runs.
std::unique_ptr<QZ_ImMediaCall> DevServerImCloud::createMedia(const QString &callId, const QZ_ImMediaCall::Options &options,
                                                              QZ_ImMediaCall::Hooks hooks)
{
    // The IM library built beside the simulator brings the media stack, loaded with the first call.
    using Entry = QZ_ImMediaCall *(*)(const QString &, const QZ_ImMediaCall::Options &, QZ_ImMediaCall::Hooks *);
    // Resolved once for the whole process, and a failure is kept too, so later calls do not try
    // again. The library stays loaded after the QLibrary object is gone, because only an explicit
    // unload() would release it.
    static const Entry entry = [] {
        QLibrary library(QStringLiteral(QZ_IMCLOUD_MODULE));
        const auto found = reinterpret_cast<Entry>(library.resolve("qz_createImMediaCall"));
        if (!found)
            qWarning().noquote() << "IM service: no media, the IM library does not load:" << library.errorString();
        return found;
    }();
    return std::unique_ptr<QZ_ImMediaCall>(entry ? entry(callId, options, &hooks) : nullptr);
}

DevServerImCloud::~DevServerImCloud()
{
    // Destroys the calls while the sessions and counters that their media hooks use still exist.
    // Phones are not told and nothing is logged.
    mCalls.clear();
}

bool DevServerImCloud::start()
{
    mServer = new QWebSocketServer(QStringLiteral("qzdevserver IM"), QWebSocketServer::SecureMode, this);
    const DevServerCertificates &certificates = DevServerCertificates::shared();
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(certificates.serverCertificate());
    ssl.setPrivateKey(certificates.serverKey());
    ssl.setPeerVerifyMode(QSslSocket::VerifyNone); // phones bring no certificate
    mServer->setSslConfiguration(ssl);
    connect(mServer, &QWebSocketServer::newConnection, this, &DevServerImCloud::newConnection);
    // Port 0 lets the system pick a free port, which port() reports afterwards.
    return mServer->listen(QHostAddress::LocalHost, 0);
}

quint16 DevServerImCloud::port() const
{
    return mServer ? mServer->serverPort() : 0;
}

QString DevServerImCloud::endpoint() const
{
    return QStringLiteral("wss://127.0.0.1:%1/im").arg(port());
}

void DevServerImCloud::newConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied until it gives
    // null.
    while (QWebSocket *socket = mServer->nextPendingConnection()) {
        // dropLinks() finds the links as direct children of this object, logged in or not.
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(QZ_ImSignalCodec::kMaxMessageBytes);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &text) { received(socket, text); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            // Empty for a link that never logged in or whose session has passed to another socket,
            // so the closing of a replaced link leaves the new session and its calls alone.
            const QString user = mSessions.key(socket);
            if (!user.isEmpty()) {
                mSessions.remove(user);
                // endCall() removes entries from mCalls, so the loop runs over a copy, which also
                // keeps each call->id valid while it is passed by reference.
                const auto calls = mCalls;
                for (const auto &call : calls) {
                    if (call->phoneUser == user)
                        endCall(call->id, 4, false);
                }
            }
            // Deleted later because the socket is still emitting its own signal here.
            socket->deleteLater();
        });
    }
}

// A device listed for the uid is not enough: its relationshipEnable must be 1, and a missing value
// reads as 0.
bool DevServerImCloud::isGuardianOf(const QString &uid, const QString &chatId) const
{
    for (const QJsonValue &device : mFamily.devicesOf(uid)) {
        const QJsonObject record = device.toObject();
        if (record.value(QStringLiteral("chatId")).toString() == chatId
            && record.value(QStringLiteral("relationshipEnable")).toInt() == 1)
            return true;
    }
    return false;
}

void DevServerImCloud::send(QWebSocket *socket, const QZ_ImSignal &signal)
{
    if (socket)
        socket->sendTextMessage(QString::fromUtf8(QZ_ImSignalCodec::encode(signal)));
}

// A user without a session gives a null socket, and send() then drops the signal silently.
void DevServerImCloud::sendTo(const QString &user, const QZ_ImSignal &signal)
{
    send(mSessions.value(user), signal);
}

void DevServerImCloud::received(QWebSocket *socket, const QString &text)
{
    // Tested before decoding, so even pings stay unanswered. What arrives during a stall is
    // discarded, not kept for later.
    if (mStalled)
        return;
    const QZ_ImSignalCodec::Decoded decoded = QZ_ImSignalCodec::decode(text.toUtf8());
    if (!decoded.signal) {
        qWarning().noquote() << "IM service: message dropped:" << decoded.problem;
        return;
    }
    const QZ_ImSignal &in = *decoded.signal;
    // Pings are answered before the session lookup, so they work without a login and do not emit
    // signalled().
    if (in.type == Type::Ping) {
        send(socket, signalOf(Type::Pong));
        return;
    }
    const QString user = mSessions.key(socket);
    // The session's name wins over the one in the message; only a link not yet logged in is
    // reported by the name it claims.
    emit signalled(user.isEmpty() ? in.user : user, QZ_ImSignalCodec::typeWord(in.type));
    if (in.type == Type::Login) {
        QZ_ImSignal result = signalOf(Type::LoginResult);
        // The guardians of the world, each with the uid as password.
        result.ok = !mFamily.devicesOf(in.user).isEmpty() && in.password == in.user;
        result.code = result.ok ? 0 : 204;
        result.description = result.ok ? QString() : QStringLiteral("user or password wrong");
        if (result.ok) {
            // The older link is told but not closed. The insert below then replaces its session,
            // so its further messages count as not logged in.
            if (QWebSocket *other = mSessions.value(in.user); other && other != socket)
                send(other, signalOf(Type::Kicked));
            mSessions.insert(in.user, socket);
        }
        send(socket, result);
        return;
    }
    if (user.isEmpty())
        return; // nothing but a login before logging in
    // Null for an unknown id, which the cases below test before they use the call.
    const auto call = mCalls.value(in.callId);
    switch (in.type) {
    case Type::Logout:
        mSessions.remove(user);
        break;
    case Type::Call: {
        // An id already in use must not replace the running call, and a phone may call only
        // devices it is an enabled guardian of. Both refusals are sent as Ended with reason 4, and
        // no call is stored or logged.
        if (mCalls.contains(in.callId) || !isGuardianOf(user, in.user)) {
            QZ_ImSignal ended = signalOf(Type::Ended, in.callId);
            ended.reason = 4;
            send(socket, ended);
            break;
        }
        auto placed = std::make_shared<Call>();
        placed->id = in.callId;
        placed->phoneUser = user;
        placed->device = in.user;
        placed->video = in.video;
        mCalls.insert(in.callId, placed);
        mLog << QStringLiteral("%1 -> %2 ringing").arg(user, in.user);
        send(socket, signalOf(Type::Ringing, in.callId));
        // Read when the call is placed, so a later setAnswer() affects the next call and not this
        // one. Devices without a script accept.
        const Answer answer = mAnswers.value(in.user, Answer::Accept);
        if (answer == Answer::Silent)
            break;
        const QString id = in.callId;
        // The timer keeps the id rather than the call, since the phone may hang up while it rings.
        // With the default delay the lookup happens 4000 ms later and finds null if the call has
        // ended.
        QTimer::singleShot(mAnswerMsecs, this, [this, id, answer] {
            const auto ringing = mCalls.value(id);
            if (!ringing || ringing->accepted)
                return;
            if (answer == Answer::Accept)
                accept(*ringing);
            else
                endCall(id, answer == Answer::Busy ? 3 : 2, true);
        });
        break;
    }
    case Type::Accept:
        // A phone can accept only a call the device placed to it; calls it placed itself are
        // accepted by the timer above.
        if (call && call->deviceIsCaller && call->phoneUser == user)
            accept(*call);
        break;
    case Type::End:
        // The phone ended the call itself, so it is not sent an Ended in return.
        if (call && call->phoneUser == user)
            endCall(in.callId, in.reason, false);
        break;
    case Type::Offer:
    case Type::Answer:
    case Type::Ice:
        // There is no media before the call is accepted, when media is switched off or when the
        // library did not load; these signals are then dropped.
        if (call && call->media)
            call->media->signalReceived(in);
        break;
    default:
        break;
    }
}

// Shared by both directions: the timer in received() accepts for the device, and the phone's
// Accept signal leads here when the device is the caller. The log names the caller first in either
// case.
void DevServerImCloud::accept(Call &call)
{
    call.accepted = true;
    mLog << QStringLiteral("%1 -> %2 accepted").arg(call.deviceIsCaller ? call.device : call.phoneUser,
                                                    call.deviceIsCaller ? call.phoneUser : call.device);
    const QString user = call.phoneUser;
    if (mMediaOn) {
        QZ_ImMediaCall::Options options;
        // The side that placed the call makes the media offer, so the device offers only when it
        // is the caller.
        options.offerer = call.deviceIsCaller;
        options.video = call.video ? QZ_ImMediaCall::VideoSource::Frames : QZ_ImMediaCall::VideoSource::None;
        options.audio = mSounding ? QZ_ImMediaCall::AudioSource::Tone : QZ_ImMediaCall::AudioSource::Silence;
        // A watch's camera gives a portrait picture.
        options.width = 288;
        options.height = 352;
        options.loopbackOnly = true;
        QZ_ImMediaCall::Hooks hooks;
        // The user is copied into the hook, so that it does not depend on the Call reference. A
        // signal sent after the user's session is gone is dropped in sendTo().
        hooks.sendSignal = [this, user](const QZ_ImSignal &signal) { sendTo(user, signal); };
        hooks.remoteFrame = [this](const QImage &) { ++mFramesFromPhones; };
        call.media = createMedia(call.id, options, std::move(hooks));
        if (call.media && call.video)
            startCamera(call, QSize(options.width, options.height));
    }
    sendTo(user, signalOf(Type::Accepted, call.id));
}

void DevServerImCloud::startCamera(Call &call, const QSize &size)
{
    call.camera = std::make_unique<DevServerWatchCamera>(size);
    call.frames = std::make_unique<QTimer>();
    // Pictures are chosen by elapsed time and not by counting ticks, so a late tick skips ahead
    // instead of slowing the motion. The lambda's copy of the timer keeps the same starting point.
    QElapsedTimer sinceAnswered;
    sinceAnswered.start();
    // The raw pointers hold because Call declares frames after media and camera: members are
    // destroyed in reverse order, so the timer stops before what it uses is gone.
    QObject::connect(call.frames.get(), &QTimer::timeout, this, [media = call.media.get(), camera = call.camera.get(), sinceAnswered] {
        media->pushFrame(camera->frameAt(sinceAnswered.elapsed()));
    });
    // 66 ms gives 1000 / 66, about 15 pictures a second.
    call.frames->start(kCameraFrameMsecs);
}

void DevServerImCloud::endCall(const QString &callId, int reason, bool tellPhone)
{
    // Taking the call out first makes a second end for the same id do nothing. The local pointer
    // keeps the call alive to the end of the function, which matters because callId may refer to
    // the call's own id.
    const auto call = mCalls.take(callId);
    if (!call)
        return;
    mLog << QStringLiteral("%1 -> %2 ended %3")
                .arg(call->deviceIsCaller ? call->device : call->phoneUser, call->deviceIsCaller ? call->phoneUser : call->device)
                .arg(reason);
    if (tellPhone) {
        QZ_ImSignal ended = signalOf(Type::Ended, callId);
        ended.reason = reason;
        sendTo(call->phoneUser, ended);
    }
}

// Each logged-in guardian gets a separate call with its own id, so two guardians give dev-1 and
// dev-2 on a new service. No timer is set: such a call rings until the phone accepts or ends it or
// its link closes.
int DevServerImCloud::ring(const QString &chatId, bool video)
{
    int rang = 0;
    for (auto it = mSessions.begin(); it != mSessions.end(); ++it) {
        if (!isGuardianOf(it.key(), chatId))
            continue;
        auto call = std::make_shared<Call>();
        call->id = QStringLiteral("dev-%1").arg(mNextCall++);
        call->phoneUser = it.key();
        call->device = chatId;
        call->deviceIsCaller = true;
        call->video = video;
        mCalls.insert(call->id, call);
        mLog << QStringLiteral("%1 -> %2 ringing").arg(chatId, it.key());
        QZ_ImSignal incoming = signalOf(Type::Incoming, call->id);
        incoming.user = chatId;
        incoming.video = video;
        send(it.value(), incoming);
        ++rang;
    }
    return rang;
}

bool DevServerImCloud::loggedInElsewhere(const QString &uid)
{
    // Removing the session also stops the link from acting on calls; until a new login it gets
    // answers only to pings and login attempts.
    QWebSocket *socket = mSessions.take(uid);
    if (!socket)
        return false;
    send(socket, signalOf(Type::Kicked));
    return true;
}

int DevServerImCloud::setNetwork(int state)
{
    int told = 0;
    for (const auto &call : std::as_const(mCalls)) {
        QZ_ImSignal network = signalOf(Type::Network, call->id);
        network.state = state;
        sendTo(call->phoneUser, network);
        // Counts calls, including one whose phone has no session and so receives nothing.
        ++told;
    }
    return told;
}

int DevServerImCloud::dropLinks()
{
    // The list is taken before any link is aborted, and the disconnected handler deletes sockets
    // only later, so the pointers stay valid through the loop.
    const QList<QWebSocket *> links = findChildren<QWebSocket *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWebSocket *link : links)
        link->abort();
    return int(links.size());
}

QString DevServerImCloud::help()
{
    return QStringLiteral(
        "  im ring <chatId>                the second-family device calls its logged-in guardians\n"
        "  im elsewhere <uid>              the guardian's IM session is taken over by another phone\n"
        "  im net <0|1|2>                  every call hears the network state (normal, unstable, no data)\n"
        "  im answer <chatId> accept|decline|busy|silent\n"
        "                                  how the device answers the calls placed to it\n"
        "  im drop                         every phone's IM link is closed at once\n"
        "  im stall on|off                 the IM service keeps its links open and answers nothing\n");
}

// Expects the words after "im", with the verb first. A known verb with the wrong number of words
// falls through to the unknown command error, as does an empty list.
QStringList DevServerImCloud::execute(const QStringList &words)
{
    const QString verb = words.value(0);
    const auto failed = [](const QString &why) { return QStringList{QStringLiteral("error: ") + why}; };
    if (verb == QLatin1String("ring") && words.size() == 2) {
        const int rang = ring(words.at(1));
        return rang > 0 ? QStringList{QStringLiteral("ok")} : failed(QStringLiteral("no guardian of %1 is logged in").arg(words.at(1)));
    }
    if (verb == QLatin1String("elsewhere") && words.size() == 2)
        return loggedInElsewhere(words.at(1)) ? QStringList{QStringLiteral("ok")}
                                              : failed(QStringLiteral("%1 is not logged in").arg(words.at(1)));
    if (verb == QLatin1String("net") && words.size() == 2) {
        bool numeric = false;
        const int state = words.at(1).toInt(&numeric);
        // The numeric flag is needed because toInt() gives 0 for text, which would pass as the
        // normal state.
        if (!numeric || state < 0 || state > 2)
            return failed(QStringLiteral("net takes 0, 1 or 2"));
        setNetwork(state);
        return {QStringLiteral("ok")};
    }
    if (verb == QLatin1String("answer") && words.size() == 3) {
        static const QHash<QString, Answer> answers{{"accept", Answer::Accept},
                                                    {"decline", Answer::Decline},
                                                    {"busy", Answer::Busy},
                                                    {"silent", Answer::Silent}};
        if (!answers.contains(words.at(2)))
            return failed(QStringLiteral("answer is accept, decline, busy or silent"));
        setAnswer(words.at(1), answers.value(words.at(2)));
        return {QStringLiteral("ok")};
    }
    if (verb == QLatin1String("drop") && words.size() == 1)
        return {QStringLiteral("ok %1").arg(dropLinks())};
    if (verb == QLatin1String("stall") && words.size() == 2
        && (words.at(1) == QLatin1String("on") || words.at(1) == QLatin1String("off"))) {
        setStalled(words.at(1) == QLatin1String("on"));
        return {QStringLiteral("ok")};
    }
    return failed(QStringLiteral("unknown im command"));
}
