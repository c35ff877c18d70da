#pragma once

#include "QZ_BlueToothUpdateLocDelegate.h"
#include "QZ_BluetoothAccompany.h"

#include <QHash>
#include <QStringList>

// Accompany engine double: remembers each call as "<operation>[:<imei>]", reports the scripted
// state of each watch (0 when unscripted), answers connections with `connectResult` and reports
// `phonePosition` as the kept phone position; relay() hands a watch's position to the delegate
// set, as the engine does for a watch beside the phone.
class RecordingBluetoothAccompany : public QZ_BluetoothAccompany {
public:
    QStringList calls;
    QHash<QString, int> states;
    int connectResult = 1;
    QVariantMap phonePosition;

    void hangUpDistanceScan() override { calls << "hangUpDistanceScan"; }
    void activateDistanceScan() override { calls << "activateDistanceScan"; }
    int onConnectBTWithInfo(const QVariantMap &device) override
    {
        calls << "onConnectBTWithInfo:" + device.value("imei").toString();
        return connectResult;
    }
    int getCurBlueToothInitState(const QString &imei) override { return states.value(imei); }
    QVariantMap savedPhonePosition() override { return phonePosition; }
    void setMUpdateLocDelegate(QZ_BlueToothUpdateLocDelegate *delegate) override
    {
        calls << (delegate ? "setMUpdateLocDelegate" : "setMUpdateLocDelegate:nil");
        updateLocDelegate = delegate;
    }
    bool relay(const QString &imei, const QGeoCoordinate &phone)
    {
        if (!updateLocDelegate)
            return false;
        updateLocDelegate->QZ_BlueTooth_UpdateLoc(imei, phone);
        return true;
    }

    QZ_BlueToothUpdateLocDelegate *updateLocDelegate = nullptr;
};
