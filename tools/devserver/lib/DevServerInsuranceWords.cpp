/*
 * Answers two insurance messages of the simulated server. check() tells whether a watch can be
 * insured and returns its policy, if it has one; apply() validates an application, records it and
 * files a policy with status 1. approve() then moves that policy to status 2 and sets its dates,
 * so it works only after a successful apply(). Scripted silence, a dropped link or a refusal can
 * replace the normal answers until answerNormally() is called.
 */
#include "DevServerInsuranceWords.h"

#include "DevServer.h"
#include "DevServerWire.h"

#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// Gives for example "R_C_INSURANCE_POLICY&0&<stamp>&<text>"; status "0" is success and "1" a
// refusal. One arg() call fills all four marks, so a percent sign in the JSON is left alone.
QByteArray insuranceReply(const QString &word, const QString &status, const QString &stamp, const QString &last)
{
    return QStringLiteral("R_%1&%2&%3&%4").arg(word, status, stamp, last).toUtf8();
}

bool isPngHex(const QString &hex)
{
    // Whole pairs of lower-case digits, at least one: an empty text, an odd length or "8950AF"
    // fails.
    static const QRegularExpression lowerHex(QStringLiteral("^([0-9a-f]{2})+$"));
    if (!lowerHex.match(hex).hasMatch())
        return false;
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    // The file signature is checked first, then the picture is really decoded, so a correct header
    // with broken data behind it is refused.
    return bytes.startsWith("\x89PNG\r\n\x1a\n") && !QImage::fromData(bytes, "PNG").isNull();
}
} // namespace

DevServerInsuranceWords::DevServerInsuranceWords(DevServer &server) : mServer(server)
{
    server.on(QStringLiteral("CHECK_INSURANCE_INFO"), [this](const DevServerFrame &frame) { return check(frame); });
    server.on(QStringLiteral("C_INSURANCE_POLICY"), [this](const DevServerFrame &frame) { return apply(frame); });
}

QString DevServerInsuranceWords::adUrl() const
{
    return mWebBase + QStringLiteral("/insurance/ad.png");
}

QString DevServerInsuranceWords::termsUrl() const
{
    return mWebBase + QStringLiteral("/insurance/terms.html");
}

QString DevServerInsuranceWords::cautionsUrl() const
{
    return mWebBase + QStringLiteral("/insurance/cautions.html?company=1&lang=zh");
}

// The spelling is part of the protocol: apply() compares these names exactly, so correcting one
// here would refuse applications that use it.
QStringList DevServerInsuranceWords::applicationKeys()
{
    return {"imei", "insuranceCommpany", "imsi", "phName", "phIdCardNo", "phRelateship", "phPhone", "phEmail",
            "insuredName", "insuredIdCardNo", "address", "signature"};
}

// Ends the scripted behaviour only; recorded applications and filed policies stay.
void DevServerInsuranceWords::answerNormally()
{
    mRefusal.clear();
    mSilent = false;
    mDropsLink = false;
}

bool DevServerInsuranceWords::dropLinkOf(const DevServerFrame &frame)
{
    if (!mDropsLink)
        return false;
    // Not inside the connection's own read.
    QMetaObject::invokeMethod(
        &mServer, [server = &mServer, id = frame.connectionId] { server->dropConnection(id); }, Qt::QueuedConnection);
    // The link is still up at this moment and is dropped later from the event loop; the caller
    // must send no answer.
    return true;
}

bool DevServerInsuranceWords::knows(const QString &imei) const
{
    return !imei.isEmpty() && !mServer.world().wearer(imei).isEmpty();
}

QByteArrayList DevServerInsuranceWords::check(const DevServerFrame &frame)
{
    const QString stamp = frame.field(1);
    // Text that is not a JSON object gives an empty one, hence an empty imei, which knows()
    // rejects.
    const QJsonObject query = QJsonDocument::fromJson(frame.field(2, true).toUtf8()).object();
    const QString imei = query.value("imei").toString();
    if (mSilent || dropLinkOf(frame))
        return {};
    if (!mRefusal.isEmpty())
        return {insuranceReply("CHECK_INSURANCE_INFO", "1", stamp, mRefusal)};
    if (!knows(imei))
        return {insuranceReply("CHECK_INSURANCE_INFO", "1", stamp, QStringLiteral("设备不存在"))};
    const QVariantMap policy = mPolicies.value(imei);
    // canInsure turns 0 as soon as an application is filed, before approve() has been called.
    const QVariantMap info{
        {"canInsure", policy.isEmpty() ? 1 : 0},
        {"insuranceCooperation", QVariantMap{{"adUrl", adUrl()}, {"termsUrl", termsUrl()}, {"cautionsUrl", cautionsUrl()},
                                             {"insuranceCompanyCode", "1"}, {"insuranceCompanyName", QStringLiteral("示例保险")}}},
        {"insurancePolicy", policy},
    };
    return {insuranceReply("CHECK_INSURANCE_INFO", "0", stamp, QString::fromUtf8(DevServerWire::json(info)))};
}

QByteArrayList DevServerInsuranceWords::apply(const DevServerFrame &frame)
{
    const QString stamp = frame.field(1);
    const QJsonObject para = QJsonDocument::fromJson(frame.field(2, true).toUtf8()).object();
    QStringList keys = para.keys();
    QStringList expected = applicationKeys();
    keys.sort();
    expected.sort();
    bool texts = true;
    // A number or a nested object in place of a text refuses the whole application.
    for (const QString &key : keys)
        texts = texts && para.value(key).isString();
    const QString imei = para.value("imei").toString();
    if (keys != expected || !texts || !knows(imei) || !isPngHex(para.value("signature").toString()))
        return {insuranceReply("C_INSURANCE_POLICY", "1", stamp, QStringLiteral("参数错误"))};
    // Recorded before the scripted outcomes, so a valid application that is refused or left
    // unanswered still counts, though it files no policy.
    mApplications.append(para.toVariantMap());
    if (mSilent || dropLinkOf(frame))
        return {};
    if (!mRefusal.isEmpty())
        return {insuranceReply("C_INSURANCE_POLICY", "1", stamp, mRefusal)};
    QVariantMap policy = para.toVariantMap();
    // Counts all recorded applications: after one refused by script, the first policy gets id "2".
    policy.insert("id", QString::number(mApplications.size()));
    policy.insert("status", 1);
    policy.insert("createdTime", QDateTime::currentDateTime().toString("yyyyMMddHHmmss"));
    mPolicies.insert(imei, policy);
    return {insuranceReply("C_INSURANCE_POLICY", "0", stamp, QStringLiteral("保单创建成功"))};
}

bool DevServerInsuranceWords::approve(const QString &imei)
{
    // Checked first because operator[] below would create an empty policy for an unknown imei.
    if (!mPolicies.contains(imei))
        return false;
    QVariantMap &policy = mPolicies[imei];
    const QDateTime created = QDateTime::fromString(policy.value("createdTime").toString(), "yyyyMMddHHmmss");
    const QDate start = coverStartsOn(created.isValid() ? created.date() : QDate::currentDate());
    policy.insert("status", 2);
    policy.insert("effectiveFrom", start.toString("yyyyMMdd"));
    // The last day is included: cover from 20250107 runs to 20260106.
    policy.insert("effectiveTo", start.addYears(1).addDays(-1).toString("yyyyMMdd"));
    return true;
}

// Filings from Tuesday to Friday start on a Tuesday, those from Saturday to Monday on a Friday,
// four to seven days later: Tuesday waits seven days, Monday four. The date must be valid, as
// approve() ensures, or the loop would find no weekday to stop at.
QDate DevServerInsuranceWords::coverStartsOn(const QDate &filed)
{
    const int weekday = filed.dayOfWeek();
    const bool nextTuesday = weekday >= Qt::Tuesday && weekday <= Qt::Friday;
    const int startDay = nextTuesday ? Qt::Tuesday : Qt::Friday;
    // At least four days on: a Friday filing waits for the Tuesday after the weekend.
    QDate start = filed.addDays(4);
    while (start.dayOfWeek() != startDay)
        start = start.addDays(1);
    return start;
}
