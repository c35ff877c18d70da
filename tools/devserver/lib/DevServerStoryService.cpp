/*
 * Plays the story server over TLS. A POST to "/" is decrypted, inflated and read as a UniPacket;
 * the reply is built as a packet, compressed and encrypted in turn. handleRequest() records the
 * call and lets the current fault decide how it ends, while answer() builds the reply from the
 * guides and the return code. Held calls keep their responder until release() answers them through
 * the same answer(), and stalled ones keep only their socket.
 */
#include "DevServerStoryService.h"

#include "DevServerCertificates.h"
#include "KPCrypt.h"
#include "KPGzip.h"
#include "StoryRecords.h"
#include "UniPacket.h"

#include <QDebug>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

namespace {
QByteArray keyBytes(const std::array<quint32, 4> &words)
{
    // The highest byte of each word goes first, so 0x01020304 becomes 01 02 03 04 and four words
    // make 16 bytes.
    QByteArray key;
    for (const quint32 word : words)
        for (int shift = 24; shift >= 0; shift -= 8)
            key.append(char(quint8(word >> shift)));
    return key;
}

// A reply packet carrying the code and, on success, the value under its name.
QByteArray replyPacket(const QString &function, int code, const std::function<void(UniPacket &)> &fill)
{
    UniPacket packet = UniPacket::packet();
    packet.setSFuncName(function);
    packet.mutableAttributes().setIntInAttributesWithName(code, QString());
    // Running fill only for code 0 is a promise to the callers: the single story reply
    // dereferences its optional inside it.
    if (code == 0 && fill)
        fill(packet);
    // A packet that cannot be encoded becomes empty bytes, which the callers still compress and
    // send.
    const JceResult<QByteArray> bytes = packet.toData();
    return bytes.ok() ? *bytes : QByteArray();
}
} // namespace

DevServerStoryService::DevServerStoryService(QObject *parent) : QAbstractHttpServer(parent) {}

DevServerStoryService::~DevServerStoryService()
{
    // Calls still waiting are cut off, so their clients see the connection drop instead of waiting
    // on. Sockets that are already gone have left a null pointer.
    for (const QPointer<QTcpSocket> &socket : std::as_const(mStalled))
        if (socket)
            socket->abort();
    for (const Held &call : mHeld)
        if (call.socket)
            call.socket->abort();
}

QByteArray DevServerStoryService::statKey()
{
    return keyBytes(kStatKey);
}

bool DevServerStoryService::start(const QHostAddress &address)
{
    // Kept for setFault(), which listens on it again after Refuse.
    mAddress = address;
    const DevServerCertificates &certificates = DevServerCertificates::shared();
    // Has to come before listen(), since the certificate and key apply to the next listen() call.
    sslSetup(certificates.serverCertificate(), certificates.serverKey(), QSsl::TlsV1_2OrLater);
    // A port from an earlier start is asked for again, and 0 lets the system choose. listen()
    // returns 0 on failure, which makes start() return false.
    mPort = listen(address, mPort);
    return mPort != 0;
}

void DevServerStoryService::setFault(Fault fault)
{
    // Only entering or leaving Refuse touches the port, so setting it twice does nothing more. A
    // change of fault does not itself answer stalled or held calls.
    const Fault before = mFault;
    mFault = fault;
    // Refusing closes the port (connections are refused) and drops the open ones, as a server that
    // went down would; leaving it opens it again, same number.
    if (fault == Fault::Refuse && before != Fault::Refuse) {
        // close() only stops the listening. The accepted sockets are children of the server and
        // have to be aborted one by one.
        for (QTcpServer *server : servers()) {
            server->close();
            for (QTcpSocket *open : server->findChildren<QTcpSocket *>())
                open->abort();
        }
    } else if (fault != Fault::Refuse && before == Fault::Refuse) {
        for (QTcpServer *server : servers())
            server->listen(mAddress, mPort);
    }
}

QString DevServerStoryService::help()
{
    return QStringLiteral(
        "  story code <n>                  the story server answers code n (0 success; 3, 6, 13, 19, 20, 7 ...)\n"
        "  story garbage|badlength|wrongattr|http500|stall|refuse|normal\n"
        "                                  its replies: not a packet, a cipher text of a bad length, the reply\n"
        "                                  under a wrong name, HTTP 500, no answer, the port closed; normal again\n"
        "  story hold|release              hold the replies until released, then answer them normally");
}

QStringList DevServerStoryService::execute(const QStringList &words)
{
    if (words.size() == 2 && words.at(0) == QLatin1String("code")) {
        bool ok = false;
        const int code = words.at(1).toInt(&ok);
        if (!ok)
            return {QStringLiteral("error: story code takes a number")};
        setReturnCode(code);
        return {QStringLiteral("ok")};
    }
    static const QHash<QString, Fault> faults{{"garbage", Fault::Garbage}, {"badlength", Fault::BadLength},
                                              {"wrongattr", Fault::WrongAttribute}, {"http500", Fault::Http500},
                                              {"stall", Fault::Stall}, {"refuse", Fault::Refuse},
                                              {"hold", Fault::Hold}, {"normal", Fault::Normal}};
    // Release is an action, not a fault, so it stays out of the table and reports how many calls
    // it answered.
    if (words.size() == 1 && words.at(0) == QLatin1String("release")) {
        const int answered = release();
        return {QStringLiteral("released %1").arg(answered), QStringLiteral("ok")};
    }
    if (words.size() == 1 && faults.contains(words.at(0))) {
        setFault(faults.value(words.at(0)));
        // One "normal" undoes an earlier "code" as well. The other faults leave the code alone, so
        // "code 3", "hold" and "release" answer the held calls with 3.
        if (mFault == Fault::Normal)
            mReturnCode = 0;
        return {QStringLiteral("ok")};
    }
    return {QStringLiteral("error: story takes code <n>, garbage, badlength, wrongattr, http500, stall, refuse, hold, release or normal")};
}

bool DevServerStoryService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Returning false passes the request to missingHandler(), which answers 404. Such requests are
    // not recorded.
    if (request.url().path() != QLatin1String("/") || request.method() != QHttpServerRequest::Method::Post)
        return false;
    Received in;
    for (const auto &[name, value] : request.headers())
        in.headers.append({name, value});
    // Each step runs only if the one before gave a result, so a body that fails to decrypt or
    // inflate ends as a failed packet.
    const std::optional<QByteArray> plain = KPCrypt::decrypt(request.body(), statKey());
    const std::optional<QByteArray> packetBytes = plain ? KPGzip::inflate(*plain) : std::nullopt;
    const JceResult<UniPacket> packet =
        packetBytes ? JceObject::fromData<UniPacket>(*packetBytes) : JceResult<UniPacket>::failure(QStringLiteral("no body"));
    if (packet.ok()) {
        in.servant = packet->sServantName();
        in.function = packet->sFuncName();
        // Kept as undecoded bytes, because the type depends on the function; answer() decodes
        // them, for a held call not before its release.
        in.request = packet->attributes().attrValueWithNameAndType(QStringLiteral("req"), {}).value_or(QByteArray());
        if (in.servant == QLatin1String("stat")) {
            const std::optional<SOS> report = packet->getObjectAttrForClass<SOS>(QStringLiteral("req"));
            if (report && report->vData && !report->vData->isEmpty()) {
                const QJsonObject value = QJsonDocument::fromJson(report->vData->constFirst().sValue.toUtf8()).object();
                // A report counts only when it is answered with success; under a fault or another
                // code it is in mReceived alone.
                if (mFault == Fault::Normal && mReturnCode == 0) {
                    mMacReports.append(value.value(QStringLiteral("mac")).toString());
                    qInfo().noquote() << "story: MAC report" << mMacReports.constLast();
                }
            }
        }
    }
    // Recorded before the faults are looked at, so stalled, refused and unreadable calls are
    // listed too.
    mReceived.append(in);

    if (mFault == Fault::Stall) {
        // Without a response the connection stays open until the client leaves, Refuse drops it or
        // the destructor aborts it.
        mStalled.append(socket);
        return true;
    }
    auto responder = makeResponder(request, socket);
    if (mFault == Fault::Http500) {
        responder.write(QByteArrayLiteral("server error"), "text/plain", QHttpServerResponder::StatusCode::InternalServerError);
        return true;
    }
    QByteArray body;
    // Checked before the faults below, so they only meet readable packets; Stall and HTTP 500
    // above apply to unreadable bodies too.
    if (!packet.ok()) {
        responder.write(QByteArrayLiteral("not a story packet"), "text/plain", QHttpServerResponder::StatusCode::BadRequest);
        return true;
    }
    if (mFault == Fault::Hold) {
        // The responder moves to the heap because it has to outlive this call.
        mHeld.push_back({in, socket, std::make_unique<QHttpServerResponder>(std::move(responder))});
        return true;
    }
    if (mFault == Fault::Garbage) {
        // Encrypted with the right key, so the client gets through decryption and fails at the
        // inflate step.
        body = KPCrypt::encrypt(QByteArrayLiteral("this is not a gzip stream"), statKey());
    } else {
        const QByteArray reply = KPGzip::compress(answer(in)).value_or(QByteArray());
        body = KPCrypt::encrypt(reply, statKey());
        // Cut after encryption, so it is the cipher text that has the wrong length, not the gzip
        // stream inside.
        if (mFault == Fault::BadLength)
            body.chop(3);
    }
    responder.write(body, {{"Content-Type", "application/octet-stream"}, {"QQ-S-Encrypt", "zzpfat0"}, {"QQ-S-ZIP", "gzip"}},
                    QHttpServerResponder::StatusCode::Ok);
    return true;
}

int DevServerStoryService::release()
{
    // Reset before the replies are built, so that later calls are answered at once. Any other
    // fault stays, so held calls released under WrongAttribute get the wrong name.
    if (mFault == Fault::Hold)
        mFault = Fault::Normal;
    // Taking the list out first leaves mHeld empty for whatever is held next.
    std::vector<Held> held = std::exchange(mHeld, {});
    int answered = 0;
    for (Held &call : held) {
        // A caller that went hears nothing.
        if (!call.socket || call.socket->state() != QAbstractSocket::ConnectedState)
            continue;
        // Built now, so it carries the return code and hosts of the moment of release, not those
        // of arrival.
        const QByteArray reply = KPGzip::compress(answer(call.in)).value_or(QByteArray());
        call.responder->write(KPCrypt::encrypt(reply, statKey()),
                              {{"Content-Type", "application/octet-stream"}, {"QQ-S-Encrypt", "zzpfat0"}, {"QQ-S-ZIP", "gzip"}},
                              QHttpServerResponder::StatusCode::Ok);
        ++answered;
    }
    return answered;
}

void DevServerStoryService::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

QByteArray DevServerStoryService::answer(const Received &in) const
{
    const QString name = mFault == Fault::WrongAttribute ? QStringLiteral("other") : QStringLiteral("resp");
    if (in.function == QLatin1String("getCustomGuideList")) {
        const std::optional<SGetCustomGuideInfoReq> request =
            UniAttribute::objectWithAttributeData<SGetCustomGuideInfoReq>(in.request);
        // replyPacket() calls the lambda before it returns, so capturing locals by reference
        // holds. An unreadable request is served as the first page, and a missing or zero count
        // becomes 100.
        return replyPacket(in.function, mReturnCode, [&](UniPacket &packet) {
            const quint32 last = request ? request->sComm.uLastID : 0;
            const quint32 count = request && request->sComm.uCount ? request->sComm.uCount : 100;
            packet.putObjectAttrValue(name, mGuides.guidePage(last, count));
        });
    }
    if (in.function == QLatin1String("getCGStoryList")) {
        const std::optional<SGetCGStorysReq> request = UniAttribute::objectWithAttributeData<SGetCGStorysReq>(in.request);
        return replyPacket(in.function, mReturnCode, [&](UniPacket &packet) {
            const quint32 guide = request ? request->uGuideID : 0;
            const quint32 last = request ? request->sComm.uLastID : 0;
            const quint32 count = request && request->sComm.uCount ? request->sComm.uCount : 100;
            packet.putObjectAttrValue(name, mGuides.storyPage(guide, last, count));
        });
    }
    if (in.function == QLatin1String("getSingleMachineStory")) {
        const std::optional<SSingleMachineStoryRequest> request =
            UniAttribute::objectWithAttributeData<SSingleMachineStoryRequest>(in.request);
        const std::optional<MaSStory> story = mGuides.story(request ? request->uStoryID : 0);
        // A set code goes out as it is. With code 0, a story that was found gives 0 and an unknown
        // id gives -1, so the lambda runs only when there is a story.
        return replyPacket(in.function, mReturnCode != 0 || story ? mReturnCode : -1, [&](UniPacket &packet) {
            SSingleMachineStoryResponse reply;
            reply.stStory = *story;
            // This function's reply goes under "rsp", where the two lists use "resp".
            packet.putObjectAttrValue(mFault == Fault::WrongAttribute ? name : QStringLiteral("rsp"), reply);
        });
    }
    // The statistics servant and any other function: the code alone.
    return replyPacket(in.function, mReturnCode, nullptr);
}
