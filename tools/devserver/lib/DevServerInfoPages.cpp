/*
 * Builds HTML pages in Chinese or English and serves some of them. newsPage() only turns a file
 * name into a page's bytes, or into nothing; answering the request and recording it are left to
 * its caller. registerRoutes() serves the partner pages and the complaint page itself, and those
 * handlers append to mRequests before they build the answer. The article texts lie in two static
 * lists, one for each language, which the news list, the article pages and the last entry of the
 * discovery page share. The markup around the texts comes from DevServerPageStyle.
 */
#include "DevServerInfoPages.h"

#include "DevServerPageStyle.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRegularExpression>
#include <QUrlQuery>

#include <array>

namespace {
using Style = DevServerPageStyle;

// newsList() puts the title, summary and date into its markup as they stand, so they must already
// be valid HTML text: a literal "&" or "<" has to be written as an entity here.
struct Article {
    QString title;
    QString date;
    QString summary;
    // Ready HTML paragraphs, placed in the article page's card without escaping.
    QString body;
};

// An article's place in this list is its address: the first is article-1.html, the second
// article-2.html. Reordering the list therefore changes what existing links show. It must not
// become empty, because findPage() takes its first().
const QList<Article> &articles()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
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

// The same articles for a browser that asks for English.
const QList<Article> &englishArticles()
{
    // Keep the same articles in the same order as in articles(): the page name carries only a
    // number, so article-2.html has to be the location tips in both languages.
    static const QList<Article> all{
        {QStringLiteral("Out and about with children in winter"), QStringLiteral("12 December"),
         QStringLiteral("Keep warm, drink plenty of water and stay together."),
         QStringLiteral("<p>Winter days are short. When you go out with your child, dress them in a brightly coloured coat "
                        "and agree beforehand on a place to meet if you lose each other.</p>"
                        "<p>Before you leave, check that the watch is charged, and set safe zones in the app for the places "
                        "you often go.</p>")},
        {QStringLiteral("Three tips for a more accurate watch location"), QStringLiteral("8 December"),
         QStringLiteral("Turn on WiFi, keep it on the wrist, keep it up to date."),
         QStringLiteral("<p>1. Turn on the watch's WiFi positioning: indoor locations become more accurate.</p>"
                        "<p>2. Have your child wear the watch on the wrist rather than keep it in a school bag.</p>"
                        "<p>3. Update the watch's firmware when a new version comes out.</p>")},
        {QStringLiteral("Staying safe in the new school term"), QStringLiteral("1 September"),
         QStringLiteral("Practise with your child what to do in danger."),
         QStringLiteral("<p>Teach your child their parents' phone numbers, and to press and hold the watch's SOS key "
                        "when in danger.</p>")},
    };
    return all;
}

// Both newsList() and newsPage() choose their list here, so the numbers in the links and the
// numbers looked up refer to the same list.
const QList<Article> &articlesIn(bool english)
{
    return english ? englishArticles() : articles();
}

// The byline under an article's date.
QString editors(bool english)
{
    return english ? QStringLiteral("Luvetra editors") : QStringLiteral("露维塔编辑部");
}

QByteArray newsList(bool english)
{
    QString items;
    for (int i = 0; i < articlesIn(english).size(); ++i) {
        const Article &article = articlesIn(english).at(i);
        // The number is filled in first and replaces both "%1" marks, giving id "article1" and
        // link "article-1.html" for i = 0. The four texts then go in with a single arg() call,
        // which fills "%2" to "%5" in one pass, so a percent sign in an article's text is not
        // taken for a mark.
        items += Style::card(QStringLiteral("<h2><a id=\"article%1\" href=\"article-%1.html\">%2</a></h2><p>%3</p>"
                                            "<div class=\"meta\">%4 · %5</div>")
                                 .arg(i + 1)
                                 .arg(article.title, article.summary, article.date, editors(english)));
    }
    if (english)
        return Style::page(QStringLiteral("News"), Style::band(QStringLiteral("News"), QStringLiteral("Parenting and safety tips")) + items);
    return Style::page(QStringLiteral("资讯"), Style::band(QStringLiteral("资讯"), QStringLiteral("育儿与安全小知识")) + items);
}

// The discovery tab's entries: element id, link, name and the line under it, Chinese then English.
struct FindEntry {
    // Plain Latin-1, since findPage() reads it through QLatin1String; it becomes the id of the
    // entry's link element.
    const char *id;
    // Relative to the folder of the discovery page. With that page under "/news/", the
    // "partner/..." links reach the routes set up in registerRoutes().
    QString href;
    QString name;
    QString line;
    QString englishName;
    QString englishLine;
};

// phone goes into the markup unescaped. newsPage() passes only what its pattern captured, at most
// 20 digits, so a new caller has to keep to digits or escape the text.
QByteArray findPage(const QString &phone, bool english)
{
    // An empty phone, as from "find-.html", means nobody is logged in; the page then shows those
    // words in the number's place.
    const QString who = !phone.isEmpty() ? phone : english ? QStringLiteral("not logged in") : QStringLiteral("未登录");
    // The folders in the first four links must match the partners list in registerRoutes(). The
    // last entry leads to article-1.html and takes its line from the first article of each list,
    // so it follows a change of that article.
    const QList<FindEntry> entries{
        {"listen", QStringLiteral("partner/listen/tales.html"), QStringLiteral("听故事"), QStringLiteral("睡前故事与儿歌"),
         QStringLiteral("Stories"), QStringLiteral("Bedtime stories and songs")},
        {"doctor", QStringLiteral("partner/doctor/ask.html"), QStringLiteral("问医生"), QStringLiteral("儿科医生在线解答"),
         QStringLiteral("Ask a doctor"), QStringLiteral("Children's doctors answer online")},
        {"disease", QStringLiteral("partner/health/hezuodisease/cold.html"), QStringLiteral("健康百科"),
         QStringLiteral("常见病的护理"), QStringLiteral("Health guide"), QStringLiteral("Caring for common illnesses")},
        {"hezuo", QStringLiteral("partner/health/hezuo/find.html"), QStringLiteral("找医生"), QStringLiteral("附近的儿科门诊"),
         QStringLiteral("Find a doctor"), QStringLiteral("Children's clinics near you")},
        {"other", QStringLiteral("article-1.html"), QStringLiteral("今日推荐"), articles().first().title,
         QStringLiteral("Today's pick"), englishArticles().first().title},
    };
    QString items;
    for (const FindEntry &entry : entries)
        items += QStringLiteral("<li><a id=\"%1\" href=\"%2\">%3</a><div class=\"meta\">%4</div></li>")
                     .arg(QLatin1String(entry.id), entry.href, english ? entry.englishName : entry.name,
                          english ? entry.englishLine : entry.line);
    const QString title = english ? QStringLiteral("Discover") : QStringLiteral("发现");
    // This text has a "%1" of its own, which is filled with the number before the result goes into
    // the span below.
    const QString phoneLine = english ? QStringLiteral("Phone: %1") : QStringLiteral("手机号：%1");
    return Style::page(title, Style::band(title, QStringLiteral("<span id=\"phone\">%1</span>").arg(phoneLine.arg(who)))
                                  + Style::card(QStringLiteral("<ul class=\"list\">%1</ul>").arg(items)));
}

// The watches the complaint page's query names, as list rows; a row saying none when it names none.
QString complaintWatches(const QUrlQuery &query, const QString &none)
{
    // Decoded fully, so an escaped comma (%2C) separates items like a plain one. A missing key
    // gives an empty string and so an empty list.
    const auto value = [&query](const char *key) { return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded); };
    // The two lists are paired by position after empty parts are dropped: "imei=11,22&tp=A" gives
    // the rows 11 with A and 22 with "null".
    const QStringList imeis = value("imei").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList products = value("tp").split(QLatin1Char(','), Qt::SkipEmptyParts);
    QString watches;
    // The number of rows follows the imeis; surplus products are ignored. Both values come from
    // the request, so they are escaped before they enter the markup.
    for (qsizetype i = 0; i < imeis.size(); ++i)
        watches += QStringLiteral("<li>%1<div class=\"meta\">%2</div></li>")
                       .arg(imeis.at(i).toHtmlEscaped(), products.value(i, QStringLiteral("null")).toHtmlEscaped());
    return watches.isEmpty() ? QStringLiteral("<li class=\"meta\">%1</li>").arg(none) : watches;
}

// The complaint form's words, Chinese or English.
struct ComplaintWords {
    // complaintWords() fills these members by position. A member added or moved here needs the
    // same change in both language tables, and as nearly all are strings, two swapped texts would
    // still build.
    QString title;
    QString heading;
    QString subline;
    QString kindsHeading;
    QStringList kinds;
    QString descriptionHeading;
    // Shown as the text of a box, not as an input's placeholder, and so is phonePrompt.
    QString descriptionPrompt;
    QString phonePrompt;
    QString watchesHeading;
    QString noWatch;
    QString submit;
    // The word in front of the app's version in the page's last line.
    QString version;
};

// Both tables are built on the first call, whichever language is asked for, and stay for the
// program's life, so callers may hold the reference.
const ComplaintWords &complaintWords(bool english)
{
    static const ComplaintWords chinese{
        QStringLiteral("意见反馈"), QStringLiteral("投诉与建议"), QStringLiteral("我们会在两个工作日内回复您"), QStringLiteral("问题类型"),
        {QStringLiteral("定位不准"), QStringLiteral("无法通话"), QStringLiteral("充电问题"), QStringLiteral("应用闪退"), QStringLiteral("其他")},
        QStringLiteral("问题描述"), QStringLiteral("请描述您遇到的问题"), QStringLiteral("联系电话（选填）"), QStringLiteral("您的手表"),
        QStringLiteral("未绑定手表"), QStringLiteral("提交"), QStringLiteral("版本")};
    static const ComplaintWords inEnglish{
        QStringLiteral("Feedback"), QStringLiteral("Complaints and suggestions"), QStringLiteral("We will reply within two working days"),
        QStringLiteral("What is it about?"),
        {QStringLiteral("Wrong location"), QStringLiteral("Cannot call"), QStringLiteral("Charging"), QStringLiteral("App crashes"),
         QStringLiteral("Something else")},
        QStringLiteral("Tell us more"), QStringLiteral("Describe the problem you had"), QStringLiteral("Your phone number (optional)"),
        QStringLiteral("Your watches"), QStringLiteral("No watch linked"), QStringLiteral("Send"), QStringLiteral("version")};
    return english ? inEnglish : chinese;
}

// The complaint form the FAQ host shows, with the watches the query names.
QByteArray complaintPage(const QUrlQuery &query, bool english)
{
    const ComplaintWords &words = complaintWords(english);
    // What this returns is raw text from the request; each use below escapes it. The texts from
    // words are fixed and go in as they are.
    const auto value = [&query](const char *key) { return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded); };
    QString kinds;
    for (const QString &kind : words.kinds)
        kinds += QStringLiteral("<span class=\"tag\">%1</span>").arg(kind);
    // The fields are plain boxes and the button is a link without a target, so the page sends
    // nothing. The last line joins the query's "os" and "v": "os=ios&v=2.1" reads "ios · version
    // 2.1" in English. Texts that share a template go in with one arg() call, so a percent sign in
    // a query value stays as it is.
    return Style::page(
        words.title,
        Style::band(words.heading, words.subline) + Style::card(QStringLiteral("<h2>%1</h2>").arg(words.kindsHeading) + kinds)
            + Style::card(QStringLiteral("<h2>%1</h2><div class=\"field\" style=\"height:90px\">%2</div>"
                                         "<div class=\"field\">%3</div>")
                              .arg(words.descriptionHeading, words.descriptionPrompt, words.phonePrompt))
            + Style::card(QStringLiteral("<h2>%1</h2><ul class=\"list\">%2</ul>")
                              .arg(words.watchesHeading, complaintWatches(query, words.noWatch)))
            + QStringLiteral("<a class=\"button\">%1</a><p class=\"meta\">%2 · %3 %4</p>")
                  .arg(words.submit, value("os").toHtmlEscaped(), words.version, value("v").toHtmlEscaped()));
}

// A partner's page on the news host, under the partner's own name.
QByteArray partnerPage(const QString &name, bool english)
{
    // The name arrives already in the chosen language; english only picks the words around it.
    if (english)
        return Style::page(QStringLiteral("Partner page"), Style::band(name, QStringLiteral("A partner's service"))
                                                                + Style::card(QStringLiteral("<p>The partner's service page.</p>")));
    return Style::page(QStringLiteral("合作方页面"),
                       Style::band(name, QStringLiteral("合作方服务")) + Style::card(QStringLiteral("<p>合作方服务页面。</p>")));
}
} // namespace

// Names are compared whole and case matters. A name that fits no pattern, or an article number
// outside the list, gives nullopt, so the caller can tell an unknown page from an empty one.
std::optional<QByteArray> DevServerInfoPages::newsPage(const QString &name, bool english)
{
    // Zero digits are allowed on purpose of the logged-out page: "find-.html" matches with an
    // empty capture.
    static const QRegularExpression find(QStringLiteral("^find-(\\d{0,20})\\.html$"));
    // One digit only, so a tenth article could be listed by newsList() but not opened until this
    // pattern is widened.
    static const QRegularExpression article(QStringLiteral("^article-(\\d)\\.html$"));
    if (name == QLatin1String("newList.html"))
        return newsList(english);
    if (const QRegularExpressionMatch m = find.match(name); m.hasMatch())
        return findPage(m.captured(1), english);
    if (const QRegularExpressionMatch m = article.match(name); m.hasMatch()) {
        // Page numbers count from 1 and the list from 0: "article-3" gives index 2. "article-0"
        // gives -1 and "article-4" gives 3, and with three articles the range check turns both
        // away.
        const int index = m.captured(1).toInt() - 1;
        const QList<Article> &all = articlesIn(english);
        if (index >= 0 && index < all.size())
            return Style::page(all.at(index).title,
                               Style::band(all.at(index).title, all.at(index).date + QStringLiteral(" · ") + editors(english))
                                   + Style::card(all.at(index).body));
    }
    return std::nullopt;
}

// The handlers keep this pointer and write to mRequests, so the object must live as long as the
// server can still call them.
void DevServerInfoPages::registerRoutes(QHttpServer &server)
{
    // Each partner's folder and its name, in Chinese and in English.
    const QList<std::array<QString, 3>> partners{
        {QStringLiteral("listen"), QStringLiteral("听故事"), QStringLiteral("Stories")},
        {QStringLiteral("doctor"), QStringLiteral("问医生"), QStringLiteral("Ask a doctor")},
        {QStringLiteral("health/hezuodisease"), QStringLiteral("健康百科"), QStringLiteral("Health guide")},
        {QStringLiteral("health/hezuo"), QStringLiteral("找医生"), QStringLiteral("Find a doctor")},
    };
    for (const std::array<QString, 3> &partner : partners) {
        const QString path = QStringLiteral("/news/partner/%1/").arg(partner[0]);
        // The handler holds its own copy of path and partner, because the list and the loop
        // variable are gone by the time a request comes. The slash that ends path keeps
        // "health/hezuo/" apart from "health/hezuodisease/".
        server.route(path + QStringLiteral("<arg>"), [this, path, partner](const QString &name, const QHttpServerRequest &request) {
            // Every file name in a partner's folder gets the same page; the name shows up only in
            // this record, such as "/news/partner/listen/tales.html".
            mRequests.append(path + name);
            const bool english = Style::asksEnglish(request);
            return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"),
                                       partnerPage(english ? partner[2] : partner[1], english));
        });
    }
    server.route(QStringLiteral("/faq/complain-mobile.html"), [this](const QHttpServerRequest &request) {
        const QUrlQuery query(request.url());
        // The query is recorded in its percent-encoded form, and the "?" is there even when the
        // query is empty.
        mRequests.append(QStringLiteral("/faq/complain-mobile.html?") + query.toString(QUrl::FullyEncoded));
        return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), complaintPage(query, Style::asksEnglish(request)));
    });
}
