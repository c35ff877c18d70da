#include "QZ_LiveLocationRecords.h"

#include "QZ_GlobalData.h"
#include "QZ_WatchLocation.h"

namespace {
const QString kImei = QStringLiteral("imei");
const QString kLoc = QStringLiteral("loc");
const QString kTime = QStringLiteral("time");
const QString kAddress = QStringLiteral("address");
const QString kLat = QStringLiteral("lat");
const QString kLon = QStringLiteral("lon");

QVariantMap mergedInto(QVariantMap record, const QVariantMap &over)
{
    for (auto it = over.cbegin(); it != over.cend(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

QVariantMap withLoc(QVariantMap record, const QVariantMap &loc, const QString &now)
{
    record.insert(kLoc, loc);
    record.insert(kTime, now);
    return record;
}
} // namespace

bool QZ_LiveLocationRecords::judgeCurLocationIsValid(const QVariantMap &record)
{
    return QZ_WatchLocation::isValidLocation(record.value(kLoc));
}

QVariantMap QZ_LiveLocationRecords::merged(QVariantMap device)
{
    const QVariantMap latest = QZ_GlobalData::shareQZData()->getOneDeviceLatestData(device.value(kImei).toString());
    return judgeCurLocationIsValid(latest) ? mergedInto(device, latest) : device;
}

void QZ_LiveLocationRecords::initCurDeviceInfo()
{
    const QVariantMap device = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    mCur = device.isEmpty() ? QVariantMap{} : merged(device);
}

void QZ_LiveLocationRecords::initAllDeviceInfo()
{
    mAll.clear();
    mCurSlot = -1;
    const QString current = curImei();
    for (const QVariant &item : QZ_GlobalData::shareQZData()->getTotalDeviceArray()) {
        const QVariantMap device = item.toMap();
        if (mCurSlot < 0 && !current.isEmpty() && device.value(kImei).toString() == current) {
            mCurSlot = int(mAll.size());
            mAll.append(mCur);
            continue;
        }
        mAll.append(merged(device));
    }
}

QString QZ_LiveLocationRecords::curImei() const
{
    return mCur.value(kImei).toString();
}

QVariantList QZ_LiveLocationRecords::mAllWatchInfoArr() const
{
    return mAll;
}

int QZ_LiveLocationRecords::indexOf(const QString &imei) const
{
    for (int i = 0; i < mAll.size(); ++i)
        if (mAll.at(i).toMap().value(kImei).toString() == imei)
            return i;
    return -1;
}

QVariantMap QZ_LiveLocationRecords::entry(const QString &imei) const
{
    const int index = indexOf(imei);
    return index < 0 ? QVariantMap{} : mAll.at(index).toMap();
}

void QZ_LiveLocationRecords::mirrorCurrent()
{
    if (mCurSlot >= 0 && mCurSlot < mAll.size())
        mAll[mCurSlot] = mCur;
}

bool QZ_LiveLocationRecords::applyLatestData(const QVariantMap &para)
{
    const QString imei = para.value(kImei).toString();
    if (imei.isEmpty() || !judgeCurLocationIsValid(para))
        return false;
    if (imei == curImei()) {
        mCur = mergedInto(mCur, para);
        mirrorCurrent();
    }
    const int index = indexOf(imei);
    if (index >= 0 && index != mCurSlot)
        mAll[index] = mergedInto(mAll.at(index).toMap(), para);
    return true;
}

void QZ_LiveLocationRecords::applyAllLocations(const QVariantList &locs)
{
    for (const QVariant &item : locs) {
        const QVariantMap element = item.toMap();
        const QString imei = element.value(kImei).toString();
        if (imei.isEmpty() || !judgeCurLocationIsValid(element) || imei == curImei())
            continue;
        for (int i = 0; i < mAll.size(); ++i) {
            QVariantMap watch = mAll.at(i).toMap();
            if (i == mCurSlot || watch.value(kImei).toString() != imei)
                continue;
            if (watch.contains(kLoc)) {
                // The entry keeps its radius and address; the element brings its position and type.
                watch.insert(kLoc, mergedInto(watch.value(kLoc).toMap(), element.value(kLoc).toMap()));
                if (element.contains(kTime))
                    watch.insert(kTime, element.value(kTime));
            } else {
                watch = mergedInto(watch, element);
            }
            mAll[i] = watch;
        }
    }
}

void QZ_LiveLocationRecords::applyAddress(const QString &imei, const QGeoCoordinate &asked, const QString &address)
{
    if (imei.isEmpty() || address.isEmpty())
        return;
    if (imei == curImei()) {
        QVariantMap loc = mCur.value(kLoc).toMap();
        if (QZ_WatchLocation::coordinateOfLoc(loc) == asked) {
            loc.insert(kAddress, address);
            mCur.insert(kLoc, loc);
            mirrorCurrent();
        }
    }
    const int index = indexOf(imei);
    if (index < 0 || index == mCurSlot)
        return;
    QVariantMap watch = mAll.at(index).toMap();
    QVariantMap loc = watch.value(kLoc).toMap();
    if (QZ_WatchLocation::coordinateOfLoc(loc) != asked)
        return;
    loc.insert(kAddress, address);
    watch.insert(kLoc, loc);
    mAll[index] = watch;
}

void QZ_LiveLocationRecords::moveWatch(const QString &imei, const std::function<QVariantMap(const QVariantMap &)> &movedLoc,
                                       const QString &now)
{
    if (imei == curImei()) {
        mCur = withLoc(mCur, movedLoc(mCur), now);
        mirrorCurrent();
    }
    for (int i = 0; i < mAll.size(); ++i) {
        const QVariantMap watch = mAll.at(i).toMap();
        if (i != mCurSlot && watch.value(kImei).toString() == imei)
            mAll[i] = withLoc(watch, movedLoc(watch), now);
    }
}

bool QZ_LiveLocationRecords::relayCoordinate(const QString &imei, const QGeoCoordinate &coordinate, const QString &now)
{
    if (!QZ_WatchLocation::isValidLocation(QVariantMap{{kLat, coordinate.latitude()}, {kLon, coordinate.longitude()}}))
        return false;
    moveWatch(imei, [&](const QVariantMap &watch) {
        QVariantMap loc = watch.value(kLoc).toMap();
        loc.insert(kLat, coordinate.latitude());
        loc.insert(kLon, coordinate.longitude());
        loc.insert(kAddress, QString());
        return loc;
    }, now);
    return true;
}

void QZ_LiveLocationRecords::relayPhoneLocation(const QString &imei, const QVariantMap &phoneLoc, const QString &now)
{
    moveWatch(imei, [&](const QVariantMap &watch) {
        QVariantMap loc = watch.value(kLoc).toMap();
        for (const QString &key : {kLat, kLon, kAddress})
            loc.insert(key, phoneLoc.value(key));
        return loc;
    }, now);
}
