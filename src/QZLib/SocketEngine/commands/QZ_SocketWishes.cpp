/*
 * Builds the wish query and turns two incoming payloads, the query's reply and the server's push,
 * into cache updates. Each incoming command has a decode step, which only builds a record from the
 * text, and an apply step, which touches the shared data. registerCommands hands both steps to the
 * table, while the parse methods run the same pair through decodeThenApply. The record is what
 * passes between them, and whether it holds the wishes key tells the apply step if there is
 * anything to store.
 */
#include "QZ_SocketWishes.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_WearerKey.h"

using namespace QZ_SocketKeys;

namespace {
const QString kWishes = QStringLiteral("wishes");

// The imei of the first wish of a wish record; empty when it lists none.
QString firstWishImei(const QVariantMap &wishes)
{
    // The whole record is filed under this one imei; later entries are not looked at.
    const QVariantList list = wishes.value(QStringLiteral("list")).toList();
    return list.isEmpty() ? QString() : QZ_WearerKey::keyOf(list.first().toMap().value(kImei));
}
} // namespace

void QZ_SocketWishes::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerCommand(kWishesWord, &decodeTrackerWishesList, &applyTrackerWishesList);
    table.registerCommand(kWishesPushWord, &decodeTrackerPushWishes, &applyTrackerPushWishes);
}

bool QZ_SocketWishes::packageGetTrackerWishesList(const QString &imei)
{
    // An empty imei short-circuits the expression, so nothing is sent and the result is false.
    return !imei.isEmpty()
           && QZ_SocketPackageSender::send(QStringLiteral("Q_WISHES&") + getCurrentDate() + QLatin1Char('&')
                                           + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}}));
}

QZ_SocketDecoded QZ_SocketWishes::decodeTrackerWishesList(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 4)
        return QZ_SocketDecoded::failure(QStringLiteral("no wishes"));
    // With any other status, field 3 is passed on as the alert text instead of being decoded as
    // JSON.
    if (fields.at(1) != kStatusOk)
        return QZ_SocketDecoded::of(QZ_SocketReply::withAlert({}, fields.at(3)));
    const QVariantMap wishes = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
    const QString imei = firstWishImei(wishes);
    // An empty list is still a successful decode, but it names no watch to save under, so the
    // record stays empty and the cached wishes are left as they were.
    return QZ_SocketDecoded::of(imei.isEmpty() ? QVariantMap() : QVariantMap{{kWishes, wishes}, {kImei, imei}});
}

void QZ_SocketWishes::applyTrackerWishesList(const QVariantMap &record)
{
    // Cached, not posted: the wish screen reads the cache.
    QZ_SocketReply::showAlert(record);
    if (record.contains(kWishes))
        QZ_GlobalData::shareQZData()->saveWishesListWithImei(record.value(kWishes).toMap(), record.value(kImei).toString());
}

void QZ_SocketWishes::parseTrackerWishesList(const QString &payload)
{
    decodeThenApply(payload, &decodeTrackerWishesList, &applyTrackerWishesList);
}

QZ_SocketDecoded QZ_SocketWishes::decodeTrackerPushWishes(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    // A push has no status field to check: its JSON sits at index 1, so two fields are enough.
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no wishes"));
    const QVariantMap wishes = QZ_SocketCommandSupport::decodeJson(fields.at(1)).toMap();
    const QString imei = firstWishImei(wishes);
    if (imei.isEmpty())
        return QZ_SocketDecoded::of({}); // wishes of no watch are neither kept nor posted
    // The notification names the watch beside the status, without para.
    return QZ_SocketDecoded::of(
        {{kCmd, kWishesPushWord.toString()}, {kId, kWishesPushId}, {kStatus, kStatusOk}, {kImei, imei}, {kWishes, wishes}});
}

QVariantMap QZ_SocketWishes::applyTrackerPushWishes(const QVariantMap &record)
{
    if (!record.contains(kWishes))
        return {};
    QZ_GlobalData::shareQZData()->addOnePushListWithImei(record.value(kWishes).toMap(), record.value(kImei).toString());
    // The wishes are not among the posted keys; they are already in the cache by this point.
    return QZ_SocketReply::postKeys(record, {kCmd, kId, kStatus, kImei});
}

QVariantMap QZ_SocketWishes::parseTrackerPushWishes(const QString &payload)
{
    return decodeThenApply(payload, &decodeTrackerPushWishes, &applyTrackerPushWishes);
}
