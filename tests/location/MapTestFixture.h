#pragma once

#include "QZTestWorld.h"
#include "QZ_CustomMapViewDelegate.h"
#include "QZ_GlobalData.h"
#include "QZ_LiveLocationRecords.h"
#include "QZ_PhonePosition.h"
#include "QZ_ScriptedPhonePosition.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"

#include <QGeoCoordinate>
#include <QStringList>
#include <QVariantMap>

// The map layer's tests: a map type, a scripted phone position, watches in the cache and a
// delegate that records what the facade reports.
namespace MapTestFixture {

inline const QString kWatchA = QStringLiteral("860000000000011");
inline const QString kWatchB = QStringLiteral("860000000000029");
inline const QString kWatchC = QStringLiteral("860000000000045");

inline QVariantMap loc(QVariant lat, QVariant lon, QVariant radius = 60, QVariant locType = 0)
{
    return {{"lat", lat}, {"lon", lon}, {"radius", radius}, {"locType", locType}};
}

inline QVariantMap watch(const QString &imei, const QVariant &location, const QString &productId = "vq71")
{
    QVariantMap record{{"imei", imei}, {"wearID", imei.right(3)}, {"productId", productId}, {"gender", 1}};
    if (location.isValid())
        record.insert("loc", location);
    return record;
}

// The pin records the location screen hands the map for watch records.
inline QZ_CustomAnotation pinOf(const QVariantMap &record)
{
    return QZ_LiveLocationRecords::pinOf(record);
}

inline QList<QZ_CustomAnotation> pinsOf(const QVariantList &records)
{
    QList<QZ_CustomAnotation> pins;
    for (const QVariant &record : records)
        pins.append(pinOf(record.toMap()));
    return pins;
}

struct RecordingMapDelegate : QZ_CustomMapViewDelegate {
    QStringList selected;
    QList<QGeoCoordinate> googleUserLocations;
    QList<QGeoCoordinate> amapUserLocations;
    QList<QZ_CameraPosition> cameras;
    QStringList functions; // "<imei>:<id>"

    void customMapViewSelectDevice(const QString &deviceID) override
    {
        selected << (deviceID.isNull() ? QStringLiteral("<none>") : deviceID);
    }
    void mMapViewDidUpdateUserLocation(QZ_CustomMapView *, const QGeoCoordinate &location) override
    {
        amapUserLocations << location;
    }
    void googleMapViewDidUpdateUserLocation(QZ_CustomMapView *, const QGeoCoordinate &location) override
    {
        googleUserLocations << location;
    }
    void googleMapViewDidUpdateCamera(QZ_CustomMapView *, const QZ_CameraPosition &camera) override { cameras << camera; }
    void customCallOutView(QZ_CustomCallOutView *, const QString &deviceID, int functionID) override
    {
        functions << QStringLiteral("%1:%2").arg(deviceID).arg(functionID);
    }
};

// A fresh world on the map type, with the watches bound and the first one current.
inline void reset(QZ_ScriptedPhonePosition &phone, int mapType, const QVariantList &devices = {})
{
    QZTestWorld::reset();
    QZ_SystemConfig::shareSystemConfig()->setMapType(mapType);
    phone.forget();
    QZ_PhonePosition::install(&phone);
    if (!devices.isEmpty()) {
        QZ_GlobalData::shareQZData()->saveNewDeviceArray(devices);
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(devices.first().toMap());
    }
}

// Delivers what the facade queued for the next turns of the main loop.
inline void nextTurns()
{
    for (int i = 0; i < 4; ++i)
        QZ_Timing::advance(0);
}

} // namespace MapTestFixture
