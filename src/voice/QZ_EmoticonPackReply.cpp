/*
 * Turns the emoticon pack reply into the record that QZ_EmoticonPack::apply() acts on. The archive
 * key is present only for a complete reply with the OK status, and its presence is what makes
 * apply() install rather than post at once.
 */
#include "QZ_EmoticonPackReply.h"

#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketReply.h"
#include "QZ_VoiceFrameHandler.h"

QZ_SocketDecoded QZ_EmoticonPackReply::decode(const QByteArray &payload)
{
    const QList<QByteArray> fields = QZ_SocketObject::splitPayload(payload, 5);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    const QString status = QString::fromUtf8(fields.at(1));
    QVariantMap para{{QZ_SocketKeys::kStatus, status}};
    const bool whole = fields.size() == 5;
    const QString third = whole ? QString::fromUtf8(fields.at(3)) : QString();
    // A short reply keeps its status alone, even an OK one, so it carries neither version nor
    // archive.
    if (!whole)
        return QZ_SocketDecoded::of(QZ_SocketReply::record(QString::fromLatin1(fields.at(0)), QZ_VoiceFrameHandler::kEmoticonPackId, para));
    if (status != QZ_SocketKeys::kStatusOk) {
        return QZ_SocketDecoded::of(QZ_SocketReply::withReplyMessage(
            QZ_SocketReply::record(QString::fromLatin1(fields.at(0)), QZ_VoiceFrameHandler::kEmoticonPackId, para), third));
    }
    // The fourth field is the version here, but the message when the status is a refusal.
    para.insert(QStringLiteral("version"), third);
    QVariantMap record = QZ_SocketReply::record(QString::fromLatin1(fields.at(0)), QZ_VoiceFrameHandler::kEmoticonPackId, para);
    record.insert(QString::fromLatin1(kArchive), fields.at(4));
    return QZ_SocketDecoded::of(record);
}
