/*
 * Sends the friend list query and the update and delete requests for a watch's friends, and
 * decodes their replies and the server's friend push. Requests are checked, built and sent in one
 * call, so the command table gets reply words only and no packers. Every decoded record goes
 * straight to QZ_SocketReply::post, and nothing is kept between calls. Update and delete share one
 * reply decoder, while the push takes on the query's id so that both deliver friends in the same
 * form.
 */
#include "QZ_SocketBlueBuddy.h"

#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_WearerKey.h"

using namespace QZ_SocketKeys;

namespace {
// Tells only whether a value was given. An empty text or a zero passes, unlike the name, which
// must also be non-empty.
bool buddyFieldPresent(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// A change reply: status, the echoed own imei, and the failure message or (with five fields) the
// success message.
QZ_SocketDecoded decodeChange(const QString &payload, const QString &word, int id, int fieldCount)
{
    // Counting the reply word as field 0, the status is field 1, the own imei field 2, the failure
    // message field 3 and the success message field 4.
    const QStringList fields = QZ_SocketObject::splitPayload(payload, fieldCount);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.size() >= 3)
        para.insert(kImei, fields.at(2));
    // The message is set only for a good status and a non-empty text, so a reader can take the
    // key's presence as having something to show.
    if (fields.at(1) == kStatusOk && fields.size() >= 5 && !fields.at(4).isEmpty())
        para.insert(QStringLiteral("successMsg"), fields.at(4));
    return QZ_SocketDecoded::of(QZ_SocketReply::withFailureMessage(QZ_SocketReply::record(word, id, para), fields));
}
} // namespace

void QZ_SocketBlueBuddy::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerCommand(kQueryWord, &decodeQueryBlueBuddy, &QZ_SocketReply::post);
    table.registerCommand(kPushWord, &decodePushBlueBuddy, &QZ_SocketReply::post);
    table.registerCommand(kUpdateWord, &decodeUpdateBlueBuddy, &QZ_SocketReply::post);
    table.registerCommand(kDeleteWord, &decodeDeleteBlueBuddy, &QZ_SocketReply::post);
}

bool QZ_SocketBlueBuddy::socketQueryBlueBuddy()
{
    // The second field is the current date here, whereas update and delete put the own imei there.
    return QZ_SocketPackageSender::send(QStringLiteral("Q_FRI&") + getCurrentDate());
}

bool QZ_SocketBlueBuddy::socketUpdateBlueBuddyWithBuddyInfoWithSelfImei(const QVariant &unused, const QVariantMap &buddy,
                                                                        const QVariant &selfImei)
{
    Q_UNUSED(unused)
    const QVariant name = buddy.value(QStringLiteral("name"));
    // This text form goes into the request's second field, while the JSON body carries selfImei in
    // the type the caller gave.
    const QString self = QZ_WearerKey::keyOf(selfImei);
    // Nothing is sent unless all four values are there. An ampersand in the own imei would split
    // the second field and shift the JSON out of its place.
    if (!buddyFieldPresent(buddy.value(kId)) || !buddyFieldPresent(buddy.value(kImei))
        || !QZ_SocketCommandSupport::isNonEmptyText(name) || self.isEmpty() || self.contains(QLatin1Char('&')))
        return false;
    QVariantMap body{{kId, buddy.value(kId)},
                     {QStringLiteral("friendImei"), buddy.value(kImei)},
                     {QStringLiteral("name"), name},
                     {kImei, selfImei}};
    // The picture keys are optional: one that the buddy record lacks is left out of the request,
    // not sent empty.
    for (const QString &key : {QStringLiteral("picId"), QStringLiteral("pic")}) {
        if (buddy.contains(key))
            body.insert(key, buddy.value(key));
    }
    return QZ_SocketPackageSender::send(QStringLiteral("U_FRI&") + self + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(body));
}

bool QZ_SocketBlueBuddy::socketDeleteBlueBuddyWithSelfImei(const QString &friendImei, const QString &selfImei)
{
    // Only the own imei is checked for the separator, because it is a field by itself; the
    // friend's imei travels inside the JSON.
    if (friendImei.isEmpty() || selfImei.isEmpty() || selfImei.contains(QLatin1Char('&')))
        return false;
    // The friend key takes a list, so a single deletion goes out as a list of one.
    const QVariantMap body{{kImei, selfImei}, {QStringLiteral("friend"), QVariantList{friendImei}}};
    return QZ_SocketPackageSender::send(QStringLiteral("D_FRI&") + selfImei + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(body));
}

QZ_SocketDecoded QZ_SocketBlueBuddy::decodeQueryBlueBuddy(const QString &payload)
{
    return QZ_SocketReply::decodeStatusReply(payload, kQueryId, 4, [](QVariantMap &para, const QStringList &fields) {
        // Stored just as decoded, without a check that it is a list. With fewer than four fields
        // the key is absent.
        if (fields.size() >= 4)
            para.insert(QStringLiteral("friends"), QZ_SocketCommandSupport::decodeJson(fields.at(3)));
    });
}

QZ_SocketDecoded QZ_SocketBlueBuddy::decodePushBlueBuddy(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no friendship record"));
    const QVariantMap pushed = QZ_SocketCommandSupport::decodeJson(fields.at(1)).toMap();
    QVariantMap record;
    // A friends value that is missing or not a list reads as an empty list, and the record then
    // stays empty.
    const QVariantList friends = pushed.value(QStringLiteral("friends")).toList();
    if (!friends.isEmpty())
        record = QZ_SocketReply::record(kPushWord, kQueryId,
                                        {{kStatus, kStatusOk}, {QStringLiteral("friends"), friends}});
    const QString message = pushed.value(QStringLiteral("message")).toString();
    // Friends and message are independent. A push with only a message gives a record with just the
    // alert, and one with neither gives an empty record that still counts as decoded.
    return QZ_SocketDecoded::of(message.isEmpty() ? record : QZ_SocketReply::withAlert(record, message));
}

QZ_SocketDecoded QZ_SocketBlueBuddy::decodeUpdateBlueBuddy(const QString &payload)
{
    // Five fields, because an update may bring a success message after the failure message; delete
    // below works with four.
    return decodeChange(payload, kUpdateWord, kUpdateId, 5);
}

QZ_SocketDecoded QZ_SocketBlueBuddy::decodeDeleteBlueBuddy(const QString &payload)
{
    return decodeChange(payload, kDeleteWord, kDeleteId, 4);
}

void QZ_SocketBlueBuddy::parseQueryBlueBuddy(const QString &payload)
{
    // The parsers run the decoder and applier registered for the same word and drop the result, so
    // a change to a pair in registerCommands belongs here too.
    decodeThenApply(payload, &decodeQueryBlueBuddy, &QZ_SocketReply::post);
}

void QZ_SocketBlueBuddy::parsePushBlueBuddy(const QString &payload)
{
    decodeThenApply(payload, &decodePushBlueBuddy, &QZ_SocketReply::post);
}

void QZ_SocketBlueBuddy::parseUpdateBlueBuddy(const QString &payload)
{
    decodeThenApply(payload, &decodeUpdateBlueBuddy, &QZ_SocketReply::post);
}

void QZ_SocketBlueBuddy::parseDeleteBlueBuddy(const QString &payload)
{
    decodeThenApply(payload, &decodeDeleteBlueBuddy, &QZ_SocketReply::post);
}
