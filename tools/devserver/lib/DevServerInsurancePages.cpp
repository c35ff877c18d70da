/*
 * Serves the insurer's advertisement picture and two text pages, and records each request before
 * it is answered. The picture is drawn and encoded anew for each request, while the pages are
 * fixed texts chosen by the browser's language. DevServerInsuranceWords hands out the addresses of
 * these three routes, so a path changed here must change there too.
 */
#include "DevServerInsurancePages.h"

#include "DevServerInsuranceAd.h"
#include "DevServerPageStyle.h"

#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QUrlQuery>

namespace {
// The sum of 40,000 is also painted on the advertisement, and the one-year cover is what
// DevServerInsuranceWords::approve() puts into a policy; the texts have to change together with
// them.
QByteArray insuranceTerms(bool english)
{
    if (english)
        return DevServerPageStyle::page(
            QStringLiteral("Policy terms"),
            DevServerPageStyle::band(QStringLiteral("Accident cover for pupils and young children"),
                                     QStringLiteral("Sample terms · for demonstration only"))
                + DevServerPageStyle::card(QStringLiteral(
                    "<h2>Article 1 · What is covered</h2><p>If the insured child is accidentally injured during the "
                    "period of cover and dies, is disabled or needs medical treatment as a result, the insurer pays "
                    "the benefit agreed in the policy.</p>"
                    "<h2>Article 2 · Sum insured</h2><p>The sum insured for accidental death and disability is "
                    "RMB 40,000.</p>"
                    "<h2>Article 3 · Period of cover</h2><p>Cover lasts one year from midnight on the start date "
                    "shown in the policy.</p>")));
    return DevServerPageStyle::page(
        QStringLiteral("保险条款"),
        DevServerPageStyle::band(QStringLiteral("学生幼儿意外伤害保险条款"), QStringLiteral("示例条款 · 仅供演示"))
            + DevServerPageStyle::card(QStringLiteral(
                "<h2>第一条 保险责任</h2><p>在保险期间内，被保险人因意外伤害导致身故、残疾或"
                "发生医疗费用的，保险人按照约定给付保险金。</p>"
                "<h2>第二条 保险金额</h2><p>意外身故及残疾保险金额为人民币40000元。</p>"
                "<h2>第三条 保险期间</h2><p>保险期间为一年，自保险单载明的起保日零时起。</p>")));
}

// The same four rules in both languages, in the same order; a rule changed in one belongs in the
// other.
QByteArray insuranceCautions(bool english)
{
    if (english)
        return DevServerPageStyle::page(
            QStringLiteral("Notes for joining"),
            DevServerPageStyle::band(QStringLiteral("Before you join"))
                + DevServerPageStyle::card(QStringLiteral(
                    "<ol><li>Children from birth to 17 years old can be insured.</li>"
                    "<li>Cover lasts one year, and you can join again when it ends.</li>"
                    "<li>Please give the insured child's and the policyholder's identity details exactly as they "
                    "appear on their ID.</li>"
                    "<li>After an accident, report it to the insurer within 48 hours.</li></ol>")));
    return DevServerPageStyle::page(
        QStringLiteral("参保须知"),
        DevServerPageStyle::band(QStringLiteral("参保须知"))
            + DevServerPageStyle::card(QStringLiteral(
                "<ol><li>投保年龄为0-17周岁。</li><li>保险期为一年，期满可再次参保。</li>"
                "<li>请如实填写被保险人和投保人的身份信息。</li>"
                "<li>出险后请在48小时内联系保险公司报案。</li></ol>")));
}
} // namespace

// Needs no object and records nothing, so it can be called for the picture's bytes without leaving
// a trace in requests().
QByteArray DevServerInsurancePages::adPicture()
{
    QByteArray png;
    // The buffer writes straight into png, so the array holds the whole file once save() returns.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    DevServerInsuranceAd::draw(kAdWidth, kAdHeight).save(&buffer, "PNG");
    return png;
}

// The handlers keep this pointer for mRequests, so the object must outlive the server's use of its
// routes.
void DevServerInsurancePages::registerRoutes(QHttpServer &server)
{
    server.route(QStringLiteral("/insurance/ad.png"), [this] {
        mRequests.append(QStringLiteral("/insurance/ad.png"));
        return QHttpServerResponse(QByteArrayLiteral("image/png"), adPicture());
    });
    server.route(QStringLiteral("/insurance/terms.html"), [this](const QHttpServerRequest &request) {
        // Recorded by path alone: a query on this address would not show up in requests().
        mRequests.append(QStringLiteral("/insurance/terms.html"));
        return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"),
                                   insuranceTerms(DevServerPageStyle::asksEnglish(request)));
    });
    // The insurer's address names Chinese ("lang=zh") whatever the phone shows; the browser's own
    // language picks the page.
    server.route(QStringLiteral("/insurance/cautions.html"), [this](const QHttpServerRequest &request) {
        const QUrlQuery query(request.url());
        // With the address from DevServerInsuranceWords::cautionsUrl() this records
        // "/insurance/cautions.html?company=1&lang=zh". The query has no effect on the page
        // itself.
        mRequests.append(QStringLiteral("/insurance/cautions.html?") + query.toString(QUrl::FullyEncoded));
        return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"),
                                   insuranceCautions(DevServerPageStyle::asksEnglish(request)));
    });
}
