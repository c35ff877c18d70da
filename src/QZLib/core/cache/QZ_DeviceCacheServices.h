#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// What the watch cache tells other parts of the application when a watch joins, changes or is
// forgotten: the session that fetches a new watch's data, the alarm engine, the Bluetooth
// accompany engine, the home-school manager and the voice store. Each of them registers an
// implementation that overrides the calls it serves; a call nobody serves does nothing.
class QZ_DeviceCacheServices {
public:
    QZ_DeviceCacheServices(const QZ_DeviceCacheServices &) = delete;
    QZ_DeviceCacheServices &operator=(const QZ_DeviceCacheServices &) = delete;
    virtual ~QZ_DeviceCacheServices();

    // A watch that the cache did not know by name has joined: fetch what belongs to it.
    virtual void watchJoined(const QVariantMap &device) { Q_UNUSED(device) }
    // Every added or merged watch.
    virtual void accompanyDeviceUpdated(const QVariantMap &device) { Q_UNUSED(device) }
    // A watch being forgotten.
    virtual void clearVoiceData(const QString &imei) { Q_UNUSED(imei) }
    virtual void endAccompany(const QVariantMap &device) { Q_UNUSED(device) }
    virtual void removeHomeSchoolConfig(const QString &wearerKey) { Q_UNUSED(wearerKey) }
    // A new latest-data record, before the cache merges it.
    virtual void homeSchoolLocationUpdate(const QVariantList &records) { Q_UNUSED(records) }
    // The user switched a watch's fence alarm.
    virtual void sendFenceSwitch(bool enabled, const QVariant &areaId, const QString &wearerKey)
    {
        Q_UNUSED(enabled) Q_UNUSED(areaId) Q_UNUSED(wearerKey)
    }

    // Every registered implementation, in registration order (main thread only).
    static const QList<QZ_DeviceCacheServices *> &registered();

protected:
    // Registers on construction, unregisters on destruction.
    QZ_DeviceCacheServices();
};
