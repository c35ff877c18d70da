/*
 * Accepts picture uploads over HTTP, keeps the files in memory and serves them back under
 * "/portraits/". A post runs from the route through answer, which splits the body with parse,
 * records the result, and then replies with a scripted body or stores the part called "file". The
 * scripted replies form a queue, used first in, first out.
 */
#include "DevServerPortraitUploads.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
const QString kUploadPath = QStringLiteral("/drovel-resource/file/upImages");

QByteArray headerValue(const QByteArray &headers, const QByteArray &name)
{
    for (const QByteArray &line : headers.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // Header names are compared in lower case, as HTTP treats them; the value keeps its case.
        if (trimmed.toLower().startsWith(name.toLower() + ':'))
            return trimmed.mid(name.size() + 1).trimmed();
    }
    return {};
}

QString parameter(const QByteArray &header, const QString &name)
{
    const QRegularExpression pattern(QStringLiteral("%1=\"([^\"]*)\"").arg(name));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(header));
    return match.hasMatch() ? match.captured(1) : QString();
}
} // namespace

// The pointer leads into this object's own list, so it holds only while the Received lives and its
// parts stay unchanged.
const DevServerPortraitUploads::Part *DevServerPortraitUploads::Received::part(const QString &name) const
{
    for (const Part &candidate : parts) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

QList<DevServerPortraitUploads::Part> DevServerPortraitUploads::parse(const QByteArray &contentType, const QByteArray &body)
{
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return {};
    // 9 is the length of "boundary=": "boundary=abc" gives the delimiter "--abc" that stands
    // before the parts of the body.
    const QByteArray delimiter = "--" + contentType.mid(at + 9).trimmed();
    QList<Part> parts;
    qsizetype from = body.indexOf(delimiter);
    while (from >= 0) {
        from += delimiter.size();
        // Two dashes right after a delimiter mark the closing one.
        if (body.mid(from, 2) == "--")
            break;
        // A part counts only when another delimiter follows it, so a body cut short loses its last
        // part.
        const qsizetype next = body.indexOf(delimiter, from);
        if (next < 0)
            break;
        QByteArray chunk = body.mid(from, next - from);
        if (chunk.startsWith("\r\n"))
            chunk.remove(0, 2);
        // The line break before a delimiter belongs to the delimiter. Just one is cut, so a file
        // that ends in a line break of its own keeps it.
        if (chunk.endsWith("\r\n"))
            chunk.chop(2);
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        if (split >= 0) {
            const QByteArray headers = chunk.left(split);
            const QByteArray disposition = headerValue(headers, "Content-Disposition");
            parts.append({parameter(disposition, QStringLiteral("name")), parameter(disposition, QStringLiteral("filename")),
                          headerValue(headers, "Content-Type"), chunk.mid(split + 4)});
        }
        // Continues at the delimiter that ended this part, since it also opens the next one.
        from = next;
    }
    return parts;
}

void DevServerPortraitUploads::registerRoutes(QHttpServer &server)
{
    server.route(kUploadPath, QHttpServerRequest::Method::Post, [this](const QHttpServerRequest &request) {
        return QHttpServerResponse("application/json", answer(request));
    });
    server.route(QStringLiteral("/portraits/<arg>"), [this](const QString &name) {
        // The route captures just the last path segment, so the prefix is put back to match the
        // keys that answer stores under.
        const QByteArray bytes = mStored.value(QStringLiteral("/portraits/") + name);
        if (bytes.isEmpty())
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse("image/jpeg", bytes);
    });
}

QByteArray DevServerPortraitUploads::answer(const QHttpServerRequest &request)
{
    Received in;
    in.contentType = request.value("Content-Type");
    in.parts = parse(in.contentType, request.body());
    // Recorded before the reply is chosen, so posts that fail or get a scripted reply are seen by
    // received() too.
    mReceived.append(in);
    // A scripted reply ends the request here: the file is not stored.
    if (!mScripted.isEmpty())
        return mScripted.dequeue();
    const Part *file = in.part(QStringLiteral("file"));
    if (!file || file->body.isEmpty())
        return QJsonDocument(QJsonObject{{"code", "fail"}, {"data", QJsonArray()}}).toJson(QJsonDocument::Compact);
    // Numbered from the count of stored files: the first becomes "/portraits/1.jpg". Entries are
    // not removed, so a number is not used twice.
    const QString path = QStringLiteral("/portraits/%1.jpg").arg(mStored.size() + 1);
    mStored.insert(path, file->body);
    const QJsonObject stored{{"master", path}, {"thumb", path}};
    return QJsonDocument(QJsonObject{{"code", "success"}, {"data", QJsonArray{stored}}}).toJson(QJsonDocument::Compact);
}
