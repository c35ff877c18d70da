#include "DevServerInsurancePages.h"

#include "DevServerPixelFont.h"

#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>
#include <QUrlQuery>

namespace {
QByteArray page(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body style=\"font-family: sans-serif; padding: 12px\"><h2>%1</h2>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}
} // namespace

QByteArray DevServerInsurancePages::adPicture()
{
    // A sky-blue offer with a shield and the sum insured, drawn without any font of the machine.
    QImage image(kAdWidth, kAdHeight, QImage::Format_RGB32);
    image.fill(qRgb(120, 196, 250));
    DevServerPixelFont::fill(image, 0, 300, kAdWidth, 100, qRgb(255, 255, 255));
    DevServerPixelFont::fill(image, 250, 60, 140, 150, qRgb(255, 190, 60));
    DevServerPixelFont::fill(image, 290, 100, 60, 70, qRgb(255, 255, 255));
    DevServerPixelFont::drawText(image, QStringLiteral("40000"), 200, 320, 10, qRgb(230, 80, 60));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void DevServerInsurancePages::registerRoutes(QHttpServer &server)
{
    server.route(QStringLiteral("/insurance/ad.png"), [this] {
        mRequests.append(QStringLiteral("/insurance/ad.png"));
        return QHttpServerResponse(QByteArrayLiteral("image/png"), adPicture());
    });
    server.route(QStringLiteral("/insurance/terms.html"), [this] {
        mRequests.append(QStringLiteral("/insurance/terms.html"));
        return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"),
                                   page(QStringLiteral("保险条款"), QStringLiteral("<p>学生幼儿意外伤害保险条款(示例)。</p>")));
    });
    server.route(QStringLiteral("/insurance/cautions.html"), [this](const QHttpServerRequest &request) {
        const QUrlQuery query(request.url());
        mRequests.append(QStringLiteral("/insurance/cautions.html?") + query.toString(QUrl::FullyEncoded));
        return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"),
                                   page(QStringLiteral("参保须知"), QStringLiteral("<p>投保年龄为0-17周岁,保险期为一年。</p><p><code>%1</code></p>")
                                                                   .arg(query.toString(QUrl::FullyDecoded).toHtmlEscaped())));
    });
}
