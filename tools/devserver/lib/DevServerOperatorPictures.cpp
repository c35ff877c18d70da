/*
 * Answers the operator's two posts with JSON whose picture addresses lead back to the picture
 * routes here, which serve bytes drawn once in the constructor. A post's form is parsed in order
 * and recorded, then a scripted reply for its path wins, and otherwise the fields are checked and
 * the default answer is built. The ad list and the pictures are reached through registerRoutes(),
 * the splash through tmsAnswer(). setBaseUrl() has to come before the first default answer,
 * because addresses are put together from mBase at the time of the reply.
 */
#include "DevServerOperatorPictures.h"

#include "AccountServiceSimulator.h"

#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QPainter>
#include <QUrlQuery>

namespace {
QByteArray pictureJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QHttpServerResponse jsonResponse(const QByteArray &body)
{
    return QHttpServerResponse(QByteArrayLiteral("application/json"), body);
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture of soft bands and circles in two colours, no text (no fonts on a headless server).
QImage drawPicture(QSize size, QColor from, QColor to, int circles)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, from);
    sky.setColorAt(1, to);
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    const int side = qMin(size.width(), size.height());
    for (int i = 0; i < circles; ++i) {
        // Later circles are more opaque: alpha runs 60, 90, 120. An eighth circle would reach 270,
        // past the 255 a colour takes, so circles has to stay at 7 or less.
        painter.setBrush(QColor(255, 255, 255, 60 + 30 * i));
        const int d = side / (3 + i);
        // The centres split the width evenly while the circles shrink. For 750 by 300 with two
        // circles they sit at x 250 and 500, with d 100 and 75 and, by integer division, radii 50
        // and 37.
        painter.drawEllipse(QPoint(size.width() * (i + 1) / (circles + 1), size.height() / 2), d / 2, d / 2);
    }
    // A watch face in the middle band.
    painter.setBrush(QColor(255, 255, 255, 220));
    const QRect face(size.width() / 2 - side / 8, size.height() / 2 - side / 6, side / 4, side / 3);
    painter.drawRoundedRect(face, side / 20, side / 20);
    painter.setBrush(to);
    painter.drawEllipse(face.center(), side / 14, side / 14);
    return image;
}
} // namespace

QString DevServerOperatorPictures::Post::field(const QString &name) const
{
    // The list keeps the posted order and repeats, so this is a linear search: the first of a
    // repeated name wins, and a missing name gives a null string.
    for (const auto &[key, value] : fields) {
        if (key == name)
            return value;
    }
    return QString();
}

DevServerOperatorPictures::DevServerOperatorPictures(QString verifyKey) : mVerifyKey(std::move(verifyKey))
{
    // The splashes are portrait, so 640 to 360 is the 16:9 one and 480 to 360 the 4:3 one.
    mPictures = {
        {"splash-16x9.png", png(drawPicture({360, 640}, QColor(47, 124, 192), QColor(120, 200, 240), 3))},
        {"splash-4x3.png", png(drawPicture({360, 480}, QColor(47, 124, 192), QColor(120, 200, 240), 2))},
        {"ad-1.png", png(drawPicture({750, 300}, QColor(255, 149, 0), QColor(255, 204, 102), 2))},
        {"ad-2.png", png(drawPicture({750, 300}, QColor(52, 199, 89), QColor(160, 230, 170), 3))},
        {"ad-3.png", png(drawPicture({750, 300}, QColor(175, 82, 222), QColor(230, 170, 250), 1))},
        {"broken.png", QByteArrayLiteral("this is not a picture")},
    };
}

QString DevServerOperatorPictures::pictureUrl(const QString &name) const
{
    // The prefix alone picks the folder: "splash-4x3.png" goes under the TMS path, "ad-1.png" and
    // "broken.png" under the ads path. The name is not looked up, so an unknown one gives an
    // address that answers 404.
    const QString folder = name.startsWith(QLatin1String("splash")) ? QStringLiteral("/drovel-tms/pictures/")
                                                                     : QStringLiteral("/news/ads/");
    return mBase + folder + name;
}

std::optional<QHttpServerResponse> DevServerOperatorPictures::tmsAnswer(const QHttpServerRequest &request)
{
    if (request.url().path() != QLatin1String(kSplashPath) || request.method() != QHttpServerRequest::Method::Post)
        return std::nullopt;
    return splash(request);
}

void DevServerOperatorPictures::registerRoutes(QHttpServer &server)
{
    // The handlers hold this object's pointer, so it must live as long as the server can call
    // them.
    server.route(QLatin1String(kAdListPath), QHttpServerRequest::Method::Post,
                 [this](const QHttpServerRequest &request) { return adList(request); });
    server.route(QStringLiteral("/drovel-tms/pictures/<arg>"), [this](const QString &name) { return picture(name); });
    server.route(QStringLiteral("/news/ads/<arg>"), [this](const QString &name) { return picture(name); });
}

void DevServerOperatorPictures::scriptReply(const QString &path, const QJsonObject &reply)
{
    mScripts[path].enqueue(pictureJson(reply));
}

void DevServerOperatorPictures::scriptRawReply(const QString &path, const QByteArray &body)
{
    mScripts[path].enqueue(body);
}

void DevServerOperatorPictures::clearRecords()
{
    mPosts.clear();
    mPictureFetches.clear();
}

bool DevServerOperatorPictures::takeScripted(const QString &path, QByteArray *body)
{
    // The index operator makes an empty queue for a path that was never scripted, which reads as
    // nothing waiting.
    QQueue<QByteArray> &queue = mScripts[path];
    if (queue.isEmpty())
        return false;
    *body = queue.dequeue();
    return true;
}

QHttpServerResponse DevServerOperatorPictures::splash(const QHttpServerRequest &request)
{
    Post post{QLatin1String(kSplashPath), {}, false};
    for (const auto &[key, value] : QUrlQuery(QString::fromUtf8(request.body())).queryItems(QUrl::FullyDecoded))
        post.fields.append({key, value});
    // Recorded before a scripted reply is looked for, so a post answered by a script is listed
    // too.
    mPosts.append(post);
    QByteArray body;
    if (takeScripted(post.path, &body))
        return jsonResponse(body);
    const bool known = post.field(QStringLiteral("mobileType")) == QLatin1String("IOS");
    const QString ratio = post.field(QStringLiteral("imageRatio"));
    if (!known || (ratio != QLatin1String("16:9") && ratio != QLatin1String("4:3")))
        return jsonResponse(pictureJson({{"ret", 1}, {"msg", "unknown mobileType or imageRatio"}}));
    const QString picture = ratio == QLatin1String("4:3") ? QStringLiteral("splash-4x3.png")
                                                          : QStringLiteral("splash-16x9.png");
    return jsonResponse(pictureJson({{"ret", 0},
                              {"data", QJsonObject{{"appVersion", QLatin1String(kSplashVersion)},
                                                   {"fileUrl", pictureUrl(picture)}}}}));
}

QHttpServerResponse DevServerOperatorPictures::adList(const QHttpServerRequest &request)
{
    Post post{QLatin1String(kAdListPath), {}, false};
    // The pairs are appended as they come rather than put in a map, because the order of the names
    // is checked below.
    for (const auto &[key, value] : QUrlQuery(QString::fromUtf8(request.body())).queryItems(QUrl::FullyDecoded))
        post.fields.append({key, value});
    const QJsonObject auth = QJsonDocument::fromJson(post.field(QStringLiteral("auth")).toUtf8()).object();
    const QByteArray info = post.field(QStringLiteral("info")).toUtf8();
    const QString crc = auth.value(QStringLiteral("crc")).toString();
    // The check takes info as the posted text, not parsed and written again, since other spacing
    // would be other bytes. A missing or empty crc fails before the comparison.
    post.crcValid = !crc.isEmpty() && crc == AccountServiceSimulator::expectedCrc(auth, info, mVerifyKey);
    mPosts.append(post);
    QByteArray body;
    if (takeScripted(post.path, &body))
        return jsonResponse(body);

    QStringList names;
    for (const auto &field : std::as_const(post.fields))
        names << field.first;
    // Comparing the whole name list refuses a missing, extra, repeated or reordered field in one
    // step. The info text must be exactly the two characters {}, so "{ }" is refused as well.
    if (names != QStringList{"opt", "auth", "info"} || post.field(QStringLiteral("opt")) != QLatin1String("10")
        || info != "{}")
        return jsonResponse(pictureJson({{"ret", 1}, {"msg", "expected opt 10, auth and an empty info, in this order"}}));
    // A stale key gets the service's current one, as the account service answers.
    if (!post.crcValid)
        return jsonResponse(pictureJson({{"ret", -107}, {"msg", "verify failed"}, {"key", mVerifyKey}}));
    const QJsonArray ads{
        QJsonObject{{"imgUrl", pictureUrl(QStringLiteral("ad-1.png"))}, {"title", "暑期手表特惠"},
                    {"link", mBase + QStringLiteral("/news/messageList.html")}},
        QJsonObject{{"imgUrl", pictureUrl(QStringLiteral("ad-2.png"))}, {"title", QJsonValue::Null},
                    {"link", mBase + QStringLiteral("/news/message.html")}},
        QJsonObject{{"imgUrl", pictureUrl(QStringLiteral("ad-3.png"))}, {"title", "新功能介绍"}, {"link", ""}},
    };
    return jsonResponse(pictureJson({{"ret", 0}, {"msg", ""}, {"key", ""}, {"result", ads}}));
}

QHttpServerResponse DevServerOperatorPictures::picture(const QString &name)
{
    // Recorded before the lookup, so a name that gets a 404 is listed too.
    mPictureFetches.append(name);
    const auto found = mPictures.constFind(name);
    if (found == mPictures.constEnd())
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    // The broken picture also goes out as image/png with a success status, so the failure shows
    // only when a client decodes it.
    return QHttpServerResponse(QByteArrayLiteral("image/png"), found.value());
}
