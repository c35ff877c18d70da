/*
 * Accepts picture uploads as multipart forms, keeps them in memory and serves them back by name.
 * upload() records what parseForm() read, then answers with a scripted reply if one is queued, or
 * else stores the file in mPictures under a new name, which servePicture() looks up. A drawn demo
 * photo is there from the start.
 */
#include "DevServerImageUploads.h"

#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>

namespace {
QByteArray drawnPhoto()
{
    QImage image(180, 180, QImage::Format_RGB32);
    image.fill(QColor(255, 214, 165));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 80, 60));
    painter.drawEllipse(QRect(45, 20, 90, 70));
    painter.setBrush(QColor(255, 228, 200));
    painter.drawEllipse(QRect(55, 45, 70, 80));
    painter.setBrush(QColor(200, 60, 60));
    // Reaches down to y 230 in a picture 180 high, so only the upper part shows.
    painter.drawEllipse(QRect(25, 130, 130, 100));
    // The painter must let go of the image before it is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Gives the first quoted value after the name, or an empty string. The pattern for name also
// matches the end of filename=, so name has to come first in the header.
QString headerParameter(const QByteArray &header, const char *name)
{
    const QRegularExpression pattern(QStringLiteral("%1=\"([^\"]*)\"").arg(QLatin1String(name)));
    return pattern.match(QString::fromUtf8(header)).captured(1);
}
} // namespace

DevServerImageUploads::DevServerImageUploads()
{
    mPictures.insert(QLatin1String(kDemoPhoto), drawnPhoto());
}

void DevServerImageUploads::registerRoutes(QHttpServer &server)
{
    server.route(QLatin1String(kUploadPath), QHttpServerRequest::Method::Post,
                 [this](const QHttpServerRequest &request) { return upload(request); });
    server.route(QLatin1String(kImagesPath) + QStringLiteral("<arg>"), [this](const QString &name) { return servePicture(name); });
}

// Pictures stay, but numbering starts again, so the next stored upload replaces an earlier
// upload-1.png.
void DevServerImageUploads::clearRecords()
{
    mUploads.clear();
    mScripts.clear();
    mNextName = 1;
}

// Returns true only when the closing delimiter is reached; on false, the upload may already hold
// the parts read before.
bool DevServerImageUploads::parseForm(const QByteArray &contentType, const QByteArray &body, Upload *upload)
{
    const int at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return false;
    const QByteArray delimiter = "--" + contentType.mid(at + 9).trimmed();
    int from = body.indexOf(delimiter);
    while (from >= 0) {
        from += delimiter.size();
        // The final delimiter is followed by two dashes, the others by a line break.
        if (body.mid(from, 2) == "--")
            return true;
        from += 2; // CRLF
        const int headersEnd = body.indexOf("\r\n\r\n", from);
        const int next = body.indexOf("\r\n" + delimiter, from);
        // A part needs a blank line after its headers and a delimiter after its content. A blank
        // line found beyond that delimiter belongs to a later part.
        if (headersEnd < 0 || next < 0 || headersEnd > next)
            return false;
        const QByteArray headers = body.mid(from, headersEnd - from);
        const QByteArray content = body.mid(headersEnd + 4, next - headersEnd - 4);
        const QString name = headerParameter(headers, "name");
        // A filename marks the file part. If there are several, the last one stays, while plain
        // fields are all collected.
        if (headers.contains("filename=")) {
            upload->fileField = name;
            upload->fileName = headerParameter(headers, "filename");
            const int type = headers.indexOf("Content-Type:");
            // 13 is the length of "Content-Type:".
            upload->fileType = type < 0 ? QString() : QString::fromUtf8(headers.mid(type + 13).split('\r').first().trimmed());
            upload->file = content;
        } else {
            upload->fields.append({name, QString::fromUtf8(content)});
        }
        // Skips the line break and lands on the delimiter, where the loop expects to start.
        from = next + 2;
    }
    return false;
}

QHttpServerResponse DevServerImageUploads::upload(const QHttpServerRequest &request)
{
    QByteArray contentType;
    for (const auto &[key, value] : request.headers())
        if (key.compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType = value;
    Upload received;
    const bool parsed = parseForm(contentType, request.body(), &received);
    // Recorded before any check, so refused and scripted uploads are seen too.
    mUploads << received;
    // A scripted reply goes out whatever was sent, and the file is then not stored.
    if (!mScripts.isEmpty())
        return QHttpServerResponse(QByteArrayLiteral("application/json"), mScripts.dequeue());
    if (!parsed || received.file.isEmpty()) {
        const QJsonObject refusal{{"code", "fail"}, {"desc", "no file"}};
        return QHttpServerResponse(QByteArrayLiteral("application/json"), QJsonDocument(refusal).toJson(QJsonDocument::Compact));
    }
    // The name is always new and ends in .png, whatever file name or type the form gave.
    const QString name = QStringLiteral("upload-%1.png").arg(mNextName++);
    mPictures.insert(name, received.file);
    const QJsonObject answer{{"code", "success"}, {"data", QJsonArray{QJsonObject{{"master", name}}}}};
    return QHttpServerResponse(QByteArrayLiteral("application/json"), QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

QHttpServerResponse DevServerImageUploads::servePicture(const QString &name) const
{
    if (!mPictures.contains(name))
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    return QHttpServerResponse(QByteArrayLiteral("image/png"), mPictures.value(name));
}
