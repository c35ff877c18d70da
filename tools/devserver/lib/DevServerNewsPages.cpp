/*
 * Serves a fixed set of small HTML pages in Chinese and, for some names, in English: agreements,
 * notices, watch instructions, partner pages and pages that probe how a web view behaves.
 * registerRoutes builds the pages once as finished bytes in two tables keyed by the path after the
 * prefix, then installs three routes that share one lookup. A request is first recorded, then
 * answered from the English table if it asks for English, then from the main table, then from the
 * optional mMorePages callback, and otherwise with 404.
 */
#include "DevServerNewsPages.h"

#include "DevServerPageStyle.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {
QByteArray page(const QString &title, const QString &body, const QString &script = {})
{
    return DevServerPageStyle::page(title, body, script);
}

// The model appears in the band alone; the two cards are the same for each watch. The text is
// joined with + and not passed through arg(), so the percent sign in "20%" needs no care and the
// model name is inserted as it stands, as HTML.
QString instructions(const QString &model)
{
    return DevServerPageStyle::band(QStringLiteral("使用说明"), model)
           + DevServerPageStyle::card(QStringLiteral("<h2>开机与绑定</h2><ol><li>长按开机键三秒开机。</li>"
                                                     "<li>在应用中扫描手表二维码绑定。</li>"
                                                     "<li>绑定后即可查看定位、语音与设置。</li></ol>"))
           + DevServerPageStyle::card(QStringLiteral("<h2>充电</h2><p>使用随表附带的磁吸充电线，充满约需两小时。"
                                                     "电量低于20%时应用会提醒您。</p>"));
}

// The English counterpart of instructions, with the same two cards in the same order. A change to
// the steps or the charging advice in one has to be made in the other too, as nothing ties the two
// texts together.
QString englishInstructions(const QString &model)
{
    return DevServerPageStyle::band(QStringLiteral("Instructions"), model)
           + DevServerPageStyle::card(QStringLiteral("<h2>Switching on and linking</h2><ol>"
                                                     "<li>Press and hold the power key for three seconds.</li>"
                                                     "<li>Scan the watch's QR code in the app to link it.</li>"
                                                     "<li>Once linked, you can see its location, send voice messages and "
                                                     "change its settings.</li></ol>"))
           + DevServerPageStyle::card(QStringLiteral("<h2>Charging</h2><p>Use the magnetic cable that comes with the watch; "
                                                     "a full charge takes about two hours. The app lets you know when the "
                                                     "battery drops below 20%.</p>"));
}
} // namespace

// Fills both tables before it adds the routes, so a request cannot meet a half-built set. The
// route handlers keep a pointer to this object and read its tables, its callback and its request
// list at each request, so the object must outlive the server's use of these routes.
void DevServerNewsPages::registerRoutes(QHttpServer &server)
{
    // The links in the pages and the routes below are built from this one prefix, so they stay in
    // step if it changes, and a link works the same from a page under partner/ or test/ as from
    // the top level. Names are joined straight to it, so the prefix must bring its own closing
    // slash.
    const QString prefix = QLatin1String(kPrefix);
    // Keys include the folder, as in "partner/sale.html", because the lookup gets them that way.
    // One arg(prefix) call fills each %1 in its text, both links of messageList.html for instance,
    // so a text that goes through arg() must not hold another percent sign followed by a digit. In
    // test/alert.html the title changes after alert() returns, so "after-alert" shows that the
    // dialog was closed. In test/bridge.html one callAll() adds 7 to calls: five named handlers,
    // the nameless one and the one with 70,000 characters.
    mPages = {
        {"user_protocol.html",
         page(QStringLiteral("用户协议"),
              DevServerPageStyle::band(QStringLiteral("用户协议"), QStringLiteral("更新日期：2026年1月1日"))
                  + DevServerPageStyle::card(QStringLiteral(
                      "<p>欢迎使用露维塔手表。本协议说明您使用本应用和手表服务的权利与义务。</p>"
                      "<h2>一、账号安全</h2><p>请妥善保管账号和密码，不要告诉他人。</p>"
                      "<h2>二、个人信息</h2><p>手表的位置与语音信息仅用于为您提供服务。</p>"
                      "<h2>三、合理使用</h2><p>请勿在未经监护人同意的情况下追踪他人。</p>")))},
        {"messageList.html",
         page(QStringLiteral("公告"),
              DevServerPageStyle::band(QStringLiteral("公告"))
                  + DevServerPageStyle::card(
                      QStringLiteral("<ul class=\"list\"><li><a id=\"first\" href=\"%1message.html\">系统维护通知</a>"
                                     "<div class=\"meta\">12月14日</div></li>"
                                     "<li><a href=\"%1message.html\">新版本功能介绍</a><div class=\"meta\">12月1日</div></li></ul>")
                          .arg(prefix)))},
        {"message.html",
         page(QStringLiteral("系统维护通知"),
              DevServerPageStyle::band(QStringLiteral("系统维护通知"), QStringLiteral("12月14日 · 露维塔客服"))
                  + DevServerPageStyle::card(QStringLiteral("<p>服务器将于本周日凌晨二点至四点维护，期间定位可能延迟。</p>"
                                                            "<p>给您带来不便，敬请谅解。</p>")))},
        {"position.html",
         page(QStringLiteral("定位说明"),
              DevServerPageStyle::band(QStringLiteral("定位说明"))
                  + DevServerPageStyle::card(QStringLiteral("<p>手表在户外通过卫星定位，在室内通过无线网络和基站定位，"
                                                            "室内位置可能有数百米偏差。</p>")))},
        {"position_en.html",
         page(QStringLiteral("Location help"),
              DevServerPageStyle::band(QStringLiteral("Location help"))
                  + DevServerPageStyle::card(QStringLiteral("<p>Outdoors the watch uses satellites; indoors it uses "
                                                            "WiFi and cell towers, which may be off by a few hundred metres.</p>")))},
        {"rx_instructions.html", page(QStringLiteral("使用说明"), instructions(QStringLiteral("RX27")))},
        {"old_instructions.html", page(QStringLiteral("使用说明"), instructions(QStringLiteral("经典款")))},
        {"use_instructions.html", page(QStringLiteral("使用说明"), instructions(QStringLiteral("标准款")))},
        {"P3704C_instructions.html", page(QStringLiteral("使用说明"), instructions(QStringLiteral("P3704C")))},
        {"partner/radio.html",
         page(QStringLiteral("点播电台"),
              QStringLiteral("<div class=\"band\"><h1>儿童电台</h1></div><div class=\"card\"><ul class=\"list\"><li>晚安故事</li>"
                             "<li>儿歌精选</li><li>科学小问答</li></ul></div>"
                             "<a class=\"bottom\" href=\"%1partner/app.html\">下载合作方应用</a>")
                  .arg(prefix))},
        {"partner/story.html",
         page(QStringLiteral("听故事台"),
              QStringLiteral("<div class=\"band\"><h1>听故事</h1></div><div class=\"card\"><ul class=\"list\"><li>三只小猪</li>"
                             "<li>龟兔赛跑</li><li>小马过河</li></ul></div>"
                             "<a class=\"bottom\" href=\"%1partner/app.html\">下载合作方应用</a>")
                  .arg(prefix))},
        {"partner/app.html", page(QStringLiteral("Partner app"), QStringLiteral("<p>partner app</p>"))},
        // The story toy's sale page and a second page behind it.
        {"partner/sale.html",
         page(QStringLiteral("vaz故事机"),
              DevServerPageStyle::band(QStringLiteral("vaz 故事机"), QStringLiteral("会讲故事、会陪孩子做游戏"))
                  + DevServerPageStyle::card(QStringLiteral("<h2>vaz 蓝牙故事机</h2><p>三千个儿童故事与儿歌，"
                                                            "萝卜蹲、木头人两个体感游戏。</p>"
                                                            "<p class=\"meta\">颜色：天空蓝 · 樱花粉</p>"))
                  + QStringLiteral("<a id=\"detail\" class=\"button\" href=\"%1partner/sale-detail.html\">"
                                   "查看详情</a>")
                        .arg(prefix))},
        {"partner/sale-detail.html",
         page(QStringLiteral("vaz详情"),
              DevServerPageStyle::band(QStringLiteral("vaz 详情"))
                  + DevServerPageStyle::card(QStringLiteral("<h2>包装清单</h2><ul><li>vaz 故事机一台</li>"
                                                            "<li>充电线一根</li><li>使用说明一份</li></ul>")))},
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
        // A page that alerts 2,000 times as it loads, each alert its own text, then says it is through.
        {"test/alert-flood.html",
         page(QStringLiteral("flooding"), {},
              QStringLiteral("for (var i = 0; i < 2000; ++i) alert('来自页面的提示 ' + i);"
                             " document.title = 'after-flood';"))},
        // A page of the module's script bridge: it counts the "init_finished" calls it gets, the
        // finish calls after each load and the answers to its own calls, and calls every handler
        // (an unknown, a nameless and an oversized call among them) when asked.
        {"test/bridge.html",
         page(QStringLiteral("bridge"),
              QStringLiteral("<a id=\"second\" href=\"%1test/second.html\" style=\"display:block;height:120px\">second</a>")
                  .arg(prefix),
              QStringLiteral(
                  "var state={init:0,answers:0,finish:0,calls:0};"
                  "function show(){document.title='init='+state.init+' answers='+state.answers+' finish='+state.finish"
                  "+' calls='+state.calls;}"
                  "window.iosRerozoduFinish=function(){state.finish++;show();};"
                  "function answered(){state.answers++;show();}"
                  "window.callAll=function(){var b=window.WebViewJavascriptBridge;"
                  "['CallNativeAPI','CallStaticsAPI','copyWeiChatNumber','VoviveviAPI','NoSuchHandler'].forEach("
                  "function(n){b.callHandler(n,{from:'page',name:n},answered);state.calls++;});"
                  "b.callHandler('',{nameless:true},answered);"
                  "b.callHandler('CallNativeAPI','x'.repeat(70000),answered);state.calls+=2;show();};"
                  "if(window.WebViewJavascriptBridge){WebViewJavascriptBridge.registerHandler('VoviveviAPI',"
                  "function(data){if(data&&data.command==='init_finished')state.init++;show();});}"
                  "show();"))},
        // A link that sends the page to a blank one.
        {"test/blank-redirect.html",
         page(QStringLiteral("Blank redirect"),
              QStringLiteral("<a id=\"blank\" href=\"#\" onclick=\"location.href='about:blank';return false;\" "
                             "style=\"display:block;height:120px\">blank</a>"))},
        {"test/bottom-link.html",
         page(QStringLiteral("Bottom link"),
              QStringLiteral("<a id=\"bottom\" class=\"bottom\" href=\"%1test/second.html\">bottom</a>").arg(prefix))},
    };

    // Built after mPages because position.html takes its bytes from position_en.html there; the
    // other way round, value() would find no entry and give an empty page. The keys repeat those
    // of the Chinese pages, so the links are the same in both languages and the language is chosen
    // anew at each request: from an English messageList.html the link to message.html gives the
    // English text if that request asks for English too. Names that are missing here, such as
    // partner/app.html and the test pages, come from mPages for all readers.
    mEnglishPages = {
        {"user_protocol.html",
         page(QStringLiteral("User agreement"),
              DevServerPageStyle::band(QStringLiteral("User agreement"), QStringLiteral("Updated 1 January 2026"))
                  + DevServerPageStyle::card(QStringLiteral(
                      "<p>Welcome to the Luvetra watch. This agreement sets out your rights and duties when you use "
                      "this application and the watch service.</p>"
                      "<h2>1. Your account</h2><p>Keep your account and password to yourself.</p>"
                      "<h2>2. Personal data</h2><p>The watch's positions and voice messages are used only to serve you.</p>"
                      "<h2>3. Fair use</h2><p>Do not follow anyone without their guardian's consent.</p>")))},
        {"messageList.html",
         page(QStringLiteral("Notices"),
              DevServerPageStyle::band(QStringLiteral("Notices"))
                  + DevServerPageStyle::card(
                      QStringLiteral("<ul class=\"list\"><li><a id=\"first\" href=\"%1message.html\">Server maintenance</a>"
                                     "<div class=\"meta\">14 December</div></li>"
                                     "<li><a href=\"%1message.html\">What is new in this version</a>"
                                     "<div class=\"meta\">1 December</div></li></ul>")
                          .arg(prefix)))},
        {"message.html",
         page(QStringLiteral("Server maintenance"),
              DevServerPageStyle::band(QStringLiteral("Server maintenance"), QStringLiteral("14 December · Luvetra service"))
                  + DevServerPageStyle::card(QStringLiteral("<p>The servers are serviced this Sunday from 2 to 4 a.m.; "
                                                            "positions may arrive late meanwhile.</p>"
                                                            "<p>We are sorry for the trouble.</p>")))},
        {"position.html", mPages.value(QStringLiteral("position_en.html"))},
        {"old_instructions.html", page(QStringLiteral("Instructions"), englishInstructions(QStringLiteral("Classic")))},
        {"use_instructions.html", page(QStringLiteral("Instructions"), englishInstructions(QStringLiteral("Standard")))},
        {"P3704C_instructions.html", page(QStringLiteral("Instructions"), englishInstructions(QStringLiteral("P3704C")))},
        {"partner/radio.html",
         page(QStringLiteral("Radio"),
              QStringLiteral("<div class=\"band\"><h1>Kids' radio</h1></div><div class=\"card\"><ul class=\"list\">"
                             "<li>Bedtime stories</li><li>Favourite songs</li><li>Little science questions</li></ul></div>"
                             "<a class=\"bottom\" href=\"%1partner/app.html\">Get the partner's app</a>")
                  .arg(prefix))},
        {"partner/story.html",
         page(QStringLiteral("Story station"),
              QStringLiteral("<div class=\"band\"><h1>Stories</h1></div><div class=\"card\"><ul class=\"list\">"
                             "<li>The Three Little Pigs</li><li>The Tortoise and the Hare</li>"
                             "<li>The Little Horse Crosses the River</li></ul></div>"
                             "<a class=\"bottom\" href=\"%1partner/app.html\">Get the partner's app</a>")
                  .arg(prefix))},
        {"partner/sale.html",
         page(QStringLiteral("vaz story machine"),
              DevServerPageStyle::band(QStringLiteral("vaz story machine"), QStringLiteral("Tells stories and plays games with your child"))
                  + DevServerPageStyle::card(QStringLiteral("<h2>vaz Bluetooth story machine</h2><p>Three thousand children's "
                                                            "stories and songs, and two movement games: Radish squat and Statues.</p>"
                                                            "<p class=\"meta\">Colours: sky blue · cherry pink</p>"))
                  + QStringLiteral("<a id=\"detail\" class=\"button\" href=\"%1partner/sale-detail.html\">"
                                   "See details</a>")
                        .arg(prefix))},
        {"partner/sale-detail.html",
         page(QStringLiteral("vaz details"),
              DevServerPageStyle::band(QStringLiteral("vaz details"))
                  + DevServerPageStyle::card(QStringLiteral("<h2>In the box</h2><ul><li>One vaz story machine</li>"
                                                            "<li>One charging cable</li><li>One user guide</li></ul>")))},
    };

    // The lookup shared by the three routes. It takes the name relative to the prefix, with any
    // folder already put back in front, and captures nothing but this, so the routes can each hold
    // a cheap copy of it after registerRoutes has returned.
    auto serve = [this](const QString &name, const QHttpServerRequest &request) {
        // Recorded before the lookup, so a request that ends in 404 is in the list as well. The
        // entry is the prefix and the name; a query string is not part of it.
        mRequests.append(QLatin1String(kPrefix) + name);
        // Worked out once, since both the English table and the callback depend on it.
        const bool asksEnglish = DevServerPageStyle::asksEnglish(request);
        const auto english = mEnglishPages.constFind(name);
        // Both conditions are needed: a reader who asks for English still gets the main page when
        // there is no English one, and an English page is never sent to a reader who did not ask
        // for it.
        if (english != mEnglishPages.constEnd() && asksEnglish)
            return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), english.value());
        // Reached by readers who did not ask for English and by those whose page has no English
        // version. It comes before the callback, so the callback cannot replace a page whose name
        // is in this table.
        const auto found = mPages.constFind(name);
        if (found != mPages.constEnd())
            return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), found.value());
        // The callback is optional, and an unset one counts as having no page. It is told the
        // language and chooses the version itself, as the two tables have no say over its names.
        // It is read at request time, so one that is set after registerRoutes still takes effect.
        // An empty byte array counts as a page; nullopt is what leads on to the 404.
        if (const std::optional<QByteArray> more = mMorePages ? mMorePages(name, asksEnglish) : std::nullopt)
            return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), *more);
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    };
    // A QString argument matches a single path segment without a slash, so this route takes
    // "message.html" but not "partner/sale.html". That is why each folder below has a route of its
    // own. The request comes last in the handler's parameters, as QHttpServer requires. The lambda
    // copies serve, because a reference to the local variable would dangle once this method
    // returns.
    server.route(prefix + QStringLiteral("<arg>"),
                 [serve](const QString &name, const QHttpServerRequest &request) { return serve(name, request); });
    // The argument holds just the part after the folder: for "partner/sale.html" it is
    // "sale.html".
    server.route(prefix + QStringLiteral("partner/<arg>"), [serve](const QString &name, const QHttpServerRequest &request) {
        // The folder is put back so that the name fits the table keys, the callback's names and
        // the recorded path.
        return serve(QStringLiteral("partner/") + name, request);
    });
    // Captures this as well as serve, because the redirect below writes to the request list
    // itself. A new test page in the table needs no change here; a name needs its own branch only
    // when its answer is something other than a page.
    server.route(prefix + QStringLiteral("test/<arg>"), [this, serve](const QString &name, const QHttpServerRequest &request) {
        // A redirect out of the web, which the page must not follow.
        if (name == QLatin1String("file-redirect")) {
            // This answer bypasses serve, so it has to record the request itself, in the same form
            // of prefix, folder and name.
            mRequests.append(QLatin1String(kPrefix) + QStringLiteral("test/file-redirect"));
            // Found is status 302, which tells the browser to go on to the address in the Location
            // header. No page body is set, so there is nothing of its own to show if the browser
            // refuses the step.
            QHttpServerResponse response(QHttpServerResponse::StatusCode::Found);
            response.setHeader(QByteArrayLiteral("Location"), QByteArrayLiteral("file:///etc/passwd"));
            return response;
        }
        // The other names under test/ go through the common lookup, with recording, language
        // choice and 404 as for the other routes.
        return serve(QStringLiteral("test/") + name, request);
    });
}
