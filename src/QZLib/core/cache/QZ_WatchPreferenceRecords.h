#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// The small per-watch records kept in the preferences by imei: the silent ranges ("qz_mrs") and the
// last answer of each kind of phone-fee query ("qz_teleCharge", {result, time}).
class QZ_WatchPreferenceRecords {
public:
    static void saveSilentRanges(const QString &imei, const QVariantList &ranges);
    static QVariant silentRanges(const QString &imei);
    static void removeSilentRanges(const QString &imei);
    static void saveTeleCharge(const QString &imei, int type, const QString &content, const QString &time);
    static QVariant teleCharge(const QString &imei, int type);
    // Both kinds of answer (0 and 1).
    static void removeTeleCharges(const QString &imei);
};
