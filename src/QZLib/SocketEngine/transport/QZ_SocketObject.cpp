/*
 * Turns parsed replies into result records, announces them, and cuts incoming payloads into
 * fields. Both postSocketResult overloads build the record through socketResult and pass it to
 * postSocketReadNotification. The text and binary splits share one template, so both follow the
 * same field rules.
 */
#include "QZ_SocketObject.h"

#include "QZ_Clock.h"
#include "QZ_NotificationCenter.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SocketKeys.h"

namespace {
template <typename Text, typename Separator>
QList<Text> splitFields(const Text &payload, int fieldCount, Separator separator)
{
    QList<Text> fields;
    if (fieldCount <= 0)
        return fields;
    qsizetype from = 0;
    // Stops one field short so the rest stays whole: "a&b&c&d" with fieldCount 3 takes "a" and
    // "b", then leaves "c&d" for the last entry.
    while (fields.size() < fieldCount - 1) {
        const qsizetype at = payload.indexOf(separator, from);
        if (at < 0)
            break;
        fields.append(payload.mid(from, at - from));
        from = at + 1;
    }
    // Runs even when nothing is left, so an empty payload gives one empty field, not an empty
    // list.
    fields.append(payload.mid(from));
    return fields;
}
} // namespace

QString QZ_SocketObject::getCurrentDate()
{
    return QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

void QZ_SocketObject::postSocketReadNotification(const QVariantMap &userInfo, const QVariant &object,
                                                 const QList<QZ_LatestReport> &reports)
{
    // Subscribers in the router come first; the typed reports go only to them, not into the
    // notification.
    QZ_ReplyRouter::shared().deliver(userInfo, object, reports);
    QZ_NotificationCenter::defaultCenter()->postNotification(QString::fromLatin1(kSocketReadData), userInfo, object);
}

QVariantMap QZ_SocketObject::socketResult(const QString &cmd, const QVariant &id, const QVariantMap &para)
{
    QVariantMap userInfo{{QZ_SocketKeys::kCmd, cmd}, {QZ_SocketKeys::kPara, para}};
    // An id of 0 is still valid and is kept.
    if (id.isValid())
        userInfo.insert(QZ_SocketKeys::kId, id);
    return userInfo;
}

QVariantMap QZ_SocketObject::postSocketResult(const QString &cmd, const QVariant &id, const QVariantMap &para)
{
    const QVariantMap userInfo = socketResult(cmd, id, para);
    postSocketReadNotification(userInfo);
    return userInfo;
}

QVariantMap QZ_SocketObject::postSocketResult(const QString &cmd, const QVariantMap &para)
{
    return postSocketResult(cmd, QVariant(), para);
}

QStringList QZ_SocketObject::splitPayload(const QString &payload, int fieldCount)
{
    return splitFields(payload, fieldCount, QLatin1Char('&'));
}

QList<QByteArray> QZ_SocketObject::splitPayload(const QByteArray &payload, int fieldCount)
{
    return splitFields(payload, fieldCount, '&');
}
