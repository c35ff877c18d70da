/*
 * Translates one watch report from its wire keys into the keys and value types of the caches.
 * storedRecord gathers the position, WiFi networks, battery, signal and steps; statusSettings cuts
 * switches out of the fixed positions of the status string; recordSettings reads the settings that
 * have wire keys of their own. Absent values are left out, not filled with defaults, except for
 * the accuracy radius of a fix.
 */
#include "QZ_LatestDataRecord.h"

#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

#include <algorithm>

namespace {
// Where the status string keeps each value, and how long it must be for the value to count.
constexpr int kBatteryAt = 12;
// Every minimum length asks for one character beyond the value itself. The battery ends at
// position 14, which 15 characters would cover, yet 16 are required. Keep each minimum above its
// position when changing either, since the switches are read with at(), which needs a valid index.
constexpr int kBatteryMinLength = 16;
constexpr int kLocSwitchAt = 15;
constexpr int kLocSwitchMinLength = 17;
constexpr int kLocIntervalAt = 16;
constexpr int kLocIntervalMinLength = 19;
constexpr int kCollisionSwitchAt = 18;
constexpr int kCollisionSwitchMinLength = 20;
constexpr int kCollisionLevelAt = 19;
constexpr int kCollisionLevelMinLength = 21;
constexpr int kBeltSwitchAt = 21;
constexpr int kBeltSwitchMinLength = 23;
constexpr int kTakenOffAt = 22;
constexpr int kTakenOffMinLength = 24;
constexpr int kBluetoothAt = 23;
constexpr int kBluetoothMinLength = 25;

// Accuracy when the fix carries none: base station 100 m, WiFi 200 m, anything else 30 m.
constexpr int kBaseStationRadius = 100;
constexpr int kWifiRadius = 200;
constexpr int kDefaultRadius = 30;

bool has(const QVariantMap &map, const QString &key)
{
    // A key that is present but null counts as missing.
    return map.contains(key) && !QZ_WearerKey::isNull(map.value(key));
}

QVariantMap setting(const QString &key, const QVariant &value)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
}

int integerAt(const QString &status, int at, int length)
{
    // The callers check the length of the status string first; mid() would otherwise return fewer
    // characters, or none.
    return int(QZ_WearerKey::int64Of(status.mid(at, length)));
}

// Copies the source key of the fix to the target key when the fix has it.
void copyIfPresent(const QVariantMap &from, const QString &fromKey, QVariantMap &to, const QString &toKey)
{
    if (has(from, fromKey))
        to.insert(toKey, from.value(fromKey));
}

QVariantMap locationOf(const QVariantMap &fix)
{
    QVariantMap loc;
    // An id below 1 gives no tag.
    if (has(fix, QZ_SocketKeys::kId) && QZ_WearerKey::int64Of(fix.value(QZ_SocketKeys::kId)) >= 1)
        loc.insert(QStringLiteral("tag"), fix.value(QZ_SocketKeys::kId));
    copyIfPresent(fix, QStringLiteral("t"), loc, QStringLiteral("locType"));
    copyIfPresent(fix, QStringLiteral("o"), loc, QStringLiteral("lon"));
    copyIfPresent(fix, QStringLiteral("u"), loc, QStringLiteral("lat"));
    // A radius sent with the fix wins even when it is 0; the fallback applies only when it is
    // missing or null.
    if (has(fix, QStringLiteral("radius"))) {
        loc.insert(QStringLiteral("radius"), fix.value(QStringLiteral("radius")));
    } else {
        const qint64 type = QZ_WearerKey::int64Of(fix.value(QStringLiteral("t")));
        loc.insert(QStringLiteral("radius"), type == 1 ? kBaseStationRadius : type == 2 ? kWifiRadius : kDefaultRadius);
    }
    copyIfPresent(fix, QZ_SocketKeys::kAddress, loc, QZ_SocketKeys::kAddress);
    return loc;
}

QVariantList wifisOf(const QVariantList &networks)
{
    QVariantList wifis;
    for (const QVariant &item : networks) {
        QVariantMap wifi = item.toMap();
        // Source and target are the same map here. This works because value() returns a copy
        // before insert() changes the map. The short keys "m" and "i" stay beside the new names.
        copyIfPresent(wifi, QStringLiteral("m"), wifi, QStringLiteral("mac"));
        copyIfPresent(wifi, QStringLiteral("i"), wifi, QStringLiteral("ssid"));
        wifis.append(wifi);
    }
    return wifis;
}
} // namespace

QString QZ_LatestDataRecord::imeiOf(const QVariantMap &wire)
{
    return QZ_WearerKey::keyOf(wire.value(QZ_SocketKeys::kImei));
}

QVariantMap QZ_LatestDataRecord::storedRecord(const QVariantMap &wire)
{
    QVariantMap stored;
    const QVariantMap fix = wire.value(QStringLiteral("lct")).toMap();
    // Without a fix no location is stored at all, so the default radius never appears by itself.
    if (!fix.isEmpty()) {
        copyIfPresent(fix, QStringLiteral("wt"), stored, QStringLiteral("wt"));
        copyIfPresent(fix, QStringLiteral("i"), stored, QStringLiteral("time"));
        stored.insert(QZ_SocketKeys::kLoc, locationOf(fix));
        // The type check tells an empty list from a missing one: an empty list is stored as empty
        // "wifis", anything that is not a list leaves the key out.
        if (fix.value(QStringLiteral("wifi")).typeId() == QMetaType::QVariantList)
            stored.insert(QStringLiteral("wifis"), wifisOf(fix.value(QStringLiteral("wifi")).toList()));
    }
    const QString imei = imeiOf(wire);
    if (!imei.isEmpty())
        stored.insert(QZ_SocketKeys::kImei, imei);
    // A report without "st" reads as an empty string, which is too short, so no "power" is stored.
    if (const auto battery = batteryOf(wire.value(QStringLiteral("st")).toString()))
        stored.insert(QStringLiteral("power"), *battery);
    copyIfPresent(fix, QStringLiteral("signal"), stored, QStringLiteral("signal"));
    copyIfPresent(wire.value(QStringLiteral("act")).toMap(), QStringLiteral("ss"), stored, QStringLiteral("step"));
    return stored;
}

std::optional<int> QZ_LatestDataRecord::batteryOf(const QString &status)
{
    if (status.size() < kBatteryMinLength)
        return std::nullopt;
    return integerAt(status, kBatteryAt, 3);
}

bool QZ_LatestDataRecord::switchOn(QChar c)
{
    // Everything else is off, including "0", "N" and a space.
    return (c >= QLatin1Char('1') && c <= QLatin1Char('9')) || c == QLatin1Char('Y') || c == QLatin1Char('y')
           || c == QLatin1Char('T') || c == QLatin1Char('t');
}

std::optional<bool> QZ_LatestDataRecord::takenOffOf(const QString &status)
{
    // No value means the flag is unknown, which callers must keep apart from false, meaning not
    // taken off.
    if (status.size() < kTakenOffMinLength)
        return std::nullopt;
    return switchOn(status.at(kTakenOffAt));
}

QVariantList QZ_LatestDataRecord::statusSettings(const QString &status)
{
    QVariantList entries;
    const int length = int(status.size());
    // The minimum lengths rise from entry to entry, so a shorter string gives the first part of
    // the list. One of 20 characters yields locSwh, locInterval and cillSwh, but not cillLevel,
    // which needs 21.
    if (length >= kLocSwitchMinLength)
        entries.append(setting(QStringLiteral("locSwh"), switchOn(status.at(kLocSwitchAt))));
    if (length >= kLocIntervalMinLength)
        entries.append(setting(QStringLiteral("locInterval"), integerAt(status, kLocIntervalAt, 2)));
    if (length >= kCollisionSwitchMinLength)
        entries.append(setting(QStringLiteral("cillSwh"), switchOn(status.at(kCollisionSwitchAt))));
    // A digit outside the range is moved to the nearer end: 0 becomes 1 and 7 becomes 4.
    if (length >= kCollisionLevelMinLength)
        entries.append(setting(QStringLiteral("cillLevel"), std::clamp(integerAt(status, kCollisionLevelAt, 1), 1, 4)));
    if (length >= kBeltSwitchMinLength)
        entries.append(setting(QStringLiteral("beltSwh"), switchOn(status.at(kBeltSwitchAt))));
    // The flag is inverted: "1" at position 22 means taken off, so beltStatus becomes false.
    if (const auto takenOff = takenOffOf(status))
        entries.append(setting(QStringLiteral("beltStatus"), !*takenOff));
    if (length >= kBluetoothMinLength)
        entries.append(setting(QStringLiteral("blueSwh"), switchOn(status.at(kBluetoothAt))));
    return entries;
}

QList<QVariantList> QZ_LatestDataRecord::recordSettings(const QVariantMap &wire)
{
    QList<QVariantList> groups;
    // Pairs of wire key and setting name; only sms_location is renamed. Each one present forms a
    // group of its own with its value unconverted.
    const QList<QPair<QString, QString>> single{{QStringLiteral("connect_mode"), QStringLiteral("connect_mode")},
                                                {QStringLiteral("ring_mode"), QStringLiteral("ring_mode")},
                                                {QStringLiteral("sms_location"), QStringLiteral("smsSwh")}};
    for (const auto &[wireKey, name] : single)
        if (has(wire, wireKey))
            groups.append(QVariantList{setting(name, wire.value(wireKey))});

    // These three share one group, holding just those present; with none of them no empty group is
    // added.
    QVariantList answer;
    if (has(wire, QStringLiteral("auto_type")))
        answer.append(setting(QStringLiteral("paType"), int(QZ_WearerKey::int64Of(wire.value(QStringLiteral("auto_type"))))));
    if (has(wire, QStringLiteral("auto_time")))
        answer.append(setting(QStringLiteral("paTime"), int(QZ_WearerKey::int64Of(wire.value(QStringLiteral("auto_time"))))));
    // Any number other than 0 becomes true, while the two values before it stay integers.
    if (has(wire, QStringLiteral("hourTime24")))
        answer.append(setting(QStringLiteral("hourTime24"), QZ_WearerKey::int64Of(wire.value(QStringLiteral("hourTime24"))) != 0));
    if (!answer.isEmpty())
        groups.append(answer);

    if (has(wire, QStringLiteral("enable_fn_wl")))
        groups.append(QVariantList{setting(QStringLiteral("enable_fn_wl"), wire.value(QStringLiteral("enable_fn_wl")))});
    return groups;
}

bool QZ_LatestDataRecord::isCollision(const QString &hit)
{
    // Splitting an empty string gives one piece, so an empty report is no collision. Empty pieces
    // count too, so a single "-" is enough for two.
    return hit.split(QLatin1Char('-')).size() >= 2;
}
