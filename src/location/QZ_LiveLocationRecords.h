#pragma once

#include "QZ_CustomAnotation.h"
#include "QZ_LatestReport.h"
#include "QZ_WatchLocation.h"

#include <QGeoCoordinate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

// The watches the live location screen shows: the current watch (its device record with its
// latest data merged in when that holds a valid location) and one per bound watch in the cache's
// order, the current watch's slot always showing the current one. Each watch is its record, which
// the info bar reads, and the position its pin stands at. Positions arrive as latest-data reports,
// the light list of all positions, Bluetooth relays and address answers; each lands by the IMEI it
// carries, so the order of arrival does not matter.
class QZ_LiveLocationRecords {
public:
    static bool judgeCurLocationIsValid(const QVariantMap &record);
    // A watch's pin record: its imei and portrait from its record, placed at the position (none:
    // it has no pin).
    static QZ_CustomAnotation pinOf(const QVariantMap &watch, const std::optional<QZ_WatchLocation> &position);
    // The pin record of a watch record, placed where its loc says when that is a valid position.
    static QZ_CustomAnotation pinOf(const QVariantMap &watch);

    // initCurDeviceInfo and initAllDeviceInfo, in that order, from the cache.
    void initCurDeviceInfo();
    void initAllDeviceInfo();

    const QVariantMap &mCurWatchInfo() const { return mCur.record; }
    QString curImei() const;
    QVariantList mAllWatchInfoArr() const;
    // The first entry of the list with the IMEI; empty when none has it.
    QVariantMap entry(const QString &imei) const;
    // The pin records of the current watch and of every listed one, in the list's order.
    QZ_CustomAnotation curWatchPin() const;
    QList<QZ_CustomAnotation> allWatchPins() const;

    // A latest-data report: false (nothing changed) without an IMEI or a valid location.
    bool applyLatestReport(const QZ_LatestReport &report);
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
    // One watch: its record and, when its location is valid, where that puts its pin.
    struct Watch {
        QVariantMap record;
        std::optional<QZ_WatchLocation> position;
    };
    // A record with the position its own loc gives.
    static Watch located(QVariantMap record);
    static Watch merged(QVariantMap device);
    int indexOf(const QString &imei) const;
    void mirrorCurrent();
    // The watch's records (current and listed) get the loc made from each and the time now.
    void moveWatch(const QString &imei, const std::function<QVariantMap(const QVariantMap &)> &movedLoc, const QString &now);

    Watch mCur;
    QList<Watch> mAll;
    int mCurSlot = -1;
};
