#include "DevServerInfoPages.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {
QByteArray page(const QString &title, const QString &body)
{
    return QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;margin:16px;color:#333;line-height:1.5}"
                          "h1{font-size:20px;color:#2f7cc0}a{color:#2f7cc0}li{margin:12px 0}"
                          "code{word-break:break-all}</style></head><body>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

const QStringList kArticles{QStringLiteral("冬季带娃出行注意事项"), QStringLiteral("手表定位更准的三个小技巧"),
                            QStringLiteral("新学期安全教育指南")};

QByteArray newsList()
{
    QString items;
    for (int i = 0; i < kArticles.size(); ++i)
        items += QStringLiteral("<li><a id=\"article%1\" href=\"article-%1.html\">%2</a></li>").arg(i + 1).arg(kArticles.at(i));
    return page(QStringLiteral("资讯"), QStringLiteral("<h1>资讯</h1><ul>%1</ul>").arg(items));
}

QByteArray findPage(const QString &phone)
{
    const QString who = phone.isEmpty() ? QStringLiteral("未登录") : phone;
    return page(QStringLiteral("发现"),
                QStringLiteral("<h1>发现</h1><p id=\"phone\">手机号：%1</p><ul>"
                               "<li><a id=\"listen\" href=\"partner/listen/tales.html\">听故事</a></li>"
                               "<li><a id=\"doctor\" href=\"partner/doctor/ask.html\">问医生</a></li>"
                               "<li><a id=\"disease\" href=\"partner/health/hezuodisease/cold.html\">健康百科</a></li>"
                               "<li><a id=\"hezuo\" href=\"partner/health/hezuo/find.html\">找医生</a></li>"
                               "<li><a id=\"other\" href=\"article-1.html\">今日推荐</a></li></ul>")
                    .arg(who));
}
} // namespace

std::optional<QByteArray> DevServerInfoPages::newsPage(const QString &name)
{
    static const QRegularExpression find(QStringLiteral("^find-(\\d{0,20})\\.html$"));
    static const QRegularExpression article(QStringLiteral("^article-(\\d)\\.html$"));
    if (name == QLatin1String("newList.html"))
        return newsList();
    if (const QRegularExpressionMatch m = find.match(name); m.hasMatch())
        return findPage(m.captured(1));
    if (const QRegularExpressionMatch m = article.match(name); m.hasMatch()) {
        const int index = m.captured(1).toInt() - 1;
        if (index >= 0 && index < kArticles.size())
            return page(kArticles.at(index), QStringLiteral("<h1>%1</h1><p>露维塔编辑部为您整理的育儿小知识。</p>")
                                                 .arg(kArticles.at(index)));
    }
    return std::nullopt;
}

void DevServerInfoPages::registerRoutes(QHttpServer &server)
{
    const QList<QPair<QString, QString>> partners{
        {QStringLiteral("listen"), QStringLiteral("听故事")},
        {QStringLiteral("doctor"), QStringLiteral("问医生")},
        {QStringLiteral("health/hezuodisease"), QStringLiteral("健康百科")},
        {QStringLiteral("health/hezuo"), QStringLiteral("找医生")},
    };
    for (const auto &[folder, title] : partners) {
        const QString path = QStringLiteral("/news/partner/%1/").arg(folder);
        const QString shown = title; // clang does not capture structured bindings
        server.route(path + QStringLiteral("<arg>"), [this, path, shown](const QString &name) {
            mRequests.append(path + name);
            return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"),
                                       page(QStringLiteral("合作方页面"),
                                            QStringLiteral("<h1>%1</h1><p>合作方服务页面。</p>").arg(shown)));
        });
    }
    server.route(QStringLiteral("/faq/complain-mobile.html"), [this](const QHttpServerRequest &request) {
        const QUrlQuery query(request.url());
        mRequests.append(QStringLiteral("/faq/complain-mobile.html?") + query.toString(QUrl::FullyEncoded));
        QString rows;
        for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
            rows += QStringLiteral("<li><b>%1</b> = <code>%2</code></li>").arg(key.toHtmlEscaped(), value.toHtmlEscaped());
        return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"),
                                   page(QStringLiteral("意见反馈"),
                                        QStringLiteral("<h1>投诉与建议</h1><p>收到的参数：</p><ul>%1</ul>").arg(rows)));
    });
}
