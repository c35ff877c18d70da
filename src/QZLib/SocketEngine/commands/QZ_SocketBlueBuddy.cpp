#include "QZ_SocketBlueBuddy.h"

#include "QZ_Notifier.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_WearerKey.h"

using namespace QZ_SocketKeys;

namespace {
bool present(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// The common reply: status, the failure message, and the echoed own imei when asked for.
QVariantMap replyPara(const QStringList &fields, bool withSuccessMsg, bool withImei)
{
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.at(1) == QLatin1String("0")) {
        if (withSuccessMsg && fields.size() >= 5 && !fields.at(4).isEmpty())
            para.insert(QStringLiteral("successMsg"), fields.at(4));
    } else if (fields.size() >= 4) {
        QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
    }
    if (withImei && fields.size() >= 3)
        para.insert(QStringLiteral("imei"), fields.at(2));
    return para;
}
} // namespace

void QZ_SocketBlueBuddy::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerParser(QStringLiteral("R_Q_FRI"), &parseQueryBlueBuddy);
    table.registerParser(QStringLiteral("P_FRI"), &parsePushBlueBuddy);
    table.registerParser(QStringLiteral("R_U_FRI"), &parseUpdateBlueBuddy);
    table.registerParser(QStringLiteral("R_D_FRI"), &parseDeleteBlueBuddy);
}

bool QZ_SocketBlueBuddy::socketQueryBlueBuddy()
{
    return QZ_SocketPackageSender::send(QStringLiteral("Q_FRI&") + getCurrentDate());
}

bool QZ_SocketBlueBuddy::socketUpdateBlueBuddyWithBuddyInfoWithSelfImei(const QVariant &unused, const QVariantMap &buddy,
                                                                        const QVariant &selfImei)
{
    Q_UNUSED(unused)
    const QVariant name = buddy.value(QStringLiteral("name"));
    const QString self = QZ_WearerKey::keyOf(selfImei);
    if (!present(buddy.value(QStringLiteral("id"))) || !present(buddy.value(QStringLiteral("imei")))
        || !QZ_SocketCommandSupport::isNonEmptyText(name) || self.isEmpty() || self.contains(QLatin1Char('&')))
        return false;
    QVariantMap body{{QStringLiteral("id"), buddy.value(QStringLiteral("id"))},
                     {QStringLiteral("friendImei"), buddy.value(QStringLiteral("imei"))},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("imei"), selfImei}};
    for (const QString &key : {QStringLiteral("picId"), QStringLiteral("pic")}) {
        if (buddy.contains(key))
            body.insert(key, buddy.value(key));
    }
    return QZ_SocketPackageSender::send(QStringLiteral("U_FRI&") + self + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(body));
}

bool QZ_SocketBlueBuddy::socketDeleteBlueBuddyWithSelfImei(const QString &friendImei, const QString &selfImei)
{
    if (friendImei.isEmpty() || selfImei.isEmpty() || selfImei.contains(QLatin1Char('&')))
        return false;
    const QVariantMap body{{QStringLiteral("imei"), selfImei}, {QStringLiteral("friend"), QVariantList{friendImei}}};
    return QZ_SocketPackageSender::send(QStringLiteral("D_FRI&") + selfImei + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(body));
}

void QZ_SocketBlueBuddy::parseQueryBlueBuddy(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return;
    QVariantMap para = replyPara(fields, false, false);
    if (fields.at(1) == QLatin1String("0") && fields.size() >= 4)
        para.insert(QStringLiteral("friends"), QZ_SocketCommandSupport::decodeJson(fields.at(3)));
    postSocketResult(QStringLiteral("R_Q_FRI"), kQueryId, para);
}

void QZ_SocketBlueBuddy::parsePushBlueBuddy(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.size() < 2)
        return;
    const QVariantMap pushed = QZ_SocketCommandSupport::decodeJson(fields.at(1)).toMap();
    if (pushed.isEmpty())
        return;
    const QString message = pushed.value(QStringLiteral("message")).toString();
    if (!message.isEmpty())
        QZ_Notifier::showPlainAlert(message);
    const QVariantList friends = pushed.value(QStringLiteral("friends")).toList();
    if (!friends.isEmpty())
        postSocketResult(QStringLiteral("P_FRI"), kQueryId, {{kStatus, QStringLiteral("0")}, {QStringLiteral("friends"), friends}});
}

void QZ_SocketBlueBuddy::parseUpdateBlueBuddy(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 5);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return;
    postSocketResult(QStringLiteral("R_U_FRI"), kUpdateId, replyPara(fields, true, true));
}

void QZ_SocketBlueBuddy::parseDeleteBlueBuddy(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return;
    postSocketResult(QStringLiteral("R_D_FRI"), kDeleteId, replyPara(fields, false, true));
}
