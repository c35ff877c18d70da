/*
 * Builds the simulator's web pages as strings: a body can be put together from band() and card(),
 * and page() wraps it in one document with the shared style sheet and an optional script, returned
 * as UTF-8 bytes. The text passed in is inserted as it stands, and no state is kept between calls.
 */
#include "DevServerPageStyle.h"

#include <QHttpServerRequest>

namespace {
// Keep this plain ASCII, because page() reads the bytes as Latin-1. In .bottom the line height
// equals the height, 73px, which centres one line of text.
const char kStyle[] =
    "*{box-sizing:border-box}"
    "body{font-family:'Noto Sans CJK SC','PingFang SC',sans-serif;margin:0;background:#f3f5f8;color:#333;"
    "line-height:1.6;font-size:15px}"
    ".band{background:linear-gradient(135deg,#2f7cc0,#4fb0e8);color:#fff;padding:22px 18px 18px}"
    ".band h1{margin:0;font-size:21px;color:#fff}.band p{margin:4px 0 0;font-size:13px;opacity:.9}"
    "h1{font-size:20px;color:#2f7cc0;margin:14px 16px}"
    ".card{background:#fff;border-radius:10px;margin:12px;padding:14px 16px;box-shadow:0 1px 3px rgba(0,0,0,.08)}"
    ".card h2{font-size:16px;margin:0 0 6px;color:#222}.card p{margin:6px 0}"
    "p{margin:8px 16px}ul,ol{margin:8px 0;padding:0 16px 0 34px}"
    "ul.list{list-style:none;padding:0;margin:0}"
    "ul.list li{border-bottom:1px solid #eef0f3;margin:0;padding:12px 0}ul.list li:last-child{border-bottom:none}"
    "li{margin:8px 0}a{color:#2f7cc0;text-decoration:none}"
    ".meta{color:#999;font-size:12px}"
    ".tag{display:inline-block;border:1px solid #cfe0f0;color:#2f7cc0;border-radius:14px;padding:2px 12px;"
    "margin:4px 6px 4px 0;font-size:13px}"
    ".field{width:100%;border:1px solid #dde2e8;border-radius:8px;padding:10px;font-size:14px;color:#999;"
    "background:#fafbfc;margin:6px 0}"
    ".button{display:block;background:#2f7cc0;color:#fff;text-align:center;border-radius:22px;padding:10px;"
    "margin:16px 12px;font-size:16px}"
    ".bottom{position:fixed;left:0;right:0;bottom:0;height:73px;background:#2f7cc0;color:white;display:block;"
    "text-align:center;line-height:73px}"
    "code{word-break:break-all}";
} // namespace

QByteArray DevServerPageStyle::page(const QString &title, const QString &body, const QString &script)
{
    const QString head = title.isNull() ? QString() : QStringLiteral("<title>%1</title>").arg(title);
    // All four parts go into one arg() call, which fills the places in a single pass. With chained
    // calls, a %1 or %2 inside a title or body would be taken for a place to fill.
    return QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\">%1<style>%2</style></head>"
                          "<body>%3<script>%4</script></body></html>")
        .arg(head, QLatin1String(kStyle), body, script)
        .toUtf8();
}

QString DevServerPageStyle::band(const QString &heading, const QString &subline)
{
    return QStringLiteral("<div class=\"band\"><h1>%1</h1>%2</div>")
        .arg(heading, subline.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(subline));
}

QString DevServerPageStyle::card(const QString &content)
{
    return QStringLiteral("<div class=\"card\">%1</div>").arg(content);
}

bool DevServerPageStyle::asksEnglish(const QHttpServerRequest &request)
{
    // The first header of that name decides by its start alone, without reading the weights:
    // "en-US,en;q=0.9" asks for English, "zh-CN,en;q=0.8" does not. Without the header the answer
    // is no.
    for (const auto &[name, value] : request.headers())
        if (name.compare("Accept-Language", Qt::CaseInsensitive) == 0)
            return value.trimmed().startsWith("en");
    return false;
}
