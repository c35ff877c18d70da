/*
 * Plays the far end of chat transfers in both directions over the device server's connections. The
 * phone announces a message (RAU), sends its segments (SAU) and ends it (SAE), and is then told
 * which segments are missing or that the message is complete. A watch's message takes the same
 * steps with the roles swapped: the phone's ARA starts the segments, its ASA closes the transfer
 * or asks for more. Open transfers are keyed by connection and message id, so one id can run on
 * several connections. watchFrame() starts snapshots and greetings from the frames it sees pass.
 */
#include "DevServerChat.h"

#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "DevServerFrame.h"
#include "DevServerReport.h"
#include "QZ_Clock.h"
#include "QZ_Timing.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QtMath>

#include <opencore-amrnb/interf_enc.h>

#include <cmath>

namespace {
constexpr qint64 kSegmentSize = 10240;
constexpr qint64 kMaxSize = 2 * 1024 * 1024;
constexpr char kUnknownImei[] = "869999999999999";

// Rounds up: 10240 bytes make 1 segment, 10241 make 2, and none make 0. The limit of 2 MiB comes
// to 205 segments.
qint64 segmentsFor(qint64 size)
{
    return (size + kSegmentSize - 1) / kSegmentSize;
}

QByteArray chatUtf8(const QString &text)
{
    return text.toUtf8();
}

QByteArray chatJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// "SAU&<id>&<index>&" and the bytes, as both sides cut it: the fields end at the third "&".
struct Segment {
    QString voiceId;
    qint64 index = -1;
    QByteArray bytes;
};

// The bytes may contain "&" themselves, so the payload is not simply split: "SAU&v1&2&a&b" gives
// the id "v1", index 2 and the bytes "a&b". A frame with too few fields or an unreadable index
// yields index -1, which phoneSegment() drops.
Segment parseSegment(const QByteArray &payload)
{
    const qsizetype first = payload.indexOf('&');
    const qsizetype second = first < 0 ? -1 : payload.indexOf('&', first + 1);
    const qsizetype third = second < 0 ? -1 : payload.indexOf('&', second + 1);
    if (third < 0)
        return {};
    bool ok = false;
    const qint64 index = payload.mid(second + 1, third - second - 1).toLongLong(&ok);
    return {QString::fromUtf8(payload.mid(first + 1, second - first - 1)), ok ? index : -1, payload.mid(third + 1)};
}

// Positions and texts share "PO"; the "txtType" in their payload tells them apart.
QByteArray wireType(DevServerChat::Kind kind)
{
    switch (kind) {
    case DevServerChat::Kind::Voice:
        return "DF";
    case DevServerChat::Kind::Photo:
        return "DI";
    case DevServerChat::Kind::Emoticon:
        return "EI";
    case DevServerChat::Kind::Position:
    case DevServerChat::Kind::Text:
        break;
    }
    return "PO";
}

QByteArray segmentFrame(const QString &voiceId, qint64 index, const QByteArray &bytes)
{
    return "SAU&" + chatUtf8(voiceId) + '&' + QByteArray::number(index) + '&' + bytes;
}
} // namespace

DevServerChat::DevServerChat(DevServer &server, DevServerAccountWords &accounts)
    : mServer(server)
    , mAccounts(accounts)
{
    mServer.on(QStringLiteral("RAU"), [this](const DevServerFrame &f) { return phoneAnnounces(f); });
    mServer.on(QStringLiteral("SAU"), [this](const DevServerFrame &f) { return phoneSegment(f); });
    mServer.on(QStringLiteral("SAE"), [this](const DevServerFrame &f) { return phoneEnds(f); });
    mServer.on(QStringLiteral("ARA"), [this](const DevServerFrame &f) { return phoneAccepts(f); });
    mServer.on(QStringLiteral("ASA"), [this](const DevServerFrame &f) { return phoneReceipt(f); });
    connect(&mServer, &DevServer::frameLogged, this, &DevServerChat::watchFrame);
    connect(&mServer, &DevServer::connectionClosed, this, &DevServerChat::forgetConnection);
}

// A transfer lives on its connection: once that is gone no frame of it can come or go.
void DevServerChat::forgetConnection(int connectionId)
{
    // Only open transfers go; the lists of kept, delivered and refused messages outlive the
    // connection.
    const auto ofConnection = [connectionId](const auto &entry) { return entry.key().first == connectionId; };
    mFromPhone.removeIf(ofConnection);
    mFromWatch.removeIf(ofConnection);
}

// ---- the phone's messages ----------------------------------------------------------------------

QByteArrayList DevServerChat::phoneAnnounces(const DevServerFrame &frame)
{
    // The fields are the address ("T" and the IMEI), id, size, segment count, seconds and type, as
    // in "RAU&T(imei)&v1&20000&2&5&DF", where 20000 bytes need 2 segments.
    const QStringList fields = frame.text().split(QLatin1Char('&'));
    if (fields.size() < 7 || mAnswer.mode == Answer::Silent)
        return {};
    const QByteArray id = chatUtf8(fields.at(2));
    // Comes before the checks, so this mode refuses any announcement long enough to have an id,
    // with the text set for it.
    if (mAnswer.mode == Answer::Refuse)
        return {"ARA&1&" + id + '&' + chatUtf8(mAnswer.text)};
    const QString imei = fields.at(1).mid(1);
    // The watch must belong to the account this connection is logged in as; a watch of another
    // account is refused like one that does not exist.
    const auto account = mServer.world().account(loginOf(frame.connectionId));
    bool sizeOk = false;
    const qint64 size = fields.at(3).toLongLong(&sizeOk);
    if (!fields.at(1).startsWith(QLatin1Char('T')) || !account || !account->imeis.contains(imei))
        return {"ARA&1&" + id + '&' + chatUtf8(QStringLiteral("设备不存在"))};
    // The announced count must equal the one computed here, because phoneSegment() and phoneEnds()
    // rely on it. An unreadable size, one above the limit and a wrong count get the same reply.
    if (!sizeOk || size < 0 || size > kMaxSize || fields.at(4).toLongLong() != segmentsFor(size))
        return {"ARA&1&" + id + '&' + chatUtf8(QStringLiteral("消息太大"))};
    Transfer transfer;
    transfer.message = {frame.connectionId, imei, fields.at(2), fields.at(6), fields.at(5).toLongLong(), {}};
    transfer.segments = segmentsFor(size);
    mFromPhone.insert({frame.connectionId, fields.at(2)}, transfer);
    return {"ARA&0&" + id};
}

QByteArrayList DevServerChat::phoneSegment(const DevServerFrame &frame)
{
    // No segment is answered. One that is unannounced, out of range or longer than 10240 bytes is
    // dropped, and the phone learns what is missing from the reply to its SAE.
    const Segment segment = parseSegment(frame.payload);
    const auto found = mFromPhone.find({frame.connectionId, segment.voiceId});
    if (found == mFromPhone.end() || segment.index < 0 || segment.index >= found->segments
        || segment.bytes.size() > kSegmentSize || mAnswer.mode == Answer::Silent)
        return {};
    // Loses each listed segment once only: with 1 in the list, the first SAE is answered with "1"
    // as missing, and the repeated segment then gets through.
    if (mAnswer.mode == Answer::Lose && mAnswer.lose.contains(int(segment.index)) && !found->lostOnce.contains(segment.index)) {
        found->lostOnce.insert(segment.index);
        return {};
    }
    // Stored by index, so the segments may arrive in any order.
    found->received.insert(segment.index, segment.bytes);
    return {};
}

QByteArrayList DevServerChat::phoneEnds(const DevServerFrame &frame)
{
    const QString id = frame.field(1);
    const auto found = mFromPhone.find({frame.connectionId, id});
    if (found == mFromPhone.end() || mAnswer.mode == Answer::Silent)
        return {};
    QStringList missing;
    QByteArray payload;
    for (qint64 index = 0; index < found->segments; ++index) {
        if (!found->received.contains(index))
            missing << QString::number(index);
        else
            payload += found->received.value(index);
    }
    // The transfer stays open, so the phone can send the listed segments and end again. With 0 and
    // 2 missing the reply to "v1" is "ASA&1&v1&0-2".
    if (!missing.isEmpty())
        return {"ASA&1&" + chatUtf8(id) + '&' + chatUtf8(missing.join(QLatin1Char('-')))};
    // Copied out first, as erasing the entry makes found unusable.
    Message kept = found->message;
    kept.payload = payload;
    mKept.append(kept);
    mFromPhone.erase(found);
    return {"ASA&0&" + chatUtf8(id), "ARD&0&" + chatUtf8(id)};
}

// ---- the watch's messages ----------------------------------------------------------------------

QByteArray DevServerChat::amrTone(int seconds)
{
    // 160 samples at 8000 a second are 20 ms, the fixed length of an AMR frame, so each second
    // takes 50 frames.
    constexpr int kRate = 8000;
    constexpr int kFrameSamples = 160;
    QByteArray amr("#!AMR\n");
    // The 0 turns off discontinuous transmission, so the quiet moments are encoded as ordinary
    // frames too.
    void *encoder = Encoder_Interface_init(0);
    short pcm[kFrameSamples];
    unsigned char out[64];
    const int frames = seconds * kRate / kFrameSamples;
    for (int frame = 0; frame < frames; ++frame) {
        for (int i = 0; i < kFrameSamples; ++i) {
            // Time runs on across frames, so the wave has no jump where one frame meets the next.
            const double t = double(frame * kFrameSamples + i) / kRate;
            // A two-note chime that swells and fades every second.
            const double swell = qSin(M_PI * std::fmod(t, 1.0));
            // The note changes on the full second, just where the swell is zero, so the change
            // makes no click.
            const double pitch = std::fmod(t, 2.0) < 1.0 ? 523.25 : 659.25;
            pcm[i] = short(9000 * swell * qSin(2 * M_PI * pitch * t));
        }
        const int written = Encoder_Interface_Encode(encoder, MR122, pcm, out, 0);
        if (written > 0)
            amr.append(reinterpret_cast<const char *>(out), written);
    }
    Encoder_Interface_exit(encoder);
    return amr;
}

QByteArray DevServerChat::tinyFrames(qint64 size)
{
    // The file header takes 6 bytes, so the whole comes to size; a size below 6 still yields the
    // header.
    return "#!AMR\n" + QByteArray(qMax<qint64>(0, size - 6), '\x7c');
}

QByteArray DevServerChat::jpegSnapshot(const QString &seed)
{
    // A playground seen from the watch: sky, sun, grass, a swing; the seed moves the sun.
    QImage image(480, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor(0x6e, 0xb6, 0xff));
    sky.setColorAt(1, QColor(0xd8, 0xee, 0xff));
    painter.fillRect(0, 0, 480, 240, sky);
    painter.fillRect(0, 240, 480, 120, QColor(0x5c, 0xb8, 0x5c));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xd2, 0x3f));
    // The centre lies at x 60..419 and the radius is 36, so the sun is in full view for any seed.
    painter.drawEllipse(QPointF(60 + qHash(seed) % 360, 70), 36, 36);
    painter.setPen(QPen(QColor(0x8b, 0x5a, 0x2b), 8));
    painter.drawLine(150, 250, 210, 110);
    painter.drawLine(330, 250, 270, 110);
    painter.drawLine(200, 110, 280, 110);
    painter.setPen(QPen(Qt::darkGray, 3));
    painter.drawLine(225, 110, 225, 200);
    painter.drawLine(255, 110, 255, 200);
    painter.fillRect(215, 200, 50, 10, QColor(0xe2, 0x4a, 0x6a));
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return jpeg;
}

QByteArray DevServerChat::payloadOf(Kind kind, const QString &imei)
{
    switch (kind) {
    case Kind::Voice:
        return amrTone(kVoiceSeconds);
    case Kind::Photo:
        // The time is part of the seed, so snapshots taken in different seconds usually differ.
        return jpegSnapshot(imei + QZ_Clock::now().toString(QStringLiteral("HHmmss")));
    case Kind::Emoticon: {
        QImage face(64, 64, QImage::Format_RGB32);
        face.fill(Qt::white);
        QPainter painter(&face);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0xf5, 0xb0, 0x29));
        painter.drawEllipse(4, 4, 56, 56);
        painter.setBrush(Qt::black);
        painter.drawEllipse(20, 22, 7, 9);
        painter.drawEllipse(37, 22, 7, 9);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 3));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: from
        // 200 over 140 degrees is the lower curve, a smile.
        painter.drawArc(18, 24, 28, 24, 200 * 16, 140 * 16);
        painter.end();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        face.save(&buffer, "JPG", 90);
        return jpeg;
    }
    // These two get their payload in startTransfer(), which reads the world's latest report.
    case Kind::Position:
    case Kind::Text:
        break;
    }
    return {};
}

QString DevServerChat::sendFromWatch(const QString &imei, Kind kind, WatchFault fault)
{
    // With no guardian logged in nothing is sent, and the empty id tells the caller so.
    const QList<int> connections = guardianConnections(imei);
    if (connections.isEmpty())
        return {};
    // The counter keeps ids of the same second apart. The connections all get this one id, and
    // each runs its own transfer under it.
    const QString voiceId = QStringLiteral("w%1%2").arg(QZ_Clock::now().toString(QStringLiteral("HHmmss"))).arg(mNextId++);
    for (int connectionId : connections)
        startTransfer(connectionId, imei, kind, fault, voiceId);
    return voiceId;
}

void DevServerChat::startTransfer(int connectionId, const QString &imei, Kind kind, WatchFault fault, const QString &voiceId)
{
    // Ends a message that was never announced; no transfer is stored for it.
    if (fault == WatchFault::UnknownEnd) {
        mServer.pushTo(connectionId, "SAE&" + chatUtf8(voiceId));
        return;
    }
    QByteArray payload = fault == WatchFault::TinyFrames ? tinyFrames(kMaxSize) : payloadOf(kind, imei);
    // For these two kinds the payload is built here whatever was chosen above, so TinyFrames has
    // no effect on them.
    if (kind == Kind::Position || kind == Kind::Text) {
        const QVariantMap report = mServer.world().latestData(imei);
        const QVariantMap fix = report.value(QStringLiteral("lct")).toMap();
        payload = kind == Kind::Text
                      ? chatJson({{"txtType", 1}, {"content", QStringLiteral("我到学校了,放学来接我哦")}})
                      : chatJson({{"txtType", 0},
                              {"lat", DevServerReport::latitude(report)},
                              {"lon", DevServerReport::longitude(report)},
                              {"address", fix.value(QStringLiteral("address")).toString()}});
    }
    const qint64 seconds = kind == Kind::Voice ? kVoiceSeconds : 1;
    // The announced size is kept apart from the payload: Oversize announces 2097153 bytes, and a
    // segment count to match, while the payload stays as it is.
    qint64 size = payload.size();
    // A watch is normally addressed by "T" and its IMEI; ByWearer uses "M" and the wearer's id, so
    // the phone has to find the watch through its wearer.
    QByteArray address = "T" + chatUtf8(imei);
    if (fault == WatchFault::ByWearer)
        address = "M" + chatUtf8(mServer.world().wearer(imei).value(QStringLiteral("id")).toString());
    else if (fault == WatchFault::UnknownWatch)
        address = QByteArray("T") + kUnknownImei;
    else if (fault == WatchFault::Oversize)
        size = kMaxSize + 1;
    QByteArray announcement = "RAU&" + address + '&' + chatUtf8(voiceId) + '&' + QByteArray::number(size) + '&'
                              + QByteArray::number(segmentsFor(size)) + '&' + QByteArray::number(seconds) + '&'
                              + wireType(kind);
    if (fault == WatchFault::Short) {
        // Cuts the type off at the last "&", which leaves the announcement one field short.
        announcement.truncate(announcement.lastIndexOf('&'));
    } else {
        announcement += "&0&" + chatJson({{"t", QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"))}});
    }
    mServer.pushTo(connectionId, announcement);
    // Two announcements but one stored transfer: if the phone accepts both, phoneAccepts() sends
    // the segments once.
    if (fault == WatchFault::Repeat)
        mServer.pushTo(connectionId, announcement);
    if (fault == WatchFault::Oversize || fault == WatchFault::Short || fault == WatchFault::UnknownWatch)
        return; // nothing the phone should take follows
    Transfer transfer;
    transfer.message = {connectionId, imei, voiceId, QString::fromLatin1(wireType(kind)), seconds, payload};
    // Counted from the real payload, since sendSegments() cuts from that.
    transfer.segments = segmentsFor(payload.size());
    transfer.fault = fault;
    mFromWatch.insert({connectionId, voiceId}, transfer);
}

QByteArrayList DevServerChat::phoneAccepts(const DevServerFrame &frame)
{
    const auto found = mFromWatch.find({frame.connectionId, frame.field(2)});
    // Status "0" alone starts the sending, and started keeps a second acceptance from sending the
    // segments again.
    if (frame.field(1) != QLatin1String("0") || found == mFromWatch.end() || found->started)
        return {};
    found->started = true;
    QList<qint64> all;
    for (qint64 index = 0; index < found->segments; ++index)
        all << index;
    // Valid indexes run from 0 to segments - 1, so this one is just past the end. It goes out
    // ahead of the good segments.
    if (found->fault == WatchFault::OutOfRange)
        mServer.pushTo(frame.connectionId, segmentFrame(found->message.voiceId, found->segments, "out of range"));
    // Leaves out index 1, or 0 if there is just one segment. The SAE still follows, so the phone
    // has to ask for it, and phoneReceipt() then sends it.
    if (found->fault == WatchFault::Lose && !all.isEmpty())
        all.removeAll(found->segments > 1 ? 1 : 0);
    sendSegments(frame.connectionId, *found, all);
    return {};
}

QByteArrayList DevServerChat::phoneReceipt(const DevServerFrame &frame)
{
    // The phone's ASA has three outcomes: status 0 completes the message, status 1 without a list
    // refuses it, and a list such as "1-3" asks for those segments again.
    const auto found = mFromWatch.find({frame.connectionId, frame.field(2)});
    if (found == mFromWatch.end())
        return {};
    if (frame.field(1) == QLatin1String("0")) {
        // Copied before the entry is erased, because startTransfer() may then store a new transfer
        // under the same key.
        const Transfer done = *found;
        mDelivered.append(done.message);
        mFromWatch.erase(found);
        // Sends a message of the same kind again under the id already received, so the phone has
        // to recognise the repeat. The new transfer carries no fault, so this happens once. The
        // payload is made anew, and its kind is worked back from the wire type.
        if (done.fault == WatchFault::AgainAfterReceipt) {
            const Message &message = done.message;
            Kind kind = Kind::Voice;
            if (message.type == QLatin1String("DI"))
                kind = Kind::Photo;
            else if (message.type == QLatin1String("EI"))
                kind = Kind::Emoticon;
            else if (message.type == QLatin1String("PO"))
                kind = message.payload.contains("\"txtType\":1") ? Kind::Text : Kind::Position;
            startTransfer(frame.connectionId, message.imei, kind, WatchFault::None, message.voiceId);
        }
        return {};
    }
    if (frame.field(1) == QLatin1String("1") && frame.field(3).isEmpty()) {
        mRefused.append(found->message);
        mFromWatch.erase(found);
        return {};
    }
    // Unreadable and out-of-range indexes are skipped: "1-9-x" for a message of 3 segments sends
    // segment 1 alone.
    QList<qint64> listed;
    for (const QString &index : frame.field(3).split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 k = index.toLongLong(&ok);
        if (ok && k >= 0 && k < found->segments)
            listed << k;
    }
    sendSegments(frame.connectionId, *found, listed);
    return {};
}

void DevServerChat::sendSegments(int connectionId, Transfer &transfer, const QList<qint64> &indexes)
{
    // The last segment is whatever remains: of 10241 bytes, index 1 carries a single byte.
    for (qint64 index : indexes)
        mServer.pushTo(connectionId, segmentFrame(transfer.message.voiceId, index,
                                                  transfer.message.payload.mid(index * kSegmentSize, kSegmentSize)));
    // Follows even when no segment was sent, so the phone checks its segments and answers once
    // more.
    mServer.pushTo(connectionId, "SAE&" + chatUtf8(transfer.message.voiceId));
}

void DevServerChat::watchFrame(int connectionId, bool incoming, const QByteArray &payload)
{
    // The phone's snapshot command. The photo goes out after a delay through sendFromWatch(), so
    // it reaches all connections of the watch's guardians, not just the one that asked.
    if (incoming && payload.startsWith("CMD&8016&")) {
        const QString imei = DevServerFrame{payload, connectionId}.field(2);
        QZ_Timing::singleShot(kSnapshotDelayMs, this, [this, imei] { sendFromWatch(imei, Kind::Photo); });
        return;
    }
    // An outgoing "ARE&0&" is the reply to a good login, and this is where the greeting starts.
    if (incoming || !mGreeting || !payload.startsWith("ARE&0&"))
        return;
    QZ_Timing::singleShot(kGreetingDelayMs, this, [this, connectionId] {
        // Looked up when the timer fires, not when it is set, since the connection may have lost
        // its login in the meantime.
        const auto account = mServer.world().account(loginOf(connectionId));
        if (!account || account->imeis.isEmpty())
            return;
        const QString imei = account->imeis.first();
        // Goes through startTransfer() directly, so the greeting reaches just the connection that
        // logged in, with an id of its own for each message.
        for (Kind kind : {Kind::Voice, Kind::Text, Kind::Position})
            startTransfer(connectionId, imei, kind, WatchFault::None,
                          QStringLiteral("w%1%2").arg(QZ_Clock::now().toString(QStringLiteral("HHmmss"))).arg(mNextId++));
    });
}

// The account words list connections by login name, so the way back goes through the world's
// accounts. The result is empty for a connection that is not logged in.
QString DevServerChat::loginOf(int connectionId) const
{
    for (const DevServerWorld::Account &account : mServer.world().accounts())
        if (mAccounts.connectionsOf(account.loginName).contains(connectionId))
            return account.loginName;
    return {};
}

// Several accounts may share a watch, and one account may be logged in on several connections; all
// of them are gathered.
QList<int> DevServerChat::guardianConnections(const QString &imei) const
{
    QList<int> connections;
    for (const DevServerWorld::Account &account : mServer.world().accounts())
        if (account.imeis.contains(imei))
            connections += mAccounts.connectionsOf(account.loginName);
    return connections;
}
