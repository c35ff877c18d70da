#include "DevServerInfoPages.h"

#include "DevServerPageStyle.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {
using Style = DevServerPageStyle;

struct Article {
    QString title;
    QString date;
    QString summary;
    QString body;
};

const QList<Article> &articles()
{
    static const QList<Article> all{
        {QStringLiteral("冬季带娃出行注意事项"), QStringLiteral("12月12日"), QStringLiteral("保暖、补水、防走失，三件事记心上。"),
         QStringLiteral("<p>冬季天黑得早，带孩子外出时请给孩子穿上颜色鲜艳的外套，并提前约定走散后的集合地点。</p>"
                        "<p>出门前确认手表电量充足，在应用中为常去的地方设置安全区域。</p>")},
        {QStringLiteral("手表定位更准的三个小技巧"), QStringLiteral("12月8日"), QStringLiteral("开启无线网络、保持佩戴、及时更新。"),
         QStringLiteral("<p>一、开启手表的无线网络定位，室内位置更准确。</p><p>二、让孩子把手表戴在手腕上，不要放进书包。</p>"
                        "<p>三、及时更新手表固件。</p>")},
        {QStringLiteral("新学期安全教育指南"), QStringLiteral("9月1日"), QStringLiteral("和孩子一起练习遇到危险时怎么办。"),
         QStringLiteral("<p>教孩子记住家长的电话号码，遇到危险时长按手表的求救键。</p>")},
    };
    return all;
}

QByteArray newsList()
{
    QString items;
    for (int i = 0; i < articles().size(); ++i) {
        const Article &article = articles().at(i);
        items += Style::card(QStringLiteral("<h2><a id=\"article%1\" href=\"article-%1.html\">%2</a></h2><p>%3</p>"
                                            "<div class=\"meta\">%4 · 露维塔编辑部</div>")
                                 .arg(i + 1)
                                 .arg(article.title, article.summary, article.date));
    }
    return Style::page(QStringLiteral("资讯"), Style::band(QStringLiteral("资讯"), QStringLiteral("育儿与安全小知识")) + items);
}

QByteArray findPage(const QString &phone)
{
    const QString who = phone.isEmpty() ? QStringLiteral("未登录") : phone;
    const auto entry = [](const char *id, const QString &href, const QString &name, const QString &line) {
        return QStringLiteral("<li><a id=\"%1\" href=\"%2\">%3</a><div class=\"meta\">%4</div></li>")
            .arg(QLatin1String(id), href, name, line);
    };
    return Style::page(
        QStringLiteral("发现"),
        Style::band(QStringLiteral("发现"), QStringLiteral("<span id=\"phone\">手机号：%1</span>").arg(who))
            + Style::card(QStringLiteral("<ul class=\"list\">%1%2%3%4%5</ul>")
                              .arg(entry("listen", QStringLiteral("partner/listen/tales.html"), QStringLiteral("听故事"),
                                         QStringLiteral("睡前故事与儿歌")),
                                   entry("doctor", QStringLiteral("partner/doctor/ask.html"), QStringLiteral("问医生"),
                                         QStringLiteral("儿科医生在线解答")),
                                   entry("disease", QStringLiteral("partner/health/hezuodisease/cold.html"),
                                         QStringLiteral("健康百科"), QStringLiteral("常见病的护理")),
                                   entry("hezuo", QStringLiteral("partner/health/hezuo/find.html"), QStringLiteral("找医生"),
                                         QStringLiteral("附近的儿科门诊")),
                                   entry("other", QStringLiteral("article-1.html"), QStringLiteral("今日推荐"),
                                         articles().first().title))));
}

// The complaint form the FAQ host shows, with the watches the query names.
QByteArray complaintPage(const QUrlQuery &query)
{
    const auto value = [&query](const char *key) { return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded); };
    const QStringList imeis = value("imei").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList products = value("tp").split(QLatin1Char(','), Qt::SkipEmptyParts);
    QString watches;
    for (qsizetype i = 0; i < imeis.size(); ++i)
        watches += QStringLiteral("<li>%1<div class=\"meta\">%2</div></li>")
                       .arg(imeis.at(i).toHtmlEscaped(), products.value(i, QStringLiteral("null")).toHtmlEscaped());
    if (watches.isEmpty())
        watches = QStringLiteral("<li class=\"meta\">未绑定手表</li>");
    QString kinds;
    for (const QString &kind : {QStringLiteral("定位不准"), QStringLiteral("无法通话"), QStringLiteral("充电问题"),
                                QStringLiteral("应用闪退"), QStringLiteral("其他")})
        kinds += QStringLiteral("<span class=\"tag\">%1</span>").arg(kind);
    return Style::page(
        QStringLiteral("意见反馈"),
        Style::band(QStringLiteral("投诉与建议"), QStringLiteral("我们会在两个工作日内回复您"))
            + Style::card(QStringLiteral("<h2>问题类型</h2>") + kinds)
            + Style::card(QStringLiteral("<h2>问题描述</h2><div class=\"field\" style=\"height:90px\">请描述您遇到的问题</div>"
                                         "<div class=\"field\">联系电话（选填）</div>"))
            + Style::card(QStringLiteral("<h2>您的手表</h2><ul class=\"list\">%1</ul>").arg(watches))
            + QStringLiteral("<a class=\"button\">提交</a><p class=\"meta\">%1 · 版本 %2</p>")
                  .arg(value("os").toHtmlEscaped(), value("v").toHtmlEscaped()));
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
        if (index >= 0 && index < articles().size())
            return Style::page(articles().at(index).title,
                               Style::band(articles().at(index).title, articles().at(index).date + QStringLiteral(" · 露维塔编辑部"))
                                   + Style::card(articles().at(index).body));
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
                                       Style::page(QStringLiteral("合作方页面"),
                                                   Style::band(shown, QStringLiteral("合作方服务"))
                                                       + Style::card(QStringLiteral("<p>合作方服务页面。</p>"))));
        });
    }
    server.route(QStringLiteral("/faq/complain-mobile.html"), [this](const QHttpServerRequest &request) {
        const QUrlQuery query(request.url());
        mRequests.append(QStringLiteral("/faq/complain-mobile.html?") + query.toString(QUrl::FullyEncoded));
        return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), complaintPage(query));
    });
}
