#include "DevServerNewsPages.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {
QByteArray page(const QString &title, const QString &body, const QString &script = {})
{
    const QString head = title.isNull() ? QString() : QStringLiteral("<title>%1</title>").arg(title);
    return QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\">%1"
                          "<style>body{font-family:sans-serif;margin:16px;color:#333;line-height:1.5}"
                          "h1{font-size:20px;color:#2f7cc0}a{color:#2f7cc0}"
                          "li{margin:10px 0}.bottom{position:fixed;left:0;right:0;bottom:0;height:73px;"
                          "background:#2f7cc0;color:white;display:block;text-align:center;line-height:73px}"
                          "</style></head><body>%2<script>%3</script></body></html>")
        .arg(head, body, script)
        .toUtf8();
}

QString instructions(const QString &model)
{
    return QStringLiteral("<h1>使用说明</h1><p>%1</p><ol><li>长按开机键三秒开机。</li>"
                          "<li>在应用中扫描手表二维码绑定。</li><li>绑定后即可查看定位、语音与设置。</li></ol>")
        .arg(model);
}
} // namespace

void DevServerNewsPages::registerRoutes(QHttpServer &server)
{
    const QString prefix = QLatin1String(kPrefix);
    mPages = {
        {"user_protocol.html",
         page(QStringLiteral("用户协议"),
              QStringLiteral("<h1>用户协议</h1><p>欢迎使用露维塔手表。本协议说明您使用本应用和手表服务的权利与义务。</p>"
                             "<p>一、请妥善保管账号和密码。</p><p>二、手表的位置与语音信息仅用于为您提供服务。</p>"
                             "<p>三、请勿在未经监护人同意的情况下追踪他人。</p>"))},
        {"messageList.html",
         page(QStringLiteral("公告"),
              QStringLiteral("<h1>公告</h1><ul><li><a id=\"first\" href=\"%1message.html\">系统维护通知</a></li>"
                             "<li><a href=\"%1message.html\">新版本功能介绍</a></li></ul>")
                  .arg(prefix))},
        {"message.html",
         page(QStringLiteral("系统维护通知"),
              QStringLiteral("<h1>系统维护通知</h1><p>服务器将于本周日凌晨二点至四点维护，期间定位可能延迟。</p>"))},
        {"position.html",
         page(QStringLiteral("定位说明"),
              QStringLiteral("<h1>定位说明</h1><p>手表在户外通过卫星定位，在室内通过无线网络和基站定位，"
                             "室内位置可能有数百米偏差。</p>"))},
        {"position_en.html",
         page(QStringLiteral("Location help"),
              QStringLiteral("<h1>Location help</h1><p>Outdoors the watch uses satellites; indoors it uses "
                             "WiFi and cell towers, which may be off by a few hundred metres.</p>"))},
        {"rx_instructions.html", page(QStringLiteral("使用说明"), instructions(QStringLiteral("RX27")))},
        {"old_instructions.html", page(QStringLiteral("使用说明"), instructions(QStringLiteral("经典款")))},
        {"use_instructions.html", page(QStringLiteral("使用说明"), instructions(QStringLiteral("标准款")))},
        {"P3704C_instructions.html", page(QStringLiteral("使用说明"), instructions(QStringLiteral("P3704C")))},
        {"partner/radio.html",
         page(QStringLiteral("点播电台"),
              QStringLiteral("<h1>儿童电台</h1><ul><li>晚安故事</li><li>儿歌精选</li><li>科学小问答</li></ul>"
                             "<a class=\"bottom\" href=\"%1partner/app.html\">下载合作方应用</a>")
                  .arg(prefix))},
        {"partner/story.html",
         page(QStringLiteral("听故事台"),
              QStringLiteral("<h1>听故事</h1><ul><li>三只小猪</li><li>龟兔赛跑</li><li>小马过河</li></ul>"
                             "<a class=\"bottom\" href=\"%1partner/app.html\">下载合作方应用</a>")
                  .arg(prefix))},
        {"partner/app.html", page(QStringLiteral("Partner app"), QStringLiteral("<p>partner app</p>"))},
        {"test/links.html",
         page(QStringLiteral("Links"), QStringLiteral("<a id=\"next\" href=\"%1test/second.html\" "
                                                      "style=\"display:block;height:200px\">next</a>")
                                           .arg(prefix))},
        {"test/second.html",
         page(QStringLiteral("Second"), QStringLiteral("<a id=\"third\" href=\"%1test/third.html\">third</a>").arg(prefix))},
        {"test/third.html", page(QStringLiteral("Third"), QStringLiteral("<p>third</p>"))},
        {"test/untitled.html", page(QString(), QStringLiteral("<p>a page without a title</p>"))},
        {"test/qt-probe.html",
         page(QStringLiteral("probing"), {},
              QStringLiteral("document.title = (typeof qt === 'undefined') ? 'no-qt' : 'qt';"))},
        {"test/file-probe.html",
         page(QStringLiteral("probing"), {},
              QStringLiteral("fetch('file:///etc/hostname').then(function(r){return r.text();})"
                             ".then(function(){document.title='file-read';},function(){document.title='file-refused';});"))},
        {"test/blank-target.html",
         page(QStringLiteral("Blank target"),
              QStringLiteral("<a id=\"blank\" target=\"_blank\" href=\"%1test/second.html\" "
                             "style=\"display:block;height:200px\">new window</a>")
                  .arg(prefix))},
        {"test/position.html",
         page(QStringLiteral("probing"), {},
              QStringLiteral("navigator.geolocation.getCurrentPosition(function(){document.title='position-granted';},"
                             "function(){document.title='position-denied';});"
                             "setTimeout(function(){if(document.title==='probing')document.title='position-none';},3000);"))},
        {"test/alert.html",
         page(QStringLiteral("alerting"), {},
              QStringLiteral("alert('来自页面的提示'); document.title = 'after-alert';"))},
        {"test/bottom-link.html",
         page(QStringLiteral("Bottom link"),
              QStringLiteral("<a id=\"bottom\" class=\"bottom\" href=\"%1test/second.html\">bottom</a>").arg(prefix))},
    };

    auto serve = [this](const QString &name) {
        mRequests.append(QLatin1String(kPrefix) + name);
        const auto found = mPages.constFind(name);
        if (found != mPages.constEnd())
            return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), found.value());
        if (const std::optional<QByteArray> more = mMorePages ? mMorePages(name) : std::nullopt)
            return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), *more);
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    };
    server.route(prefix + QStringLiteral("<arg>"), [serve](const QString &name) { return serve(name); });
    server.route(prefix + QStringLiteral("partner/<arg>"),
                 [serve](const QString &name) { return serve(QStringLiteral("partner/") + name); });
    server.route(prefix + QStringLiteral("test/<arg>"), [this, serve](const QString &name) {
        // A redirect out of the web, which the page must not follow.
        if (name == QLatin1String("file-redirect")) {
            mRequests.append(QLatin1String(kPrefix) + QStringLiteral("test/file-redirect"));
            QHttpServerResponse response(QHttpServerResponse::StatusCode::Found);
            response.setHeader(QByteArrayLiteral("Location"), QByteArrayLiteral("file:///etc/passwd"));
            return response;
        }
        return serve(QStringLiteral("test/") + name);
    });
}
