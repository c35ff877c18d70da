#include "QZ_SocketInSurancePolicy.h"

#include "QZ_GlobalData.h"
#include "QZ_NotificationCenter.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"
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

void copyPresent(const QVariantMap &from, QVariantMap &to, const QString &fromKey, const QString &toKey)
{
    if (from.contains(fromKey))
        to.insert(toKey, from.value(fromKey));
}
} // namespace

void QZ_SocketInSurancePolicy::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerParser(QStringLiteral("R_CHECK_INSURANCE_INFO"), &parseCheckInSurancePolicy);
    table.registerParser(QStringLiteral("R_C_INSURANCE_POLICY"), &parseCreateInSurancePolicy);
}

bool QZ_SocketInSurancePolicy::sendCheckInsuranceInfo(const QString &imei, const QString &city, const QString &provice)
{
    if (imei.isEmpty()) {
        qWarning() << "insurance status not asked: no imei";
        return false;
    }
    const QString stamp = QZ_SocketObject::getCurrentDate();
    const QVariantMap query{{kImei, imei}, {QStringLiteral("city"), city}, {QStringLiteral("provice"), provice}};
    if (!QZ_SocketPackageSender::send(QStringLiteral("CHECK_INSURANCE_INFO&%1&%2").arg(stamp, Support::encodeJson(query))))
        return false;
    pendingChecks().remember(stamp, imei);
    return true;
}

QByteArray QZ_SocketInSurancePolicy::stringToHexData(const QString &hex)
{
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]*$"));
    if (!hexDigits.match(hex).hasMatch()) {
        qWarning() << "hex text refused: it holds characters that are not hex digits";
        return {};
    }
    return QByteArray::fromHex(hex.left(hex.size() / 2 * 2).toLatin1());
}

QVariantMap QZ_SocketInSurancePolicy::parseCheckInSurancePolicy(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    if (parts.size() < 2 || parts[1].isEmpty())
        return {};
    QVariantMap para{{kStatus, parts[1]}};
    QByteArray signature;
    const QString askedImei = parts.size() >= 3 ? pendingChecks().take(parts[2]) : QString();
    if (parts[1] == QLatin1String("0")) {
        // The watch the query was about; without a known query (one sent before the link dropped)
        // the selected watch's.
        const QVariantMap current = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
        if (!askedImei.isEmpty())
            para.insert(kImei, askedImei);
        else if (!current.isEmpty())
            para.insert(kImei, current.value(kImei));
        if (parts.size() >= 4) {
            const QVariantMap reply = Support::decodeJson(parts[3]).toMap();
            const QVariantMap cooperationIn = reply.value(QStringLiteral("insuranceCooperation")).toMap();
            QVariantMap cooperation;
            for (const char *key : {"cautionsUrl", "termsUrl", "adUrl", "insuranceCompanyCode", "insuranceCompanyName"})
                copyPresent(cooperationIn, cooperation, QLatin1String(key), QLatin1String(key));
            para.insert(QStringLiteral("insuranceCooperation"), cooperation);
            copyPresent(reply, para, QStringLiteral("canInsure"), QStringLiteral("canInsure"));

            const QVariantMap policyIn = reply.value(QStringLiteral("insurancePolicy")).toMap();
            QVariantMap policy;
            for (const char *key : {"address", "createdTime", "id", "imei", "imsi", "insuranceCommpany", "insuranceCommpanyName",
                                    "insuredName", "memberId", "phName", "phRelateship"})
                copyPresent(policyIn, policy, QLatin1String(key), QLatin1String(key));
            // The insurance screens read these three under the names they have always used.
            copyPresent(policyIn, policy, QStringLiteral("insuredIdCardNo"), QStringLiteral("insuredIDCardNo"));
            copyPresent(policyIn, policy, QStringLiteral("phEmail"), QStringLiteral("phEMail"));
            copyPresent(policyIn, policy, QStringLiteral("phIdCardNo"), QStringLiteral("phIDCardNo"));
            para.insert(QStringLiteral("insurancePolicy"), policy);
            if (policyIn.contains(QStringLiteral("signature")))
                signature = stringToHexData(policyIn.value(QStringLiteral("signature")).toString());
        }
    } else if (parts.size() >= 4) {
        Support::showReplyMessage(para, parts[3]);
    }
    const QVariantMap userInfo{{QStringLiteral("cmd"), QStringLiteral("R_CHECK_INSURANCE_INFO")},
                               {QStringLiteral("id"), kCheckPolicyId},
                               {QStringLiteral("para"), para}};
    QZ_NotificationCenter::defaultCenter()->postNotification(QString::fromLatin1(QZ_SocketObject::kSocketReadData), userInfo,
                                                            signature.isEmpty() ? QVariant() : QVariant(signature));
    return userInfo;
}

QVariantMap QZ_SocketInSurancePolicy::parseCreateInSurancePolicy(const QString &payload)
{
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 4);
    if (parts.size() < 2 || parts[1].isEmpty())
        return {};
    const QVariantMap para = Support::statusPara(parts);
    return QZ_SocketObject::postSocketResult(QStringLiteral("R_C_INSURANCE_POLICY"), kCreatePolicyId, para);
}
