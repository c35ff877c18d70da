#pragma once

#include "QZ_DeviceCacheServices.h"
#include "QZ_SessionSocket.h"

#include <QStringList>

// A device-server connection that records what the session asked of it.
class RecordingSessionSocket : public QZ_SessionSocket {
public:
    bool reachable = true;
    bool connected = false;
    QStringList calls; // "login:<name>:<password>" or "connect"

    bool getNetReachability() override { return reachable; }
    bool getSocketConnectable() override { return connected; }
    void socketLoginWithPassword(const QString &name, const QString &password) override
    {
        calls << QStringLiteral("login:%1:%2").arg(name, password);
    }
    void connectSocket() override { calls << QStringLiteral("connect"); }
};

// Records every call the watch cache makes into other parts of the application, as "name:argument".
class RecordingCacheServices : public QZ_DeviceCacheServices {
public:
    QStringList calls;

    void watchJoined(const QVariantMap &device) override { calls << "joined:" + device.value("imei").toString(); }
    void accompanyDeviceUpdated(const QVariantMap &device) override
    {
        calls << "accompany:" + device.value("imei").toString();
    }
    void clearVoiceData(const QString &imei) override { calls << "voice:" + imei; }
    void endAccompany(const QVariantMap &device) override { calls << "accompanyOff:" + device.value("imei").toString(); }
    void removeHomeSchoolConfig(const QString &wearerKey) override { calls << "homeSchool:" + wearerKey; }
    void homeSchoolLocationUpdate(const QVariantList &records) override
    {
        calls << "homeSchoolLoc:" + records.value(0).toMap().value("imei").toString();
    }
    void sendFenceSwitch(bool enabled, const QVariant &areaId, const QString &wearerKey) override
    {
        calls << QStringLiteral("fenceSwitch:%1/%2/%3").arg(enabled ? "1" : "0", areaId.toString(), wearerKey);
    }
};
