/*
 * Packs a feedback text and a contact into a C_FEEDBACK request and decodes the reply, which is
 * then simply posted.
 */
#include "QZ_SocketFeedback.h"

#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketReply.h"

void QZ_SocketFeedback::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kFeedbackId, &packageFeedback);
    table.registerCommand(kFeedbackWord, &decodeFeedback, &QZ_SocketReply::post);
}

QString QZ_SocketFeedback::packageFeedback(const QVariantMap &record)
{
    const QVariantMap para = record.value(QZ_SocketKeys::kPara).toMap();
    // Only these two fields are taken from the para; a missing one is sent as an empty string.
    const QVariantMap json{{QStringLiteral("contact"), para.value(QStringLiteral("contact")).toString()},
                           {QZ_SocketKeys::kContent, para.value(QZ_SocketKeys::kContent).toString()}};
    return QStringLiteral("C_FEEDBACK&%1&%2").arg(getCurrentDate(), QZ_SocketCommandSupport::encodeJson(json));
}

QZ_SocketDecoded QZ_SocketFeedback::decodeFeedback(const QString &payload)
{
    // The message is the fourth field, index 3, so a shorter reply leaves the para without one.
    return QZ_SocketReply::decodeStatusReply(payload, kFeedbackId, 4, [](QVariantMap &para, const QStringList &fields) {
        if (fields.size() > 3)
            para.insert(QZ_SocketKeys::kMsg, fields.at(3));
    });
}
