#include "QZ_SocketModifyPassword.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketCommandSupport.h"

void QZ_SocketModifyPassword::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kModifyPasswordId, &packageModifyPassword);
    table.registerParser(QStringLiteral("R_U_PASSWORD"), &parseModifyPassword);
}

QString QZ_SocketModifyPassword::packageModifyPassword(const QVariantMap &record)
{
    const QVariantMap para = record.value(QStringLiteral("para")).toMap();
    const QVariantMap json{{QStringLiteral("newPassword"), para.value(QStringLiteral("newPassword"))},
                           {QStringLiteral("oldPassword"), para.value(QStringLiteral("oldPassword"))}};
    return QStringLiteral("U_PASSWORD&%1&%2").arg(getCurrentDate(), QZ_SocketCommandSupport::encodeJson(json));
}

void QZ_SocketModifyPassword::parseModifyPassword(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return;
    QVariantMap para{{QStringLiteral("status"), fields.at(1)}};
    if (fields.at(1) == QLatin1String("0")) {
        QZ_GlobalData::shareQZData()->forgetSavedPassword();
    } else if (fields.size() >= 4) {
        QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
    }
    postSocketResult(fields.at(0), kModifyPasswordId, para);
}
