#pragma once

#include "QZ_SocketKeys.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Each watch's latest-data record by imei (main thread). A report without a usable position keeps
// the position the watch had.
class QZ_LatestDataStore {
public:
    QVariantMap record(const QString &imei) const { return mRecords.value(imei); }
    bool contains(const QString &imei) const { return mRecords.contains(imei); }
    // Overlays the new record on the cached one; a "loc" at 0,0 keeps the previous "loc".
    void merge(const QVariantMap &latest, const QString &imei);
    // Replaces the whole cache with the records keyed by their own "imei".
    void replaceAll(const QVariantList &records);
    // The record's position {lat, lon}; empty when it has none.
    QVariantMap location(const QString &imei) const { return record(imei).value(QZ_SocketKeys::kLoc).toMap(); }
    // The battery level; -1 when the record has none.
    int power(const QString &imei) const;
    void remove(const QString &imei) { mRecords.remove(imei); }
    void clear() { mRecords.clear(); }

private:
    QHash<QString, QVariantMap> mRecords;
};
