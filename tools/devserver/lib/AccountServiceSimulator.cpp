/*
 * Answers the posts of an account client over HTTPS, with every request passing through
 * handleRequest(). That method parses the form, records the post, checks its MD5 value and settles
 * the session cookie. The answer then comes from a scripted queue, from the attached world or from
 * a default success reply. The script methods fill the queues that scriptFor() picks from, so they
 * must run before the post they are meant for.
 */
#include "AccountServiceSimulator.h"

#include "DevServerCertificates.h"

#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QUrl>

namespace {
QByteArray accountJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Plus signs become spaces before percent decoding, so an escaped plus survives: "a+b%2Bc" gives
// "a b+c".
QString formDecode(QByteArray part)
{
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}
} // namespace

QString AccountServiceSimulator::Received::field(const QString &name) const
{
    for (const auto &[key, value] : fields) {
        if (key == name)
            return value;
    }
    return QString();
}

// Text that is not an integer gives -1 as well, so "opt=abc" is handled as a plain post.
int AccountServiceSimulator::Received::opt() const
{
    bool ok = false;
    const int v = field(QStringLiteral("opt")).toInt(&ok);
    return ok ? v : -1;
}

AccountServiceSimulator::AccountServiceSimulator(QObject *parent) : QAbstractHttpServer(parent) {}

AccountServiceSimulator::~AccountServiceSimulator()
{
    for (const QPointer<QTcpSocket> &socket : std::as_const(mStalled)) {
        if (socket)
            socket->abort();
    }
}

// sslSetup() must come first for listen() to open a TLS server. Port 0 lets the system choose a
// free port; listen() returns the port in use, or 0 on failure.
bool AccountServiceSimulator::start(const QHostAddress &address, quint16 port)
{
    const DevServerCertificates &certificates = DevServerCertificates::shared();
    sslSetup(certificates.serverCertificate(), certificates.serverKey(), QSsl::TlsV1_2OrLater);
    mPort = listen(address, port);
    return mPort != 0;
}

QString AccountServiceSimulator::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(mPort);
}

void AccountServiceSimulator::scriptReply(int opt, const QJsonObject &reply)
{
    mScripts[opt].enqueue({Action::Reply, accountJson(reply)});
}

void AccountServiceSimulator::scriptRawReply(int opt, const QByteArray &body)
{
    mScripts[opt].enqueue({Action::Reply, body});
}

void AccountServiceSimulator::scriptReply(const QString &path, const QJsonObject &reply)
{
    mPathScripts[path].enqueue({Action::Reply, accountJson(reply)});
}

void AccountServiceSimulator::scriptRawReply(const QString &path, const QByteArray &body, const QByteArray &contentType)
{
    mPathScripts[path].enqueue({Action::Reply, body, contentType});
}

void AccountServiceSimulator::serveWorld(DevServerWorld &world)
{
    mFlows = std::make_unique<DevServerAccountFlows>(world);
    mProfiles = std::make_unique<DevServerMemberProfiles>(world);
}

// Returns a queue with at least one entry, or null when nothing is scripted for the post.
QQueue<AccountServiceSimulator::Scripted> *AccountServiceSimulator::scriptFor(const Received &in)
{
    if (in.opt() == -1) {
        for (auto it = mPathScripts.begin(); it != mPathScripts.end(); ++it) {
            // The key needs to match only the end of the path, so "/img_code" also covers
            // "/api/img_code". A used-up queue is skipped, which lets the entries under opt -1
            // take over.
            if (!it->isEmpty() && in.path.endsWith(it.key()))
                return &*it;
        }
    }
    QQueue<Scripted> &queue = mScripts[in.opt()];
    return queue.isEmpty() ? nullptr : &queue;
}

// The entry goes behind replies already queued, which are still served first. Once at the head it
// stays there, so anything queued after it is not reached.
void AccountServiceSimulator::dropConnections(int opt)
{
    mScripts[opt].enqueue({Action::Drop, {}});
}

void AccountServiceSimulator::scriptStall(int opt)
{
    mScripts[opt].enqueue({Action::Stall, {}});
}

QString AccountServiceSimulator::expectedCrc(const QJsonObject &auth, const QByteArray &infoText,
                                             const QString &verifyKey)
{
    // The family block carries no device id or uid; those posts are not checked here.
    return signedCrc(auth.value(QStringLiteral("time_stamp")).toString(), auth.value(QStringLiteral("imei")).toString(),
                     auth.value(QStringLiteral("uid")).toString(), verifyKey, infoText);
}

QString AccountServiceSimulator::signedCrc(const QString &stamp, const QString &deviceId, const QString &uid,
                                           const QString &verifyKey, const QByteArray &infoText)
{
    const auto md5Hex = [](const QByteArray &bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    };
    return QString::fromLatin1(
        md5Hex(stamp.toUtf8() + deviceId.toUtf8() + uid.toUtf8() + md5Hex(verifyKey.toUtf8()) + infoText));
}

// Splits before decoding, so an escaped "&" or "=" stays inside its value. "a=1&&b&c=x=y" gives a
// with "1", b with an empty value and c with "x=y".
QList<QPair<QString, QString>> AccountServiceSimulator::parseForm(const QByteArray &body)
{
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            fields.append({formDecode(pair), QString()});
        else
            fields.append({formDecode(pair.left(eq)), formDecode(pair.mid(eq + 1))});
    }
    return fields;
}

QByteArray AccountServiceSimulator::sessionOf(const QHttpServerRequest &request)
{
    for (const auto &[name, value] : request.headers()) {
        if (name.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &cookie : value.split(';')) {
            const QByteArray pair = cookie.trimmed();
            if (pair.startsWith(kSessionCookie + '='))
                return pair.mid(kSessionCookie.size() + 1);
        }
    }
    return {};
}

bool AccountServiceSimulator::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Received in;
    in.path = request.url().path();
    in.fields = parseForm(request.body());
    in.auth = QJsonDocument::fromJson(in.field(QStringLiteral("auth")).toUtf8()).object();
    // Kept as the posted text, because the check value covers these exact bytes and writing the
    // JSON anew could change them.
    in.infoText = in.field(QStringLiteral("info")).toUtf8();
    const QString crc = in.auth.value(QStringLiteral("crc")).toString();
    in.crcValid = !crc.isEmpty() && crc == expectedCrc(in.auth, in.infoText, mVerifyKey);
    // Recorded before the check, so rejected posts show up in received() too.
    mReceived.append(in);

    // Plain forms (registration, the image code) carry no auth block to check.
    if (!in.crcValid && in.opt() != -1) {
        // Answered before any queue is touched, so a scripted reply is still waiting when the
        // client posts again with the new key.
        const QJsonObject stale{{"ret", -107}, {"msg", "crc error"}, {"key", mVerifyKey}};
        makeResponder(request, socket).write(accountJson(stale), "application/json");
        return true;
    }
    // A client without a session gets one with this answer, as its cookie.
    QByteArray session = sessionOf(request);
    // Noted now because session is filled in next; the flows then see the same id that the cookie
    // carries.
    const bool newSession = session.isEmpty();
    if (newSession)
        session = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    Scripted next{Action::Reply, accountJson(QJsonObject{{"ret", 0}, {"msg", ""}})};
    if (QQueue<Scripted> *queue = scriptFor(in)) {
        // A drop is only copied from the head, so it applies again to the next post; other entries
        // are used up.
        next = queue->head().action == Action::Drop ? queue->head() : queue->dequeue();
    } else if (mFlows) {
        auto answer = mFlows->answer(in.path, in.fields, QString::fromLatin1(session));
        if (!answer)
            answer = mProfiles->answer(in.path, in.fields);
        if (answer)
            next = {Action::Reply, answer->body, answer->contentType};
    }
    switch (next.action) {
    case Action::Reply:
        if (newSession) {
            const QByteArray cookie = kSessionCookie + '=' + session + "; Path=/; HttpOnly";
            makeResponder(request, socket).write(next.body, {{"Content-Type", next.contentType}, {"Set-Cookie", cookie}});
        } else {
            makeResponder(request, socket).write(next.body, next.contentType);
        }
        break;
    case Action::Drop:
        socket->abort();
        break;
    case Action::Stall:
        // Nothing is written; the socket is remembered so that the destructor can abort it.
        mStalled.append(socket);
        break;
    }
    // True even for a drop or a stall: false would make Qt call missingHandler(), which writes a
    // 404.
    return true;
}

void AccountServiceSimulator::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
