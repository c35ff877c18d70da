/*
 * Serves story packs, guide audio and guide pictures over HTTPS, and can be told to answer wrongly
 * so that clients meet bad hosts. A request enters handleRequest(), which picks a body by path;
 * guide audio goes on to answerAudio(), which handles ranges and has faults of its own. The
 * console words reach execute() and executeAudio(), which only set state that later requests read.
 * start() has to succeed before list() is of use, because the links in the list carry the bound
 * address and port.
 */
#include "DevServerStoryContent.h"

#include "DevServerCertificates.h"
#include "DevServerEmoticonPack.h"

#include <QBuffer>
#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPointer>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <cmath>

namespace {
// Each pack's archive name and the resource folder of its MP3s.
const QList<QPair<QString, QString>> kPacks{{QStringLiteral("sleepcommontip.zip"), QStringLiteral("sleep")},
                                            {QStringLiteral("magiccommontip.zip"), QStringLiteral("common")},
                                            {QStringLiteral("radishTip.zip"), QStringLiteral("radish")},
                                            {QStringLiteral("klutz.zip"), QStringLiteral("freeze")}};
// Ends in a slash because folder and file names are appended to it directly.
const QString kResourceRoot = QStringLiteral(":/devserver/story-packs/");
} // namespace

DevServerStoryContent::DevServerStoryContent(QObject *parent) : QAbstractHttpServer(parent) {}

// Port 0 lets the system choose a free port, and listen() returns the chosen one, or 0 on failure,
// which becomes false here. The TLS setup comes before listen() so that the listening socket is
// created for TLS.
bool DevServerStoryContent::start(const QHostAddress &address)
{
    mAddress = address;
    const DevServerCertificates &certificates = DevServerCertificates::shared();
    sslSetup(certificates.serverCertificate(), certificates.serverKey(), QSsl::TlsV1_2OrLater);
    mPort = listen(address, 0);
    return mPort != 0;
}

// Builds the links afresh on each call from the address and port that start() stored, so the list
// follows a restart on another port.
QJsonObject DevServerStoryContent::list() const
{
    const QString base = QStringLiteral("https://%1:%2%3").arg(mAddress.toString()).arg(mPort).arg(kPackFolder);
    QJsonObject list{{QStringLiteral("stamp"), mStamp},
                     {QStringLiteral("deviceNames"), QJsonArray::fromStringList(kDeviceNames)},
                     {QStringLiteral("sleepStory"), base + QStringLiteral("sleepcommontip.zip")},
                     {QStringLiteral("commonTip"), base + QStringLiteral("magiccommontip.zip")},
                     {QStringLiteral("radishTip"), base + QStringLiteral("radishTip.zip")},
                     {QStringLiteral("klutzTip"), base + QStringLiteral("klutz.zip")}};
    // The list has six keys without this one, so "extra" is the seventh.
    if (mSeventhKey)
        list.insert(QStringLiteral("extra"), true);
    return list;
}

// Zips a pack's resource files on each request. A name that is not in kPacks gives an empty array,
// which handleRequest() turns into a 404.
QByteArray DevServerStoryContent::pack(const QString &name)
{
    for (const auto &[archive, folder] : kPacks) {
        if (archive != name)
            continue;
        // The root's length is cut off each file name below, so entries are relative to the pack:
        // with the folder "sleep", ":/devserver/story-packs/sleep/a/1.mp3" becomes "a/1.mp3".
        const QString root = kResourceRoot + folder + QLatin1Char('/');
        QList<QPair<QString, QByteArray>> entries;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                entries.append({file.fileName().mid(root.size()), file.readAll()});
        }
        // The directory iterator promises no order; sorting by name keeps the order of the
        // archive's entries the same on every request.
        std::sort(entries.begin(), entries.end());
        return DevServerEmoticonPack::zip(entries);
    }
    return {};
}

QString DevServerStoryContent::help()
{
    return QStringLiteral(
        "  content sevenkeys|stamp|404|escaping|cut|normal\n"
        "                                  the story content host: a 7th key in the device-name list, a larger\n"
        "                                  stamp, every file missing, packs with an entry leaving the folder,\n"
        "                                  transfers cut short; normal again\n"
        "  audio ignore-range|416|404|no-length|drip|cut|huge|huge-unannounced|500|normal\n"
        "                                  the guide's story audio: ranges answered with the whole story, every\n"
        "                                  range refused, missing, no Content-Length, sent slowly, the next\n"
        "                                  answer cut after half its body, a 1 GiB story with or without its\n"
        "                                  length, 500 to every request; ranges honoured again\n");
}

// Takes exactly one word, matched with its case. An unknown word, or more than one, leaves the
// current fault in place and returns the error text.
QStringList DevServerStoryContent::executeAudio(const QStringList &words)
{
    static const QList<QPair<QString, AudioFault>> faults{
        {QStringLiteral("ignore-range"), AudioFault::IgnoreRange}, {QStringLiteral("416"), AudioFault::RangeRefused},
        {QStringLiteral("404"), AudioFault::NotFound},             {QStringLiteral("no-length"), AudioFault::NoLength},
        {QStringLiteral("drip"), AudioFault::Drip},                {QStringLiteral("cut"), AudioFault::Cut},
        {QStringLiteral("huge"), AudioFault::Huge},                {QStringLiteral("huge-unannounced"), AudioFault::HugeUnannounced},
        {QStringLiteral("500"), AudioFault::ServerError},          {QStringLiteral("trickle"), AudioFault::Trickle},
        {QStringLiteral("normal"), AudioFault::Normal}};
    for (const auto &[word, fault] : faults) {
        if (words.size() == 1 && words.constFirst() == word) {
            setAudioFault(fault);
            return {QStringLiteral("ok")};
        }
    }
    return {QStringLiteral("error: audio takes ignore-range, 416, 404, no-length, drip, cut, huge, huge-unannounced, 500, "
                           "trickle or normal")};
}

// Empty when the resource cannot be opened. guideFile() serves it for audio names that do not end
// in "-high.mp3".
QByteArray DevServerStoryContent::shortStory()
{
    QFile file(kResourceRoot + QStringLiteral("guide/short.mp3"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray DevServerStoryContent::longStory()
{
    // The test tone six times over, about 24 s at 64 kbit/s; the repeats leave out its first
    // frame, which describes the file and holds no sound.
    QFile file(kResourceRoot + QStringLiteral("guide/long.mp3"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray tone = file.readAll();
    // Starting at offset 4 skips a frame header at the very start of the file, so the match is the
    // next frame. With a tone of 100000 bytes and a match at 200, the result is 100000 + 5 * 99800
    // = 599000 bytes. Without a match the whole tone is repeated.
    const qsizetype second = tone.indexOf("\xff\xf3", 4);
    return tone + tone.mid(second < 0 ? 0 : second).repeated(5);
}

// Answers one audio request under the current audio fault. The faults that need no range are
// settled first, then the range is worked out, and the remaining faults differ only in how the
// chosen part of the story is sent.
void DevServerStoryContent::answerAudio(const QHttpServerRequest &request, QTcpSocket *socket, const QByteArray &story)
{
    const QByteArray range = request.value("Range");
    // Recorded before any fault is applied, so refused requests are kept too; a request without
    // the header adds an empty entry.
    mAudioRanges.append(range);
    // Cut is used up by the answer that takes it, so a client's retry gets a normal one. The other
    // faults stay until they are changed.
    const AudioFault fault = std::exchange(mAudioFault, mAudioFault == AudioFault::Cut ? AudioFault::Normal : mAudioFault);
    if (fault == AudioFault::NotFound || fault == AudioFault::ServerError) {
        makeResponder(request, socket).write(fault == AudioFault::NotFound ? QHttpServerResponder::StatusCode::NotFound
                                                                           : QHttpServerResponder::StatusCode::InternalServerError);
        return;
    }
    if (fault == AudioFault::Huge || fault == AudioFault::HugeUnannounced) {
        QHttpServerResponder responder = makeResponder(request, socket);
        answerHugeStory(responder, socket, fault == AudioFault::Huge);
        return;
    }
    // Only the open-ended form "bytes=N-" counts as a range. Others, such as "bytes=0-99" or
    // "bytes=-500", do not match and get the whole story with status 200.
    static const QRegularExpression pattern(QStringLiteral("^bytes=(\\d+)-$"));
    const auto match = pattern.match(QString::fromLatin1(range));
    const qint64 size = story.size();
    qint64 from = 0;
    if (match.hasMatch() && fault != AudioFault::IgnoreRange) {
        from = match.captured(1).toLongLong();
        if (from >= size || fault == AudioFault::RangeRefused) {
            QHttpServerResponder responder = makeResponder(request, socket);
            responder.writeStatusLine(QHttpServerResponder::StatusCode::RequestRangeNotSatisfiable);
            responder.writeHeader("Content-Range", "bytes */" + QByteArray::number(size));
            responder.writeHeader("Content-Length", "0");
            responder.writeBody(QByteArray());
            return;
        }
    }
    // With 1000 bytes and "bytes=400-", the body is the last 600 bytes, sent as 206 with "bytes
    // 400-999/1000". A start of 0 is answered as a plain 200 without Content-Range.
    const QByteArray body = story.mid(from);
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(from > 0 ? QHttpServerResponder::StatusCode::PartialContent
                                       : QHttpServerResponder::StatusCode::Ok);
    responder.writeHeader("Content-Type", "audio/mpeg");
    responder.writeHeader("Accept-Ranges", "bytes");
    if (from > 0)
        responder.writeHeader("Content-Range", "bytes " + QByteArray::number(from) + "-" + QByteArray::number(size - 1)
                                                   + "/" + QByteArray::number(size));
    if (fault == AudioFault::NoLength) {
        // The end of the body is the end of the connection.
        responder.writeHeader("Connection", "close");
        responder.writeBody(body);
        // Closing waits for the bytes already written to go out, so the client gets the whole body
        // before the end.
        socket->disconnectFromHost();
        return;
    }
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    // The length above names the full body, so the client can tell that the transfer broke off: of
    // 1000 bytes announced, Cut sends 500, and Trickle sends kTrickleBytes at most.
    if (fault == AudioFault::Cut || fault == AudioFault::Trickle) {
        responder.writeBody(body.left(fault == AudioFault::Cut ? body.size() / 2 : kTrickleBytes));
        socket->disconnectFromHost();
        return;
    }
    if (fault != AudioFault::Drip) {
        responder.writeBody(body);
        return;
    }
    // The first piece goes through the responder, which also finishes the headers; the timer then
    // writes the rest straight to the socket.
    responder.writeBody(body.left(kDripBytes));
    // The timer is a child of the socket, so a client that hangs up ends the drip as well.
    auto *timer = new QTimer(socket);
    // Shared because the count has to outlive this call and carry over from tick to tick.
    auto sent = std::make_shared<qsizetype>(qMin<qsizetype>(kDripBytes, body.size()));
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        if (*sent >= body.size()) {
            timer->stop();
            return;
        }
        // mid() shortens the last piece by itself. A body of two and a half pieces goes out as one
        // from the responder, then a full and a half one from the timer; the tick after that stops
        // it.
        socket->write(body.mid(*sent, kDripBytes));
        *sent += kDripBytes;
    });
    timer->start(kDripMsecs);
}

// Sends kHugeStoryBytes made of one repeated chunk, driven by the socket's own progress. With
// announced set, the length is in the headers; without it, the closing of the connection marks the
// end.
void DevServerStoryContent::answerHugeStory(QHttpServerResponder &responder, QTcpSocket *socket, bool announced)
{
    static constexpr qint64 kChunkBytes = 64 * 1024;
    responder.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
    responder.writeHeader("Content-Type", "audio/mpeg");
    if (announced)
        responder.writeHeader("Content-Length", QByteArray::number(kHugeStoryBytes));
    else
        responder.writeHeader("Connection", "close");
    const QByteArray story = longStory();
    QByteArray chunk;
    while (chunk.size() < kChunkBytes)
        chunk += story;
    // The story is repeated past 64 KiB and cut to exactly that, so the byte counts below can go
    // in whole chunks.
    chunk.truncate(kChunkBytes);
    responder.writeBody(chunk);
    // Starts at one chunk, since the responder has just written the first.
    auto sent = std::make_shared<qint64>(kChunkBytes);
    // Only a few chunks wait in the socket at a time, before and after encryption: the simulator
    // never holds the story.
    auto *tls = qobject_cast<QSslSocket *>(socket);
    // On a TLS socket, data leaves the plain buffer once it is encrypted but may still wait to be
    // sent, so both amounts are added.
    auto waiting = [socket, tls] { return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0); };
    // Tops the queue up until 256 KiB are waiting, then returns; the written signals call it again
    // as the queue drains. The state it needs is captured by value or shared, because it runs long
    // after this function has returned.
    auto pump = [socket, chunk, sent, announced, waiting] {
        while (*sent < kHugeStoryBytes && waiting() < 4 * kChunkBytes) {
            socket->write(chunk.left(qMin(kChunkBytes, kHugeStoryBytes - *sent)));
            *sent += kChunkBytes;
        }
        // Closes only once both buffers are empty. An announced story needs no close, as its
        // length already tells the client where it ends.
        if (*sent >= kHugeStoryBytes && !announced && waiting() == 0)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QIODevice::bytesWritten, socket, pump);
    // The two buffers drain at different times, so both signals have to restart the pump.
    if (tls)
        QObject::connect(tls, &QSslSocket::encryptedBytesWritten, socket, pump);
    pump();
}

// The words act on separate state: the seventh key can be combined with a fault, while a new fault
// replaces the one before.
QStringList DevServerStoryContent::execute(const QStringList &words)
{
    if (words.size() != 1)
        return {QStringLiteral("error: content takes sevenkeys, stamp, 404, escaping, cut or normal")};
    const QString &word = words.constFirst();
    if (word == QLatin1String("sevenkeys"))
        setSeventhKey(true);
    else if (word == QLatin1String("stamp"))
        raiseStamp();
    else if (word == QLatin1String("404"))
        setFault(Fault::NotFound);
    else if (word == QLatin1String("escaping"))
        setFault(Fault::Escaping);
    else if (word == QLatin1String("cut"))
        setFault(Fault::Cut);
    else if (word == QLatin1String("normal")) {
        // Clears the fault and the seventh key, but leaves the stamp and the audio fault as they
        // are.
        setFault(Fault::Normal);
        setSeventhKey(false);
    } else
        return {QStringLiteral("error: content takes sevenkeys, stamp, 404, escaping, cut or normal")};
    return {QStringLiteral("ok")};
}

// Makes a guide file from its path below the guide folder. Nothing is looked up: any name under
// audio/ ending in ".mp3" gets one of the two stories, and any under logo/ or icon/ gets a drawn
// tile. Other paths give an empty array, hence a 404.
QByteArray DevServerStoryContent::guideFile(const QString &path)
{
    if (path.startsWith(QLatin1String("audio/")) && path.endsWith(QLatin1String(".mp3")))
        return path.endsWith(QLatin1String("-high.mp3")) ? longStory() : shortStory();
    if (!path.startsWith(QLatin1String("logo/")) && !path.startsWith(QLatin1String("icon/")))
        return {};
    // A body that is no picture, for the clients' refusal.
    if (path.contains(QLatin1String("notapicture")))
        return QByteArrayLiteral("<html><body>this is not a picture</body></html>");
    // Sized by the address's last number ("/110"), within reason; 110 for any other ending.
    bool sized = false;
    const int asked = path.section(QLatin1Char('/'), -1).toInt(&sized);
    // "logo/a7/200" gives 200, while "logo/a7/1000", "logo/a7/15" and "logo/a7.png" all give 110.
    const int side = sized && asked >= 16 && asked <= 640 ? asked : 110;
    // A rounded tile of a colour of its own per album, with a light disc and a star on it.
    const QString album = path.section(QLatin1Char('/'), 1, 1).section(QLatin1Char('.'), 0, 0);
    // "logo/a7.png" and "logo/a7/200" both reduce to "a7", so an album keeps its colour at every
    // size. The remainder keeps the hue within 0 to 359.
    const QColor colour = QColor::fromHsv(int(qHash(album) % 360), 120, 225);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(0, 0, side, side), side * 0.18, side * 0.18);
    painter.setBrush(colour.lighter(135));
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), side * 0.32, side * 0.32);
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between the outer and inner radius and make a
    // five-pointed star. The start at -90 degrees points up because y grows downwards: for side
    // 100 the first corner is (50, 28).
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 ? 0.09 : 0.22) * side;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(side / 2.0 + radius * std::cos(angle), side / 2.0 + radius * std::sin(angle));
    }
    painter.setBrush(Qt::white);
    painter.drawPolygon(star);
    // Painting has to be finished before the image is read for saving.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it is named here.
    image.save(&buffer, "PNG");
    return png;
}

// Every path ends in an answer and true, including the 404s, so the server never falls through to
// missingHandler() from here. Only the path is compared; a query string is ignored.
bool DevServerStoryContent::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    // Noted before routing, so requests that end in a 404 are listed too.
    mRequested.append(path);
    QByteArray body;
    if (path == kListPath)
        body = QJsonDocument(list()).toJson(QJsonDocument::Compact);
    else if (path.startsWith(kPackFolder))
        body = mFault == Fault::Escaping
                   ? DevServerEmoticonPack::zip({{QStringLiteral("1.mp3"), QByteArray("ID3")},
                                                 {QStringLiteral("../../escaped.mp3"), QByteArray("ID3")}})
                   : pack(path.mid(kPackFolder.size()));
    else if (path.startsWith(kGuideFolder + QStringLiteral("audio/")) && path.endsWith(QLatin1String(".mp3"))
             && mFault == Fault::Normal) {
        // Taken only while the content fault is Normal. Under the other content faults audio is
        // handled like any other guide file below, so "404" and "cut" reach it too, without range
        // support.
        answerAudio(request, socket, guideFile(path.mid(kGuideFolder.size())));
        return true;
    } else if (path.startsWith(kGuideFolder))
        body = guideFile(path.mid(kGuideFolder.size()));
    // An empty body means that nothing matched the path. The NotFound fault applies to whatever
    // was built, the list included.
    if (body.isEmpty() || mFault == Fault::NotFound) {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
        return true;
    }
    if (mFault == Fault::Cut) {
        // The full length announced, half of it sent, then the connection closed.
        QHttpServerResponder responder = makeResponder(request, socket);
        responder.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
        responder.writeHeader("Content-Length", QByteArray::number(body.size()));
        responder.writeBody(body.left(body.size() / 2));
        socket->disconnectFromHost();
        return true;
    }
    // The same type is sent for JSON, archives and pictures, so clients have to go by the content
    // or the path.
    makeResponder(request, socket).write(body, "application/octet-stream");
    return true;
}

void DevServerStoryContent::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
