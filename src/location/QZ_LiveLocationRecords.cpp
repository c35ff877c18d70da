/*
 * Keeps watch records and their pin positions in step as updates arrive. The current watch lives
 * in mCur and is copied into its slot of mAll, so a change to it goes to mCur first and
 * mirrorCurrent follows, while updates of the list skip that slot. Updates that move a loc go back
 * through located, which works out the position again; a latest report brings its own position,
 * and an address leaves the position alone. initCurDeviceInfo has to run before initAllDeviceInfo,
 * which uses the current IMEI and record.
 */
#include "QZ_LiveLocationRecords.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketKeys.h"
#include "QZ_WatchLocation.h"

namespace {
const QString kTime = QStringLiteral("time");
const QString kLat = QStringLiteral("lat");
const QString kLon = QStringLiteral("lon");

// Keys in over win and the rest stay. Nested maps are replaced whole, not merged, so a loc in over
// drops whatever the old loc had beyond it.
QVariantMap mergedInto(QVariantMap record, const QVariantMap &over)
{
    for (auto it = over.cbegin(); it != over.cend(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

QVariantMap withLoc(QVariantMap record, const QVariantMap &loc, const QString &now)
{
    record.insert(QZ_SocketKeys::kLoc, loc);
    record.insert(kTime, now);
    return record;
}
} // namespace

bool QZ_LiveLocationRecords::judgeCurLocationIsValid(const QVariantMap &record)
{
    return QZ_WatchLocation::isValidLocation(record.value(QZ_SocketKeys::kLoc));
}

// Without a position, the coordinate, accuracy and type keep the defaults of a new pin.
QZ_CustomAnotation QZ_LiveLocationRecords::pinOf(const QVariantMap &watch, const std::optional<QZ_WatchLocation> &position)
{
    QZ_CustomAnotation pin;
    pin.mDeviceID = watch.value(QZ_SocketKeys::kImei).toString();
    pin.mMortrait = QZ_GlobalData::shareQZData()->getOneDeviceHeadImg(watch.value(QZ_SocketKeys::kWearID));
    if (position) {
        pin.coordinate = position->coordinate;
        pin.accuracy = position->radius;
        pin.mLocTypeStr = QString::number(position->locType);
    }
    return pin;
}

QZ_CustomAnotation QZ_LiveLocationRecords::pinOf(const QVariantMap &watch)
{
    return pinOf(watch, located(watch).position);
}

QZ_LiveLocationRecords::Watch QZ_LiveLocationRecords::located(QVariantMap record)
{
    std::optional<QZ_WatchLocation> position;
    if (judgeCurLocationIsValid(record))
        position = QZ_WatchLocation::of(record);
    return {std::move(record), position};
}

QZ_LiveLocationRecords::Watch QZ_LiveLocationRecords::merged(QVariantMap device)
{
    const QVariantMap latest = QZ_GlobalData::shareQZData()->getOneDeviceLatestData(device.value(QZ_SocketKeys::kImei).toString());
    // Latest data without a valid loc is left out altogether, so it cannot overwrite a usable loc
    // in the device record.
    return located(judgeCurLocationIsValid(latest) ? mergedInto(device, latest) : device);
}

void QZ_LiveLocationRecords::initCurDeviceInfo()
{
    const QVariantMap device = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    mCur = device.isEmpty() ? Watch{} : merged(device);
}

void QZ_LiveLocationRecords::initAllDeviceInfo()
{
    mAll.clear();
    mCurSlot = -1;
    const QString current = curImei();
    for (const QVariant &item : QZ_GlobalData::shareQZData()->getTotalDeviceArray()) {
        const QVariantMap device = item.toMap();
        // The first entry with the current IMEI becomes the slot and takes mCur as it is; a later
        // duplicate is merged like the other watches. With the current watch third in the list,
        // mCurSlot is 2.
        if (mCurSlot < 0 && !current.isEmpty() && device.value(QZ_SocketKeys::kImei).toString() == current) {
            mCurSlot = int(mAll.size());
            mAll.append(mCur);
            continue;
        }
        mAll.append(merged(device));
    }
}

QString QZ_LiveLocationRecords::curImei() const
{
    return mCur.record.value(QZ_SocketKeys::kImei).toString();
}

QVariantList QZ_LiveLocationRecords::mAllWatchInfoArr() const
{
    QVariantList records;
    for (const Watch &watch : mAll)
        records.append(watch.record);
    return records;
}

int QZ_LiveLocationRecords::indexOf(const QString &imei) const
{
    for (int i = 0; i < mAll.size(); ++i)
        if (mAll.at(i).record.value(QZ_SocketKeys::kImei).toString() == imei)
            return i;
    return -1;
}

QVariantMap QZ_LiveLocationRecords::entry(const QString &imei) const
{
    const int index = indexOf(imei);
    return index < 0 ? QVariantMap{} : mAll.at(index).record;
}

QZ_CustomAnotation QZ_LiveLocationRecords::curWatchPin() const
{
    return pinOf(mCur.record, mCur.position);
}

QList<QZ_CustomAnotation> QZ_LiveLocationRecords::allWatchPins() const
{
    QList<QZ_CustomAnotation> pins;
    for (const Watch &watch : mAll)
        pins.append(pinOf(watch.record, watch.position));
    return pins;
}

void QZ_LiveLocationRecords::mirrorCurrent()
{
    // A slot of -1 means the current watch is not in the list, so there is nothing to copy to.
    if (mCurSlot >= 0 && mCurSlot < mAll.size())
        mAll[mCurSlot] = mCur;
}

bool QZ_LiveLocationRecords::applyLatestReport(const QZ_LatestReport &report)
{
    if (report.imei.isEmpty() || !report.location)
        return false;
    // The record takes the report's data for the info bar; the pin goes where the report put it.
    const auto reported = [&report](const Watch &watch) { return Watch{mergedInto(watch.record, report.stored), report.location}; };
    if (report.imei == curImei()) {
        mCur = reported(mCur);
        mirrorCurrent();
    }
    const int index = indexOf(report.imei);
    // The current slot was already written by mirrorCurrent. The result is true even when no watch
    // has the IMEI, as it speaks for the report alone.
    if (index >= 0 && index != mCurSlot)
        mAll[index] = reported(mAll.at(index));
    return true;
}

void QZ_LiveLocationRecords::applyAllLocations(const QVariantList &locs)
{
    for (const QVariant &item : locs) {
        const QVariantMap element = item.toMap();
        const QString imei = element.value(QZ_SocketKeys::kImei).toString();
        // The current watch is skipped by IMEI, so duplicates of it in the list stay untouched
        // too.
        if (imei.isEmpty() || !judgeCurLocationIsValid(element) || imei == curImei())
            continue;
        for (int i = 0; i < mAll.size(); ++i) {
            QVariantMap watch = mAll.at(i).record;
            if (i == mCurSlot || watch.value(QZ_SocketKeys::kImei).toString() != imei)
                continue;
            // A stored loc of lat 1, lon 2, radius 30 and an element loc of lat 3, lon 4 give lat
            // 3, lon 4, radius 30. Merging the element whole would lose the radius.
            if (watch.contains(QZ_SocketKeys::kLoc)) {
                // The entry keeps its radius and address; the element brings its position and type.
                watch.insert(QZ_SocketKeys::kLoc, mergedInto(watch.value(QZ_SocketKeys::kLoc).toMap(), element.value(QZ_SocketKeys::kLoc).toMap()));
                if (element.contains(kTime))
                    watch.insert(kTime, element.value(kTime));
            } else {
                watch = mergedInto(watch, element);
            }
            mAll[i] = located(watch);
        }
    }
}

void QZ_LiveLocationRecords::applyAddress(const QString &imei, const QGeoCoordinate &asked, const QString &address)
{
    if (imei.isEmpty() || address.isEmpty())
        return;
    // An address labels a fix: the pins stay where they are.
    if (imei == curImei()) {
        QVariantMap loc = mCur.record.value(QZ_SocketKeys::kLoc).toMap();
        // The watch may have moved since the address was asked for, so an answer for another
        // coordinate is dropped. toMap gives a copy, which is why the changed loc is put back into
        // the record.
        if (QZ_WatchLocation::coordinateOfLoc(loc) == asked) {
            loc.insert(QZ_SocketKeys::kAddress, address);
            mCur.record.insert(QZ_SocketKeys::kLoc, loc);
            mirrorCurrent();
        }
    }
    const int index = indexOf(imei);
    if (index < 0 || index == mCurSlot)
        return;
    QVariantMap &watch = mAll[index].record;
    QVariantMap loc = watch.value(QZ_SocketKeys::kLoc).toMap();
    if (QZ_WatchLocation::coordinateOfLoc(loc) != asked)
        return;
    loc.insert(QZ_SocketKeys::kAddress, address);
    watch.insert(QZ_SocketKeys::kLoc, loc);
}

void QZ_LiveLocationRecords::moveWatch(const QString &imei, const std::function<QVariantMap(const QVariantMap &)> &movedLoc,
                                       const QString &now)
{
    if (imei == curImei()) {
        // movedLoc is given each record in turn, so each keeps its own other loc values, and
        // located then places the pin anew.
        mCur = located(withLoc(mCur.record, movedLoc(mCur.record), now));
        mirrorCurrent();
    }
    for (int i = 0; i < mAll.size(); ++i) {
        const QVariantMap watch = mAll.at(i).record;
        if (i != mCurSlot && watch.value(QZ_SocketKeys::kImei).toString() == imei)
            mAll[i] = located(withLoc(watch, movedLoc(watch), now));
    }
}

bool QZ_LiveLocationRecords::relayCoordinate(const QString &imei, const QGeoCoordinate &coordinate, const QString &now)
{
    // Tested before moveWatch, so a refused coordinate leaves the records and their times as they
    // were.
    if (!QZ_WatchLocation::isValidLocation(QVariantMap{{kLat, coordinate.latitude()}, {kLon, coordinate.longitude()}}))
        return false;
    moveWatch(imei, [&](const QVariantMap &watch) {
        QVariantMap loc = watch.value(QZ_SocketKeys::kLoc).toMap();
        loc.insert(kLat, coordinate.latitude());
        loc.insert(kLon, coordinate.longitude());
        loc.insert(QZ_SocketKeys::kAddress, QString());
        return loc;
    }, now);
    return true;
}

void QZ_LiveLocationRecords::relayPhoneLocation(const QString &imei, const QVariantMap &phoneLoc, const QString &now)
{
    moveWatch(imei, [&](const QVariantMap &watch) {
        QVariantMap loc = watch.value(QZ_SocketKeys::kLoc).toMap();
        // A key missing from phoneLoc replaces the old value with an invalid QVariant, so an old
        // address does not stay with a new position. No validity test comes first: located leaves
        // the watch without a pin when the resulting loc is not valid.
        for (const QString &key : {kLat, kLon, QZ_SocketKeys::kAddress})
            loc.insert(key, phoneLoc.value(key));
        return loc;
    }, now);
}
