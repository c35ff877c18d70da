/*
 * Builds the password change line and handles its reply. registerCommands ties the packer to the
 * request id and the decode and apply steps to the reply word; parseModifyPassword runs the same
 * two steps on a raw payload.
 */
#include "QZ_SocketModifyPassword.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketReply.h"

void QZ_SocketModifyPassword::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kModifyPasswordId, &packageModifyPassword);
    table.registerCommand(kModifyPasswordWord, &decodeModifyPassword, &applyModifyPassword);
}

QString QZ_SocketModifyPassword::packageModifyPassword(const QVariantMap &record)
{
    const QVariantMap para = record.value(QZ_SocketKeys::kPara).toMap();
    const QVariantMap json{{QStringLiteral("newPassword"), para.value(QStringLiteral("newPassword"))},
                           {QStringLiteral("oldPassword"), para.value(QStringLiteral("oldPassword"))}};
    // Both values go into one arg call, so a "%1" or "%2" inside a password stays as typed;
    // chained calls would substitute into it.
    return QStringLiteral("U_PASSWORD&%1&%2").arg(getCurrentDate(), QZ_SocketCommandSupport::encodeJson(json));
}

QZ_SocketDecoded QZ_SocketModifyPassword::decodeModifyPassword(const QString &payload)
{
    return QZ_SocketReply::decodeStatusReply(payload, kModifyPasswordId, 4, nullptr);
}

void QZ_SocketModifyPassword::applyModifyPassword(const QVariantMap &record)
{
    // A refused change keeps the saved password. Forgetting comes before the post, so subscribers
    // hear of success once it is gone.
    if (kModifyPasswordWord.succeeded(record))
        QZ_GlobalData::shareQZData()->forgetSavedPassword();
    QZ_SocketReply::post(record);
}

void QZ_SocketModifyPassword::parseModifyPassword(const QString &payload)
{
    decodeThenApply(payload, &decodeModifyPassword, &applyModifyPassword);
}
