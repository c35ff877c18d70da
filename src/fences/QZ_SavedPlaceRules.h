#pragma once

#include <QGeoCoordinate>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// What the saved-place editor refuses and what it sends: a name already used by another place of
// the watch, a point closer than 200 m to another place (the alarm engine's distance, strictly
// less, so the refusal and the arrival alarm agree), and the C_LOC_MARK / U_LOC_MARK records.
class QZ_SavedPlaceRules {
public:
    static constexpr double kMinDistanceMetres = 200.0;
    static constexpr int kRadiusMetres = 200;
    static constexpr int kNameMaxLength = 50;

    // The places to check a change against: all but the one being changed (by its id as text).
    static QVariantList others(const QVariantList &places, const QVariantMap &changed);
    // Names differing in letter case differ.
    static bool nameTaken(const QVariantList &places, const QString &name);
    // The first place, in the given order, closer than 200 m to the point.
    static std::optional<QVariantMap> tooClose(const QVariantList &places, const QGeoCoordinate &point);

    // A new place: switched off, with a new notice and the watch's imei.
    static QVariantMap createRecord(const QString &name, const QString &address, const QGeoCoordinate &point,
                                    const QVariantMap &watch);
    // A changed place: its id, switch state and notice kept, no imei.
    static QVariantMap updateRecord(const QVariantMap &saved, const QString &name, const QString &address,
                                    const QGeoCoordinate &point, const QVariantMap &watch);
    // The notice of a place without one.
    static QVariantMap newNotice(bool enabled);
};
