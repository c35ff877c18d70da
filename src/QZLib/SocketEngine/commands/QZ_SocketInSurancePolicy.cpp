/*
 * Asks for a watch's insurance status, submits an insurance application and decodes both replies.
 * A status query is remembered by its stamp, so that applyCheckInSurancePolicy can name the watch
 * it was about when the echo returns. The status reply is rebuilt from listed keys only, and its
 * signature travels beside the para as bytes. The application's reply needs no such state and is
 * simply posted.
 */
#include "QZ_SocketInSurancePolicy.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_SocketRequestImeis.h"

#include <QDebug>
#include <QRegularExpression>

using namespace QZ_SocketKeys;

using Support = QZ_SocketCommandSupport;

namespace {
// The watch of each status query in flight, by its stamp.
QZ_SocketRequestImeis &pendingChecks()
{
    static QZ_SocketRequestImeis pending;
    return pending;
}

// Copies a value only if the key exists, so a reader can still tell a field that was not sent from
// one sent empty.
void copyPresent(const QVariantMap &from, QVariantMap &to, const QString &fromKey, const QString &toKey)
{
    if (from.contains(fromKey))
        to.insert(toKey, from.value(fromKey));
}
} // namespace

void QZ_SocketInSurancePolicy::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerCommand(kCheckPolicyWord, &decodeCheckInSurancePolicy, &applyCheckInSurancePolicy);
    table.registerCommand(kCreatePolicyWord, &decodeCreateInSurancePolicy, &QZ_SocketReply::post);
}

bool QZ_SocketInSurancePolicy::sendCheckInsuranceInfo(const QString &imei, const QString &city, const QString &provice)
{
    if (imei.isEmpty()) {
        qWarning() << "insurance status not asked: no imei";
        return false;
    }
    // Taken once, because the stamp in the text and the one remembered below must be identical for
    // the echo to match.
    const QString stamp = QZ_SocketObject::getCurrentDate();
    const QVariantMap query{{kImei, imei}, {QStringLiteral("city"), city}, {QStringLiteral("provice"), provice}};
    if (!QZ_SocketPackageSender::send(QStringLiteral("CHECK_INSURANCE_INFO&%1&%2").arg(stamp, Support::encodeJson(query))))
        return false;
    // Reached only after a successful send, so a failed query leaves no entry waiting for a reply.
    pendingChecks().remember(stamp, imei);
    return true;
}

bool QZ_SocketInSurancePolicy::sendCreateInsurancePolicy(const QVariantMap &application)
{
    if (application.value(kImei).toString().isEmpty()) {
        qWarning() << "insurance application not sent: no imei";
        return false;
    }
    // The whole application map is encoded as given; apart from the imei, its contents are up to
    // the caller.
    return QZ_SocketPackageSender::send(QStringLiteral("C_INSURANCE_POLICY&%1&%2")
                                            .arg(QZ_SocketObject::getCurrentDate(), Support::encodeJson(application)));
}

// Decodes hex text into bytes, despite the name. QByteArray::fromHex skips invalid characters
// silently, which would shift the rest, so such text is refused first.
QByteArray QZ_SocketInSurancePolicy::stringToHexData(const QString &hex)
{
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]*$"));
    if (!hexDigits.match(hex).hasMatch()) {
        qWarning() << "hex text refused: it holds characters that are not hex digits";
        return {};
    }
    // Rounds down to whole pairs: "ABC" has 3 digits, 3 / 2 * 2 = 2, so "AB" is decoded to the
    // single byte 0xAB.
    return QByteArray::fromHex(hex.left(hex.size() / 2 * 2).toLatin1());
}

namespace {
const QString kSignature = QStringLiteral("signature");
} // namespace

QZ_SocketDecoded QZ_SocketInSurancePolicy::decodeCheckInSurancePolicy(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    if (parts.size() < 2 || parts[1].isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, parts[1]}};
    QByteArray signature;
    // The details are read only from an ok reply with a fourth field; otherwise the para holds
    // just the status.
    if (parts[1] == kStatusOk && parts.size() >= 4) {
        const QVariantMap reply = Support::decodeJson(parts[3]).toMap();
        const QVariantMap cooperationIn = reply.value(QStringLiteral("insuranceCooperation")).toMap();
        QVariantMap cooperation;
        // Keys not listed here never reach subscribers, so a new field must be added to the list.
        for (const char *key : {"cautionsUrl", "termsUrl", "adUrl", "insuranceCompanyCode", "insuranceCompanyName"})
            copyPresent(cooperationIn, cooperation, QLatin1String(key), QLatin1String(key));
        para.insert(QStringLiteral("insuranceCooperation"), cooperation);
        copyPresent(reply, para, QStringLiteral("canInsure"), QStringLiteral("canInsure"));

        const QVariantMap policyIn = reply.value(QStringLiteral("insurancePolicy")).toMap();
        QVariantMap policy;
        // The policy's state and period too: without them every policy would read as new.
        for (const char *key : {"address", "createdTime", "id", "imei", "imsi", "insuranceCommpany", "insuranceCommpanyName",
                                "insuredName", "memberId", "phName", "phRelateship", "status", "effectiveFrom",
                                "effectiveTo"})
            copyPresent(policyIn, policy, QLatin1String(key), QLatin1String(key));
        // The insurance screens read these three under the names they have always used.
        copyPresent(policyIn, policy, QStringLiteral("insuredIdCardNo"), QStringLiteral("insuredIDCardNo"));
        // Renames phEmail to phEMail; as with the keys above, a missing one is left out.
        copyPresent(policyIn, policy, QStringLiteral("phEmail"), QStringLiteral("phEMail"));
        copyPresent(policyIn, policy, QStringLiteral("phIdCardNo"), QStringLiteral("phIDCardNo"));
        // Inserted even when empty, so a reply without a policy gives an empty map instead of a
        // missing key.
        para.insert(QStringLiteral("insurancePolicy"), policy);
        if (policyIn.contains(kSignature))
            signature = stringToHexData(policyIn.value(kSignature).toString());
    }
    QVariantMap record = QZ_SocketReply::record(kCheckPolicyWord, kCheckPolicyId, para);
    // Kept on the record for the applier, which needs it to find the watch that was asked.
    if (parts.size() >= 3)
        record.insert(kEcho, parts[2]);
    if (!signature.isEmpty())
        record.insert(kSignature, signature);
    // In a refusal the fourth field is message text, where an ok reply has JSON.
    if (parts[1] != kStatusOk && parts.size() >= 4)
        record = QZ_SocketReply::withReplyMessage(record, parts[3]);
    return QZ_SocketDecoded::of(record);
}

QZ_SocketDecoded QZ_SocketInSurancePolicy::decodeCreateInSurancePolicy(const QString &payload)
{
    // No extra fields are wanted, hence the null callback. The command is then set from the
    // constant, but only on a decoded reply.
    QZ_SocketDecoded decoded = QZ_SocketReply::decodeStatusReply(payload, kCreatePolicyId, 4, nullptr);
    if (decoded.ok())
        decoded.record.insert(kCmd, kCreatePolicyWord.toString());
    return decoded;
}

QVariantMap QZ_SocketInSurancePolicy::applyCheckInSurancePolicy(const QVariantMap &decoded)
{
    QVariantMap record = decoded;
    // Looked up whatever the status, though the imei is used only on success. A reply without an
    // echo gives an empty imei.
    const QString askedImei = record.contains(kEcho) ? pendingChecks().take(record.value(kEcho).toString()) : QString();
    QVariantMap para = record.value(kPara).toMap();
    if (kCheckPolicyWord.succeeded(record)) {
        // The watch the query was about; without a known query (one sent before the link dropped)
        // the selected watch's.
        const QVariantMap current = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
        // With neither a remembered query nor a selected watch, the para gets no imei at all.
        if (!askedImei.isEmpty())
            para.insert(kImei, askedImei);
        else if (!current.isEmpty())
            para.insert(kImei, current.value(kImei));
    }
    record.insert(kPara, para);
    // The signature is handed over as a separate object; without one, value() yields an invalid
    // variant.
    return QZ_SocketReply::postWithObject(record, record.value(kSignature));
}

QVariantMap QZ_SocketInSurancePolicy::parseCheckInSurancePolicy(const QString &payload)
{
    return decodeThenApply(payload, &decodeCheckInSurancePolicy, &applyCheckInSurancePolicy);
}

QVariantMap QZ_SocketInSurancePolicy::parseCreateInSurancePolicy(const QString &payload)
{
    return decodeThenApply(payload, &decodeCreateInSurancePolicy, &QZ_SocketReply::post);
}
