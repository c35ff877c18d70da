/*
 * Cuts payloads into fields, with one template serving both text and raw bytes, and supplies a
 * millisecond time stamp and the posting of the read notification.
 */
#include "QZ_SocketObject.h"

#include "QZ_Clock.h"
#include "QZ_NotificationCenter.h"

namespace {
template <typename Text, typename Separator>
QList<Text> splitFields(const Text &payload, int fieldCount, Separator separator)
{
    QList<Text> fields;
    if (fieldCount <= 0)
        return fields;
    qsizetype from = 0;
    // Stops one field short so that the last one keeps its separators: "1&2&a&b" with a count of 3
    // gives "1", "2" and "a&b". A payload with fewer separators gives fewer fields than asked for.
    while (fields.size() < fieldCount - 1) {
        const qsizetype at = payload.indexOf(separator, from);
        if (at < 0)
            break;
        fields.append(payload.mid(from, at - from));
        from = at + 1;
    }
    // Reached for every positive count, so even an empty payload gives one empty field.
    fields.append(payload.mid(from));
    return fields;
}
} // namespace

QString QZ_SocketObject::getCurrentDate()
{
    return QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

void QZ_SocketObject::postSocketReadNotification(const QVariantMap &userInfo)
{
    QZ_NotificationCenter::defaultCenter()->postNotification(QString::fromLatin1(kSocketReadData), userInfo);
}

QStringList QZ_SocketObject::splitPayload(const QString &payload, int fieldCount)
{
    return splitFields(payload, fieldCount, QLatin1Char('&'));
}

QList<QByteArray> QZ_SocketObject::splitPayload(const QByteArray &payload, int fieldCount)
{
    return splitFields(payload, fieldCount, '&');
}
