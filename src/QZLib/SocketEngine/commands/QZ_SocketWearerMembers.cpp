/*
 * Sends guardian requests to the server as text fields joined by "&", and turns the matching
 * replies and one push into records that are posted inside the app. A payload first passes a
 * decode step, which only builds a record, and then an apply step, which acts on it and posts it.
 * Two apply steps also change the device list kept by QZ_GlobalData before they post. The parse
 * methods name the same decode and apply pairs as registerCommands, so a pair changed in one place
 * has to be changed in the other as well.
 */
#include "QZ_SocketWearerMembers.h"

#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_WearerKey.h"

using namespace QZ_SocketKeys;

namespace {
// Sits beside para in the record and carries the imei from decodeTrackerChangeAdmin to
// applyTrackerChangeAdmin.
const QString kFormerAdminOf = QStringLiteral("formerAdminOf");

// Requests are joined with "&", so an imei that holds one would add a field and shift those after
// it. The package methods return false without sending when this check fails.
bool sendable(const QString &imei)
{
    return !imei.isEmpty() && !imei.contains(QLatin1Char('&'));
}

// A valid, non-null QVariant can still hold an empty id, so the text form from keyOf is checked
// too.
bool idPresent(const QVariant &value)
{
    return value.isValid() && !value.isNull() && !QZ_WearerKey::keyOf(value).isEmpty();
}

// A member reply "<word>&<status>&<echo>&<message>": para {status}, and the server's message (the
// confirmation or the refusal) as withReplyMessage puts it.
QZ_SocketDecoded decodeMemberReply(const QString &payload, const QString &word, int id)
{
    const QStringList fields = QZ_SocketObject::splitPayload(payload, 4);
    // The status is the least a reply must carry. "W&5&s&text" gives status 5 and the message
    // "text", "W&5" gives the status alone, and "W" is a failure.
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    const QVariantMap record = QZ_SocketReply::record(word, id, {{kStatus, fields.at(1)}});
    return QZ_SocketDecoded::of(fields.size() >= 4 ? QZ_SocketReply::withReplyMessage(record, fields.at(3)) : record);
}
} // namespace

void QZ_SocketWearerMembers::registerCommands(QZ_SocketCommandTable &table)
{
    // Replies that only need posting take QZ_SocketReply::post as their apply step. The change of
    // administrator and the membership push have their own, because they update the stored devices
    // first.
    table.registerCommand(kRelationWord, &decodeGetTrackerRelationBinding, &QZ_SocketReply::post);
    table.registerCommand(kMembersWord, &decodeGetTrackerBindMemeberList, &QZ_SocketReply::post);
    table.registerCommand(kChangeAdminWord, &decodeTrackerChangeAdmin, &applyTrackerChangeAdmin);
    table.registerCommand(kAdminDeleteWord, &decodeTrackerAdminUnbund, &QZ_SocketReply::post);
    table.registerCommand(kMembersChangedPushWord, &decodeTrackerChangeMemeberPush, &applyTrackerChangeMemeberPush);
}

bool QZ_SocketWearerMembers::packageGetTrackerRelationBinding(const QString &imei)
{
    return sendable(imei) && QZ_SocketPackageSender::send(QStringLiteral("G_TRACKER_INFO&") + getCurrentDate() + QLatin1Char('&') + imei);
}

QZ_SocketDecoded QZ_SocketWearerMembers::decodeGetTrackerRelationBinding(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    // Stricter than the member list below: all four fields are needed even for a refusal, and an
    // empty status counts as no answer.
    if (fields.size() < 4 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no relation"));
    QVariantMap para{{kStatus, fields.at(1)}};
    // The key relationship exists only after an accepted request; a refusal yields the status
    // alone.
    if (fields.at(1) == kStatusOk)
        para.insert(QStringLiteral("relationship"), QZ_SocketCommandSupport::decodeJson(fields.at(3)));
    return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), kRelationId, para));
}

void QZ_SocketWearerMembers::parseGetTrackerRelationBinding(const QString &payload)
{
    decodeThenApply(payload, &decodeGetTrackerRelationBinding, &QZ_SocketReply::post);
}

bool QZ_SocketWearerMembers::packageGetTrackerBindMemberList(const QString &imei)
{
    return sendable(imei)
           && QZ_SocketPackageSender::send(QStringLiteral("WEARER_GET_ALL_BINDINGS&") + getCurrentDate() + QLatin1Char('&') + imei);
}

QZ_SocketDecoded QZ_SocketWearerMembers::decodeGetTrackerBindMemeberList(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    // Built before para gains the content, so it serves the two early returns only; the last
    // return has to build its record again from the filled para.
    const QVariantMap record = QZ_SocketReply::record(kMembersWord, kMembersId, para);
    if (fields.size() < 4)
        return QZ_SocketDecoded::of(record);
    // After a refusal the fourth field is the server's message, not JSON, so it must not reach
    // decodeJson.
    if (fields.at(1) != kStatusOk)
        return QZ_SocketDecoded::of(QZ_SocketReply::withReplyMessage(record, fields.at(3)));
    const QVariant content = QZ_SocketCommandSupport::decodeJson(fields.at(3));
    // Only a list becomes the content, and an empty list still counts as one. Anything else leaves
    // the key out while the status is kept, so a reader has to allow for its absence.
    if (content.typeId() == QMetaType::QVariantList)
        para.insert(kContent, content);
    return QZ_SocketDecoded::of(QZ_SocketReply::record(kMembersWord, kMembersId, para));
}

QVariantMap QZ_SocketWearerMembers::parseGetTrackerBindMemeberList(const QString &payload)
{
    return decodeThenApply(payload, &decodeGetTrackerBindMemeberList, &QZ_SocketReply::post);
}

// Returns false without sending unless both the imei and the new administrator's id pass their
// checks. The imei is written twice: as a raw field for the reply to echo, and in the JSON body.
bool QZ_SocketWearerMembers::packageTrackerChangeAdminWithNewAdmin(const QString &imei, const QVariant &newAdminWearerId)
{
    if (!sendable(imei) || !idPresent(newAdminWearerId))
        return false;
    // The imei stands where the stamp would, so the reply names the watch.
    return QZ_SocketPackageSender::send(QStringLiteral("WEARER_CHANGE_ADMIN&") + imei + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(
                                            QVariantMap{{kImei, imei}, {QStringLiteral("wearerId"), newAdminWearerId}}));
}

QZ_SocketDecoded QZ_SocketWearerMembers::decodeTrackerChangeAdmin(const QString &payload)
{
    QZ_SocketDecoded decoded = decodeMemberReply(payload, kChangeAdminWord, kChangeAdminId);
    // The request put the imei where the stamp would be: the watch this guardian no longer runs.
    const QStringList fields = splitPayload(payload, 4);
    // ok() stands first because a decoded reply has at least the two fields that at(1) needs. The
    // key is set only after an accepted change that echoes the imei; its absence tells the apply
    // step to leave the devices alone.
    if (decoded.ok() && fields.at(1) == kStatusOk && fields.size() >= 3)
        decoded.record.insert(kFormerAdminOf, fields.at(2));
    return decoded;
}

// Takes the administrator mark off the watch that was handed over, then posts the reply, so the
// stored list is already up to date when the reply goes out. A record without kFormerAdminOf is
// only posted.
QVariantMap QZ_SocketWearerMembers::applyTrackerChangeAdmin(const QVariantMap &record)
{
    const QString imei = record.value(kFormerAdminOf).toString();
    if (record.contains(kFormerAdminOf)) {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        QVariantList devices = data->getTotalDeviceArray();
        for (QVariant &device : devices) {
            QVariantMap entry = device.toMap();
            // The stored imei is a QVariant, so it is compared in the text form that keyOf gives.
            if (QZ_WearerKey::keyOf(entry.value(kImei)) == imei) {
                entry.insert(QStringLiteral("isAdmin"), false);
                // toMap returned a copy: without putting it back, the list would be saved with the
                // old mark. Saving inside the match means that an unknown imei writes nothing.
                device = entry;
                data->saveNewDeviceArray(devices);
                break;
            }
        }
    }
    return QZ_SocketReply::post(record);
}

QVariantMap QZ_SocketWearerMembers::parseTrackerChangeAdmin(const QString &payload)
{
    return decodeThenApply(payload, &decodeTrackerChangeAdmin, &applyTrackerChangeAdmin);
}

bool QZ_SocketWearerMembers::packageTrackerAdminUnbundDeleteWearIdDeleteMemeberId(const QString &imei, const QVariant &wearerId,
                                                                                  const QVariant &memberId)
{
    // One missing id stops the request, since the body would otherwise go out with an empty wearer
    // or member.
    if (!sendable(imei) || !idPresent(wearerId) || !idPresent(memberId))
        return false;
    const QVariantMap body{{kImei, imei}, {QStringLiteral("wearerId"), wearerId}, {QStringLiteral("memberId"), memberId}};
    return QZ_SocketPackageSender::send(QStringLiteral("WEARER_ADMIN_DELETE&") + getCurrentDate() + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(body));
}

// The record holds only the status and the message; it does not say which member was removed.
QZ_SocketDecoded QZ_SocketWearerMembers::decodeTrackerAdminUnbund(const QString &payload)
{
    return decodeMemberReply(payload, kAdminDeleteWord, kAdminDeleteId);
}

QVariantMap QZ_SocketWearerMembers::parseTrackerAdminUnbund(const QString &payload)
{
    return decodeThenApply(payload, &decodeTrackerAdminUnbund, &QZ_SocketReply::post);
}

QZ_SocketDecoded QZ_SocketWearerMembers::decodeTrackerChangeMemeberPush(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    // A push has neither status nor echo: the word is followed directly by the JSON, hence two
    // fields instead of four.
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no membership record"));
    // Field 2 empty or not JSON: the push is posted with an empty para.
    const QVariantMap para = QZ_SocketCommandSupport::decodeJson(fields.at(1)).toMap();
    return QZ_SocketDecoded::of(QZ_SocketReply::record(kMembersChangedPushWord, para));
}

// The action number picks the change: 1 removes the watch from this guardian's devices, 2 marks
// the guardian as its administrator, and any other value leaves the devices alone. The push is
// posted in all these cases, with an alert when it brings a description.
QVariantMap QZ_SocketWearerMembers::applyTrackerChangeMemeberPush(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString imei = QZ_WearerKey::keyOf(para.value(kImei));
    const qint64 action = QZ_WearerKey::int64Of(para.value(QStringLiteral("action")));
    QString wearName;
    // Kept apart from wearName because a watch can be found and still have an empty name.
    bool named = false;
    if (action == 1 && !imei.isEmpty()) {
        const QVariantMap device = data->getOneDeviceInfoByImei(imei);
        // The deletion goes by wearer id, so a lookup that yields none counts as watch not found:
        // nothing is deleted or published.
        if (!QZ_WearerKey::keyOf(device.value(kWearID)).isEmpty()) {
            wearName = device.value(QStringLiteral("wearName")).toString();
            named = true;
            data->deleteOneDeviceInfo(device.value(kWearID));
            // Published after the deletion, so that a listener reading the devices no longer finds
            // the watch.
            QZ_DeviceNotices::publish({QZ_DeviceChanged::What::Deleted, {}, {}});
        }
    } else if (action == 2 && !imei.isEmpty()) {
        QVariantList devices = data->getTotalDeviceArray();
        for (QVariant &entry : devices) {
            QVariantMap device = entry.toMap();
            if (QZ_WearerKey::keyOf(device.value(kImei)) != imei)
                continue;
            device.insert(QStringLiteral("isAdmin"), true);
            wearName = device.value(QStringLiteral("wearName")).toString();
            named = true;
            entry = device;
            break;
        }
        // Stands after the loop, so the list is also written back when no entry matched, then with
        // its content unchanged.
        data->saveNewDeviceArray(devices);
    }
    QString desc = para.value(QStringLiteral("desc")).toString();
    const qsizetype at = desc.indexOf(QLatin1String("null"));
    // Puts the quoted name where the text says null. With the name Tom, "null was removed" has its
    // match at 0, and replacing those 4 characters gives "Tom" in quotes followed by " was
    // removed". Only the first null is replaced, and the text stays as sent when no watch was
    // found.
    if (at >= 0 && named)
        desc.replace(at, 4, QLatin1Char('"') + wearName + QLatin1Char('"'));
    return QZ_SocketReply::post(desc.isEmpty() ? record : QZ_SocketReply::withAlert(record, desc));
}

QVariantMap QZ_SocketWearerMembers::parseTrackerChangeMemeberPush(const QString &payload)
{
    return decodeThenApply(payload, &decodeTrackerChangeMemeberPush, &applyTrackerChangeMemeberPush);
}
