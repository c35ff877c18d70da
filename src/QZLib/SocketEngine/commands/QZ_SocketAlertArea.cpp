/*
 * Asks for, creates, changes and switches geofences, and handles the replies and pushes about
 * them. Decoders turn payload text into a record, and appliers then touch the shared data, post
 * the record or show an alert. Fence messages name an area and not its watch, so the fence's id
 * travels at the top level of the record until the applier has looked up the wearer. That lookup
 * uses the area-to-wearer pairs held in QZ_GlobalData, which are saved before a query goes out and
 * whenever a search through the device records finds one. Only fences with a known wearer reach
 * the cache.
 */
#include "QZ_SocketAlertArea.h"

#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_WearerKey.h"

#include <QDateTime>
#include <QDebug>

using namespace QZ_SocketKeys;

namespace {
const QString kAreaId = QStringLiteral("areaID");
const QString kAlertAreas = QStringLiteral("alertAreas");
const QString kAlarm = QStringLiteral("alarm");

// Guards the alarm switch, which converts both ids to numbers: an absent id must be caught before
// the conversion, since afterwards it could not be told from a real one.
bool isMissing(const QVariant &value)
{
    return !value.isValid() || value.isNull() || QZ_WearerKey::keyOf(value).isEmpty();
}
} // namespace

void QZ_SocketAlertArea::registerCommands(QZ_SocketCommandTable &table)
{
    // Only query, create and update have packers. The alarm switch builds and sends its own
    // request, so no id is registered for it here, though its reply word is.
    table.registerPacker(kQueryId, &packageQueryAlertArea);
    table.registerPacker(kCreateId, &packageCreateAlertArea);
    table.registerPacker(kUpdateId, &packageUpdateAlertArea);
    table.registerCommand(kQueryWord, &decodeQueryAlertArea, &applyQueryAlertArea);
    table.registerCommand(kCreateWord, &decodeCreateAlertArea, &QZ_SocketReply::post);
    table.registerCommand(kUpdateWord, &decodeUpdateAlertArea, &QZ_SocketReply::post);
    table.registerCommand(kEnableWord, &decodeEnableAlertArea, &applyEnableAlertArea);
    table.registerCommand(kFencePushWord, &decodeNewEffenceInfo, &applyNewEffenceInfo);
    table.registerCommand(kAlertMessagePushWord, &decodeOutEffenceAlert, &applyOutEffenceAlert);
}

void QZ_SocketAlertArea::socketCall_getAreaAlertWithWearID(const QVariant &areaId, const QVariant &wearId)
{
    // Saved before the request leaves, so that the reply, which names only the area, can be
    // matched to its wearer. The pair is kept even if the request is then not sent.
    QZ_GlobalData::shareQZData()->saveWithWearIDWithAreaID(wearId, areaId);
    // Has the shape of a routed request record so that the packer can be reused; the packer reads
    // only the areaID in para.
    const QVariantMap record{{kId, kQueryId},
                             {kCmd, QStringLiteral("G_ALERT_AREA")},
                             {kPara, QVariantMap{{QStringLiteral("areaID"), areaId}}}};
    QZ_SocketPackageSender::sendThroughGate(packageQueryAlertArea(record));
}

QString QZ_SocketAlertArea::packageQueryAlertArea(const QVariantMap &record)
{
    const QString areaId = QZ_WearerKey::keyOf(record.value(kPara).toMap().value(QStringLiteral("areaID")));
    // The ampersand separates the fields of a request, so an id such as 12&3 would arrive as two
    // fields. The empty text tells the caller that there is nothing to send.
    if (areaId.isEmpty() || areaId.contains(QLatin1Char('&')))
        return {};
    return QStringLiteral("G_ALERT_AREA&") + getCurrentDate() + QLatin1Char('&') + areaId;
}

// Shared by create and update, which differ only in the id. A fence always goes out with exactly
// one geometry, and name, wearer and coordinates are left out when para lacks them.
QString QZ_SocketAlertArea::fenceDefinition(const QVariantMap &para, bool withId)
{
    QVariantMap geometry{{QStringLiteral("shape"), QStringLiteral("PG")}};
    if (para.contains(QStringLiteral("cors")))
        geometry.insert(QStringLiteral("coordinates"), para.value(QStringLiteral("cors")));
    QVariantMap fence{{QStringLiteral("type"), QStringLiteral("0")},
                      {QStringLiteral("geometries"), QVariantList{geometry}}};
    if (para.contains(QStringLiteral("name")))
        fence.insert(QStringLiteral("name"), para.value(QStringLiteral("name")));
    if (para.contains(kWearID))
        fence.insert(QStringLiteral("wearerId"), para.value(kWearID));
    // The application's areaID becomes the fence's own id in the JSON. For create it is not sent
    // even if para holds one.
    if (withId && para.contains(QStringLiteral("areaID")))
        fence.insert(kId, para.value(QStringLiteral("areaID")));
    return QZ_SocketCommandSupport::encodeJson(fence);
}

QString QZ_SocketAlertArea::packageCreateAlertArea(const QVariantMap &record)
{
    return QStringLiteral("C_ALERT_AREA&") + getCurrentDate() + QLatin1Char('&')
           + fenceDefinition(record.value(kPara).toMap(), false);
}

QString QZ_SocketAlertArea::packageUpdateAlertArea(const QVariantMap &record)
{
    return QStringLiteral("U_ALERT_AREA&") + getCurrentDate() + QLatin1Char('&')
           + fenceDefinition(record.value(kPara).toMap(), true);
}

bool QZ_SocketAlertArea::packageEnableAlertAreaWithAreaIdWithWearId(bool enable, const QVariant &areaId,
                                                                    const QVariant &wearId)
{
    if (isMissing(areaId) || isMissing(wearId))
        return false;
    // Both ids pass through a 64-bit integer and go out as decimal text, so they reach the JSON as
    // strings whatever type the caller used.
    const QVariantMap body{{QStringLiteral("wearerId"), QString::number(QZ_WearerKey::int64Of(wearId))},
                           {kId, QString::number(QZ_WearerKey::int64Of(areaId))},
                           {QStringLiteral("enable"), enable}};
    return QZ_SocketPackageSender::send(QStringLiteral("ENABLE_ALERT_AREA&") + getCurrentDate() + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(body));
}

// Tries the remembered pair first, then searches the device records. The result is an invalid
// QVariant when neither knows the area, and callers test for that with isValid.
QVariant QZ_SocketAlertArea::wearerOfArea(const QVariant &areaId)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariant remembered = data->getWearIDFromAreaID(areaId);
    if (!QZ_WearerKey::keyOf(remembered).isEmpty())
        return remembered;
    // An area the application never asked for: its watch is the one whose record lists it.
    const qint64 wanted = QZ_WearerKey::int64Of(areaId);
    for (const QVariant &device : data->getTotalDeviceArray()) {
        const QVariantMap record = device.toMap();
        for (const QVariant &area : record.value(QStringLiteral("areas")).toList()) {
            const QVariant id = area.toMap().value(kId);
            // The ids are compared as numbers, so their stored types need not match. The key
            // checks come first: an area without an id is never compared, and a device record
            // without a wearer is never returned.
            if (!QZ_WearerKey::keyOf(id).isEmpty() && QZ_WearerKey::int64Of(id) == wanted
                && !QZ_WearerKey::keyOf(record.value(kWearID)).isEmpty()) {
                // Remembers the pair that was found, so the next message about this area needs no
                // search.
                data->saveWithWearIDWithAreaID(record.value(kWearID), areaId);
                return record.value(kWearID);
            }
        }
    }
    return {};
}

// The fence records of a fence object, one per geometry, as the first geometry has them; an empty
// record when it has no geometry with coordinates. Its id goes beside them as "areaID".
QVariantMap QZ_SocketAlertArea::readFenceObject(const QString &json)
{
    const QVariantMap fence = QZ_SocketCommandSupport::decodeJson(json).toMap();
    const QVariantList geometries = fence.value(QStringLiteral("geometries")).toList();
    // first() must not be called on an empty list, so this check has to stay ahead of it.
    if (geometries.isEmpty())
        return {};
    const QVariantMap first = geometries.first().toMap();
    if (!first.contains(QStringLiteral("coordinates")))
        return {};

    QVariantMap record{{QStringLiteral("cors"), first.value(QStringLiteral("coordinates"))}};
    // Keys absent from the fence object stay absent from the record, so a reader can tell not sent
    // from sent as false or empty.
    for (const QString &key : {QStringLiteral("name"), QStringLiteral("enabled")})
        if (fence.contains(key))
            record.insert(key, fence.value(key));
    // Three geometries give a list of three equal records, each with the first one's coordinates.
    // The id is put into each record and also beside the list, where the decoders pick it up.
    QVariantMap fences;
    if (fence.contains(kId)) {
        record.insert(kAreaId, fence.value(kId));
        fences.insert(kAreaId, fence.value(kId));
    }
    // geometries holds at most one entry per JSON element, so the list is bounded by the input.
    fences.insert(kAlertAreas, QVariantList(geometries.size(), record));
    return fences;
}

// Changes the caller's record in place. Without an areaID or a known wearer the record stays as it
// was and the result is invalid; otherwise every fence in para gains the wearer.
QVariant QZ_SocketAlertArea::attachWearer(QVariantMap &record)
{
    if (!record.contains(kAreaId))
        return {};
    const QVariant wearId = wearerOfArea(record.value(kAreaId));
    if (!wearId.isValid())
        return {};
    QVariantMap para = record.value(kPara).toMap();
    QVariantList fences = para.value(kAlertAreas).toList();
    // The loop works on copies taken out of the record, so the list and then para must be written
    // back, or the added wearer would be lost.
    for (QVariant &fence : fences) {
        QVariantMap withWearer = fence.toMap();
        withWearer.insert(kWearID, wearId);
        fence = withWearer;
    }
    para.insert(kAlertAreas, fences);
    record.insert(kPara, para);
    return wearId;
}

// ---- decoders ----

QZ_SocketDecoded QZ_SocketAlertArea::decodeQueryAlertArea(const QString &payload)
{
    // readFenceObject gives an empty map for a fence without usable geometry, and merging that
    // adds nothing, so para then has no alertAreas.
    QZ_SocketDecoded decoded = QZ_SocketReply::decodeStatusReply(payload, kQueryId, 4, [](QVariantMap &para, const QStringList &fields) {
        if (fields.size() >= 4)
            para.insert(readFenceObject(fields.at(3)));
    });
    // The fence's id travels beside the para, not in it.
    QVariantMap para = decoded.record.value(kPara).toMap();
    // attachWearer looks for the id at the top level only. Left in para, the wearer would not be
    // found and the fences would not be cached.
    if (para.contains(kAreaId)) {
        decoded.record.insert(kAreaId, para.take(kAreaId));
        decoded.record.insert(kPara, para);
    }
    return decoded;
}

QZ_SocketDecoded QZ_SocketAlertArea::decodeCreateAlertArea(const QString &payload)
{
    return decodeAreaChange(payload, kCreateId);
}

QZ_SocketDecoded QZ_SocketAlertArea::decodeUpdateAlertArea(const QString &payload)
{
    return decodeAreaChange(payload, kUpdateId);
}

// Here the id stays inside para. These replies are posted as decoded, with no wearer lookup and no
// caching, so nothing needs it at the top level.
QZ_SocketDecoded QZ_SocketAlertArea::decodeAreaChange(const QString &payload, int id)
{
    return QZ_SocketReply::decodeStatusReply(payload, id, 4, [](QVariantMap &para, const QStringList &fields) {
        const QVariantMap answer = QZ_SocketCommandSupport::decodeJson(fields.value(3)).toMap();
        if (answer.contains(kId))
            para.insert(kAreaId, answer.value(kId));
    });
}

QZ_SocketDecoded QZ_SocketAlertArea::decodeEnableAlertArea(const QString &payload)
{
    // The null reader means that no fields beyond those handled by decodeStatusReply are taken
    // from this reply.
    return QZ_SocketReply::decodeStatusReply(payload, kEnableId, 4, nullptr);
}

QZ_SocketDecoded QZ_SocketAlertArea::decodeNewEffenceInfo(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 3);
    if (fields.size() < 3)
        return QZ_SocketDecoded::failure(QStringLiteral("no fence"));
    // The push's fence is read from the third field and no status is taken from the payload, so a
    // good one is filled in. With the query's id as well, the record has the same form as the
    // answer to a query.
    QVariantMap para{{kStatus, kStatusOk}};
    QVariantMap fences = readFenceObject(fields.at(2));
    QVariantMap record;
    // The id must be taken out before the merge into para below, so that it ends up at the top
    // level, as in a query reply.
    if (fences.contains(kAreaId))
        record.insert(kAreaId, fences.take(kAreaId));
    para.insert(fences);
    record.insert(QZ_SocketReply::record(kFencePushWord, kQueryId, para));
    return QZ_SocketDecoded::of(record);
}

QZ_SocketDecoded QZ_SocketAlertArea::decodeOutEffenceAlert(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 3);
    // A push with too few fields is a decoding failure, while one whose third field is no usable
    // alarm object succeeds with an empty record.
    if (fields.size() < 3)
        return QZ_SocketDecoded::failure(QStringLiteral("no alarm"));
    const QVariant decoded = QZ_SocketCommandSupport::decodeJson(fields.at(2));
    // An alarm push without an alarm object shows and returns nothing.
    if (decoded.typeId() != QMetaType::QVariantMap || decoded.toMap().isEmpty())
        return QZ_SocketDecoded::of({});
    return QZ_SocketDecoded::of({{kAlarm, decoded}});
}

// ---- appliers and parsers ----

QVariantMap QZ_SocketAlertArea::applyQueryAlertArea(const QVariantMap &record)
{
    QVariantMap reply = record;
    // Must run before the fences are read, so that the cached copies carry the wearer too. The
    // reply is posted whether or not a wearer was found.
    const QVariant wearId = attachWearer(reply);
    const QVariantList fences = reply.value(kPara).toMap().value(kAlertAreas).toList();
    // Never filed under an empty key: a fence whose watch is unknown stays out of the cache.
    if (!fences.isEmpty() && wearId.isValid())
        QZ_GlobalData::shareQZData()->updateOneDeviceAlertDataWithAlertArr(wearId, fences);
    return QZ_SocketReply::post(reply);
}

QVariantMap QZ_SocketAlertArea::applyEnableAlertArea(const QVariantMap &record)
{
    // The only applier for a reply here that does not post: it shows the alert and hands the
    // record back to the caller.
    QZ_SocketReply::showAlert(record);
    return socketResult(record.value(kCmd).toString(), record.value(kId), record.value(kPara).toMap());
}

void QZ_SocketAlertArea::applyNewEffenceInfo(const QVariantMap &record)
{
    QVariantMap reply = record;
    const QVariant wearId = attachWearer(reply);
    const QVariantList fences = reply.value(kPara).toMap().value(kAlertAreas).toList();
    // Stays empty when there are no fences or the wearer is unknown. The notice at the end is
    // published even then, without naming a watch.
    QString imei;
    if (!fences.isEmpty() && wearId.isValid()) {
        imei = QZ_GlobalData::shareQZData()->wearIdToImei(wearId);
        QZ_GlobalData::shareQZData()->updateOneDeviceAlertDataWithAlertArr(wearId, fences);
    }
    // The cache has been updated by now, so whoever reads it on the post or the notice finds the
    // new fences.
    QZ_SocketReply::post(reply);
    QZ_DeviceNotices::publish({QZ_DeviceChanged::What::Settings, imei, {}});
}

QVariantMap QZ_SocketAlertArea::applyOutEffenceAlert(const QVariantMap &record)
{
    const QVariantMap alarm = record.value(kAlarm).toMap();
    if (alarm.isEmpty())
        return {};
    const QString wearName = QZ_GlobalData::shareQZData()
                                 ->getOneDeviceInfoByImei(alarm.value(kImei).toString())
                                 .value(QStringLiteral("wearName"))
                                 .toString();
    // The text must match the 14-digit pattern to be reformatted; a time part of 083015 is then
    // shown as 08:30:15.
    const QString rawTime = alarm.value(QStringLiteral("occurrenceTime")).toString();
    const QDateTime time = QDateTime::fromString(rawTime, QStringLiteral("yyyyMMddHHmmss"));
    // A time that does not parse is shown as sent; a watch no longer bound is shown without a name.
    const QString shownTime = time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : rawTime;
    const QString shownName = wearName.isEmpty() ? QString() : QLatin1Char('"') + wearName + QLatin1Char('"');
    // The time stands on its own line, followed by the quoted name and the content with nothing
    // between them. For an unknown watch the second line is the content alone.
    QZ_Notifier::showPlainAlert(shownTime + QStringLiteral("\r\n") + shownName
                                + alarm.value(kContent).toString());
    return alarm;
}

void QZ_SocketAlertArea::parseQueryAlertArea(const QString &payload)
{
    // Each parser pairs the same functions that registerCommands lists for its word, and the two
    // must be kept in step. Where the parser returns nothing, the applier's result is dropped.
    decodeThenApply(payload, &decodeQueryAlertArea, &applyQueryAlertArea);
}

void QZ_SocketAlertArea::parseCreateAlertArea(const QString &payload)
{
    decodeThenApply(payload, &decodeCreateAlertArea, &QZ_SocketReply::post);
}

void QZ_SocketAlertArea::parseUpdateAlertArea(const QString &payload)
{
    decodeThenApply(payload, &decodeUpdateAlertArea, &QZ_SocketReply::post);
}

QVariantMap QZ_SocketAlertArea::paraseEnableAlertArea(const QString &payload)
{
    return decodeThenApply(payload, &decodeEnableAlertArea, &applyEnableAlertArea);
}

void QZ_SocketAlertArea::parseNewEffenceInfo(const QString &payload)
{
    decodeThenApply(payload, &decodeNewEffenceInfo, &applyNewEffenceInfo);
}

QVariantMap QZ_SocketAlertArea::parseOutEffenceAlert(const QString &payload)
{
    return decodeThenApply(payload, &decodeOutEffenceAlert, &applyOutEffenceAlert);
}
