#pragma once

#include <QGeoCoordinate>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// The records the live location screen shows: the current watch (its device record with its
// latest data merged in when that holds a valid location) and one record per bound watch in the
// cache's order, the current watch's slot always showing the current record. Positions arrive as
// latest-data records, the light list of all positions, Bluetooth relays and address answers;
// each lands by the IMEI it carries, so the order of arrival does not matter.
class QZ_LiveLocationRecords {
public:
    static bool judgeCurLocationIsValid(const QVariantMap &record);

    // initCurDeviceInfo and initAllDeviceInfo, in that order, from the cache.
    void initCurDeviceInfo();
    void initAllDeviceInfo();

    const QVariantMap &mCurWatchInfo() const { return mCur; }
    QString curImei() const;
    QVariantList mAllWatchInfoArr() const;
    // The first entry of the list with the IMEI; empty when none has it.
    QVariantMap entry(const QString &imei) const;

    // A latest-data record: false (nothing changed) without an IMEI or a valid location.
    bool applyLatestData(const QVariantMap &para);
    // The "locs" of a latest-locations reply; never changes the current watch.
    void applyAllLocations(const QVariantList &locs);
    // A looked-up address for the watch with the IMEI.
    // Labels the watch's fix at `asked` (a newer fix of the watch keeps its own label).
    void applyAddress(const QString &imei, const QGeoCoordinate &asked, const QString &address);
    // The watch is beside the phone at the coordinate, fixed now; its address is cleared for a
    // look-up. False when the coordinate is no valid location.
    bool relayCoordinate(const QString &imei, const QGeoCoordinate &coordinate, const QString &now);
    // The watch is beside the phone, whose own location (lat, lon and address) it takes, fixed now.
    void relayPhoneLocation(const QString &imei, const QVariantMap &phoneLoc, const QString &now);

private:
    static QVariantMap merged(QVariantMap device);
    int indexOf(const QString &imei) const;
    void mirrorCurrent();
    // The watch's records (current and listed) get the loc made from each and the time now.
    void moveWatch(const QString &imei, const std::function<QVariantMap(const QVariantMap &)> &movedLoc, const QString &now);

    QVariantMap mCur;
    QVariantList mAll;
    int mCurSlot = -1;
};
