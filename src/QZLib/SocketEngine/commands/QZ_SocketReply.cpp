/*
 * Turns a reply's "&"-separated fields into a record and carries that record to its subscribers.
 * Decoding only builds data: the alert text, echo and device settings sit beside cmd, id and para
 * as extra keys. The applying half acts on them, saving settings, showing the alert and then
 * posting. The post variants meet in postRecord, except postKeys, which picks its own keys.
 */
#include "QZ_SocketReply.h"

#include "QZ_GlobalData.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Notifier.h"
#include "QZ_ReplyRouter.h"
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
    // para is a copy taken out of the record, so it has to be put back after the change.
    QVariantMap para = record.value(kPara).toMap();
    para.insert(kMsg, message);
    record.insert(kPara, para);
    return withAlert(std::move(record), message);
}

QVariantMap QZ_SocketReply::withFailureMessage(QVariantMap record, const QStringList &fields)
{
    // "W&1&S&Wrong" puts "Wrong" into para as "msg" and into the alert; "W&1&S" has no message and
    // leaves the record as it was.
    if (fields.size() >= 4 && fields.at(1) != kStatusOk)
        return withReplyMessage(std::move(record), fields.at(3));
    return record;
}

QZ_SocketDecoded QZ_SocketReply::decodeStatusReply(const QString &payload, const QVariant &id, int fieldCount,
                                                   const BodyReader &readBody)
{
    const QStringList fields = QZ_SocketObject::splitPayload(payload, fieldCount);
    // Checked before any use of fields.at(1); a payload such as "W" or "W&&S" ends here as a
    // failure.
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.at(1) == kStatusOk) {
        // readBody may be null for a reply that has only a status. The status is already in para,
        // so the reader adds to it.
        if (readBody)
            readBody(para, fields);
        return QZ_SocketDecoded::of(record(fields.at(0), id, para));
    }
    return QZ_SocketDecoded::of(withFailureMessage(record(fields.at(0), id, para), fields));
}

QZ_SocketDecoded QZ_SocketReply::withEcho(QZ_SocketDecoded decoded, const QString &payload)
{
    // The payload is split again because the decoded record no longer holds its third field. A
    // failed decode or a shorter payload passes through without an echo.
    const QStringList fields = QZ_SocketObject::splitPayload(payload, 4);
    if (decoded.ok() && fields.size() >= 3)
        decoded.record.insert(kEcho, fields.at(2));
    return decoded;
}

QVariantMap QZ_SocketReply::setting(const QString &key, const QVariant &value)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
}

void QZ_SocketReply::addDeviceSettings(QVariantMap &record, const QString &imei, const QVariantList &settings)
{
    const QString key = QString::fromLatin1(kDeviceSettings);
    // Appends to the list already there, so a reply about several watches keeps one entry for each
    // call, in order.
    QVariantList all = record.value(key).toList();
    all << QVariantMap{{kImei, imei}, {QStringLiteral("set"), settings}};
    record.insert(key, all);
}

QVariantMap QZ_SocketReply::saveSettingsAndPost(const QVariantMap &record)
{
    // Saving comes before the post, so a subscriber that reads the settings on hearing the reply
    // finds the new ones. A record without the key skips the loop and is just posted.
    for (const QVariant &element : record.value(QString::fromLatin1(kDeviceSettings)).toList()) {
        const QVariantMap device = element.toMap();
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(device.value(kImei).toString(), device.value(QStringLiteral("set")).toList());
    }
    return post(record);
}

void QZ_SocketReply::showAlert(const QVariantMap &record)
{
    const auto alert = record.constFind(QString::fromLatin1(kAlert));
    if (alert != record.cend())
        QZ_Notifier::showPlainAlert(alert->toString());
}

QVariantMap QZ_SocketReply::postKeys(const QVariantMap &record, const QStringList &keys)
{
    showAlert(record);
    QVariantMap userInfo;
    // Keys the record lacks are left out rather than posted as empty values. Unlike postRecord,
    // this posts even without a cmd or when no key matched.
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
    return postWithObject(record, QVariant());
}

QVariantMap QZ_SocketReply::postWithObject(const QVariantMap &record, const QVariant &object)
{
    return postRecord(record, object, {});
}

QVariantMap QZ_SocketReply::postWithReports(const QVariantMap &record, const QList<QZ_LatestReport> &reports)
{
    return postRecord(record, QVariant(), reports);
}

QVariantMap QZ_SocketReply::postRecord(const QVariantMap &record, const QVariant &object, const QList<QZ_LatestReport> &reports)
{
    // Runs ahead of the checks below, so a record that posts nothing can still show its message.
    showAlert(record);
    if (const auto empty = record.constFind(QString::fromLatin1(kEmptyNotice)); empty != record.cend()) {
        // The router gets the word by itself, since the notification that follows carries no data
        // to name it. The caller gets an empty map back.
        QZ_ReplyRouter::shared().deliver({{kCmd, empty->toString()}});
        QZ_NotificationCenter::defaultCenter()->postNotification(QString::fromLatin1(QZ_SocketObject::kSocketReadData));
        return {};
    }
    if (!record.contains(kCmd))
        return {};
    // Rebuilt from cmd, id and para alone, so the helper keys such as "alert", "echo" and
    // "deviceSettings" do not reach subscribers.
    const QVariantMap userInfo = QZ_SocketObject::socketResult(record.value(kCmd).toString(), record.value(kId), record.value(kPara).toMap());
    QZ_SocketObject::postSocketReadNotification(userInfo, object, reports);
    return userInfo;
}
