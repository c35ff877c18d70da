/*
 * Checks a saved place against its neighbours and builds the records for creating or changing one.
 * For a change, others must first take the place out of the list, or nameTaken and tooClose would
 * find the place itself. Both record builders start from common and then add the fields in which
 * they differ.
 */
#include "QZ_SavedPlaceRules.h"

#include "QZ_GeoArea.h"
#include "QZ_SocketKeys.h"
#include "QZ_WatchLocation.h"
#include "QZ_WearerKey.h"

namespace {
const QString kPlaceEnabled = QStringLiteral("enabled");
const QString kPlaceNotice = QStringLiteral("notice");

QVariantMap common(const QString &name, const QString &address, const QGeoCoordinate &point, const QVariantMap &watch)
{
    QVariantMap record{{QStringLiteral("name"), name},
                       {QZ_SocketKeys::kAddress, address},
                       {QStringLiteral("lat"), point.latitude()},
                       {QStringLiteral("lon"), point.longitude()},
                       {QStringLiteral("locationType"), 0},
                       {QStringLiteral("coordinateType"), 4}};
    const QVariant wearId = watch.value(QZ_SocketKeys::kWearID);
    // A watch without a wearer id gives a record without the wearerId field, not one with an empty
    // value.
    if (!QZ_WearerKey::isNull(wearId))
        record.insert(QStringLiteral("wearerId"), QZ_WearerKey::keyOf(wearId));
    return record;
}
} // namespace

QVariantList QZ_SavedPlaceRules::others(const QVariantList &places, const QVariantMap &changed)
{
    // Ids are compared as text, so the number 7 and the string "7" are the same place. A change
    // without an id compares as empty text and removes just the places that have none either.
    const QString own = changed.value(QZ_SocketKeys::kId).toString();
    QVariantList rest;
    for (const QVariant &place : places)
        if (place.toMap().value(QZ_SocketKeys::kId).toString() != own)
            rest.append(place);
    return rest;
}

bool QZ_SavedPlaceRules::nameTaken(const QVariantList &places, const QString &name)
{
    for (const QVariant &place : places)
        if (place.toMap().value(QStringLiteral("name")).toString() == name)
            return true;
    return false;
}

std::optional<QVariantMap> QZ_SavedPlaceRules::tooClose(const QVariantList &places, const QGeoCoordinate &point)
{
    // Latitude goes in x and longitude in y, the same order as for the places below.
    const QPointF at(point.latitude(), point.longitude());
    for (const QVariant &item : places) {
        const QVariantMap place = item.toMap();
        const std::optional<double> lat = QZ_WatchLocation::degrees(place.value(QStringLiteral("lat")));
        const std::optional<double> lon = QZ_WatchLocation::degrees(place.value(QStringLiteral("lon")));
        // A place whose position can't be read is skipped and so blocks no point.
        if (!lat || !lon)
            continue;
        // Strictly less: a place 199.9 m away is returned, one at exactly 200 m is not.
        if (QZ_GeoArea::distanceMeters(at, QPointF(*lat, *lon)) < kMinDistanceMetres)
            return place;
    }
    return std::nullopt;
}

QVariantMap QZ_SavedPlaceRules::newNotice(bool enabled)
{
    return {{kPlaceEnabled, enabled},
            {QStringLiteral("noticeTrigger"), QString()},
            {QStringLiteral("inTime"), QString()},
            {QStringLiteral("outTime"), QString()},
            {QStringLiteral("deviation"), kRadiusMetres}};
}

QVariantMap QZ_SavedPlaceRules::createRecord(const QString &name, const QString &address, const QGeoCoordinate &point,
                                             const QVariantMap &watch)
{
    QVariantMap record = common(name, address, point, watch);
    // The switch is stored twice, in the record and inside its notice, and both start as off.
    record.insert(kPlaceEnabled, false);
    record.insert(kPlaceNotice, newNotice(false));
    const QString imei = watch.value(QZ_SocketKeys::kImei).toString();
    // An empty imei is left out of the record altogether.
    if (!imei.isEmpty())
        record.insert(QZ_SocketKeys::kImei, imei);
    return record;
}

QVariantMap QZ_SavedPlaceRules::updateRecord(const QVariantMap &saved, const QString &name, const QString &address,
                                             const QGeoCoordinate &point, const QVariantMap &watch)
{
    QVariantMap record = common(name, address, point, watch);
    record.insert(QZ_SocketKeys::kId, saved.value(QZ_SocketKeys::kId));
    // Copied only when the saved place has it, so an update doesn't invent a switch state.
    if (saved.contains(kPlaceEnabled))
        record.insert(kPlaceEnabled, saved.value(kPlaceEnabled));
    // A saved notice is kept whole. Without one, a new notice takes over the place's own switch,
    // and a missing switch reads as false.
    record.insert(kPlaceNotice,
                  saved.contains(kPlaceNotice) ? saved.value(kPlaceNotice) : QVariant(newNotice(saved.value(kPlaceEnabled).toBool())));
    return record;
}
