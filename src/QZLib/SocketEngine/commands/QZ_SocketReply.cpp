#include "QZ_SocketReply.h"

#include "QZ_Notifier.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"

using namespace QZ_SocketKeys;

QVariantMap QZ_SocketReply::record(const QString &cmd, const QVariant &id, const QVariantMap &para)
{
    return QZ_SocketObject::socketResult(cmd, id, para);
}

QVariantMap QZ_SocketReply::withAlert(QVariantMap record, const QString &message)
{
    record.insert(QString::fromLatin1(kAlert), message);
    return record;
}

QVariantMap QZ_SocketReply::withReplyMessage(QVariantMap record, const QString &message)
{
    QVariantMap para = record.value(kPara).toMap();
    para.insert(kMsg, message);
    record.insert(kPara, para);
    return withAlert(std::move(record), message);
}

QVariantMap QZ_SocketReply::withFailureMessage(QVariantMap record, const QStringList &fields)
{
    if (fields.size() >= 4 && fields.at(1) != QLatin1String("0"))
        return withReplyMessage(std::move(record), fields.at(3));
    return record;
}

QZ_SocketDecoded QZ_SocketReply::decodeStatusOnly(const QString &payload, const QVariant &id)
{
    const QStringList fields = QZ_SocketObject::splitPayload(payload, 4);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    const QVariantMap reply = record(fields.at(0), id, {{kStatus, fields.at(1)}});
    if (fields.at(1) != QLatin1String("0") && fields.size() >= 4)
        return QZ_SocketDecoded::of(withReplyMessage(reply, fields.at(3)));
    return QZ_SocketDecoded::of(reply);
}

QZ_SocketDecoded QZ_SocketReply::decodeStatusReply(const QString &payload, const QVariant &id, int fieldCount,
                                                   const BodyReader &readBody)
{
    const QStringList fields = QZ_SocketObject::splitPayload(payload, fieldCount);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.at(1) == QLatin1String("0")) {
        if (readBody)
            readBody(para, fields);
        return QZ_SocketDecoded::of(record(fields.at(0), id, para));
    }
    return QZ_SocketDecoded::of(withFailureMessage(record(fields.at(0), id, para), fields));
}

QZ_SocketDecoded QZ_SocketReply::withEcho(QZ_SocketDecoded decoded, const QString &payload)
{
    const QStringList fields = QZ_SocketObject::splitPayload(payload, 4);
    if (decoded.ok() && fields.size() >= 3)
        decoded.record.insert(QString::fromLatin1(kEcho), fields.at(2));
    return decoded;
}

void QZ_SocketReply::showAlert(const QVariantMap &record)
{
    const auto alert = record.constFind(QString::fromLatin1(kAlert));
    if (alert != record.cend())
        QZ_Notifier::showPlainAlert(alert->toString());
}

QVariantMap QZ_SocketReply::postIfCmd(const QVariantMap &record)
{
    if (record.contains(kCmd))
        return post(record);
    showAlert(record);
    return {};
}

QVariantMap QZ_SocketReply::postKeys(const QVariantMap &record, const QStringList &keys)
{
    showAlert(record);
    QVariantMap userInfo;
    for (const QString &key : keys) {
        const auto found = record.constFind(key);
        if (found != record.cend())
            userInfo.insert(key, *found);
    }
    QZ_SocketObject::postSocketReadNotification(userInfo);
    return userInfo;
}

QVariantMap QZ_SocketReply::post(const QVariantMap &record)
{
    showAlert(record);
    const QVariantMap userInfo = record.contains(kCmd)
                                     ? QZ_SocketObject::socketResult(record.value(kCmd).toString(), record.value(kId), record.value(kPara).toMap())
                                     : QVariantMap();
    QZ_SocketObject::postSocketReadNotification(userInfo);
    return userInfo;
}
