#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// A watch's latest report in wire form (imei, st, lct, act, hit, hourTime24), as Q_TLD answers it
// and TLD pushes it. The status text "st" carries the battery at positions 12-14 and whether the
// strap is off the wrist at 22.
namespace DevServerReport {
QVariantMap make(const QString &imei, double lat, double lon, const QString &address, int battery, int steps,
                 const QDateTime &time);
// The same report at a new position fixed at the given time.
QVariantMap moved(QVariantMap report, double lat, double lon, const QDateTime &time);
QVariantMap withBattery(QVariantMap report, int battery);
QVariantMap withStrapTakenOff(QVariantMap report, bool takenOff);
// -1 when the status text carries none.
int battery(const QVariantMap &report);
double latitude(const QVariantMap &report);
double longitude(const QVariantMap &report);
} // namespace DevServerReport
