#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// One watch report as the server sends it (keys imei, st, lct, act, hit and the setting keys)
// turned into what the caches keep: the stored latest-data record and the per-watch settings.
// Pure functions, no cache and no notification.
class QZ_LatestDataRecord {
public:
    // The stored record {imei, wt, time, loc, wifis, power, signal, step}; keys whose source is
    // missing or null are left out. imei is always text (a number becomes its decimal text).
    static QVariantMap storedRecord(const QVariantMap &wire);
    // The imei of a wire record as text; "" when it has none.
    static QString imeiOf(const QVariantMap &wire);

    // The status string's battery percent (positions 12 to 14), when the string is long enough.
    static std::optional<int> batteryOf(const QString &status);
    // The setting entries {key, value} the status string carries, in its order: locSwh,
    // locInterval, cillSwh, cillLevel (kept within 1 to 4), beltSwh, beltStatus (worn), blueSwh.
    static QVariantList statusSettings(const QString &status);
    // The taken-off flag (position 22), when the string is long enough.
    static std::optional<bool> takenOffOf(const QString &status);
    // A one-character switch: "1" to "9", "Y", "y", "T" or "t" is on.
    static bool switchOn(QChar c);

    // The setting lists a report carries besides its status string, each saved as one group:
    // connect_mode, ring_mode, smsSwh, then {paType, paTime, hourTime24}, then enable_fn_wl.
    static QList<QVariantList> recordSettings(const QVariantMap &wire);

    // Whether a collision report ("-"-separated pieces) means a collision: two or more pieces.
    static bool isCollision(const QString &hit);
};
