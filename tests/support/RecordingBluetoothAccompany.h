#pragma once

#include "QZ_BluetoothAccompany.h"

#include <QHash>
#include <QStringList>

// Accompany engine double: remembers each call as "<operation>[:<imei>]", reports the scripted
// state of each watch (0 when unscripted), answers connections with `connectResult` and reports
// `phonePosition` as the kept phone position.
class RecordingBluetoothAccompany : public QZ_BluetoothAccompany {
public:
    QStringList calls;
    QHash<QString, int> states;
    int connectResult = 1;
    QVariantMap phonePosition;

    void hangUpDistanceScan() override { calls << "hangUpDistanceScan"; }
    void activateDistanceScan() override { calls << "activateDistanceScan"; }
    void resetScanData() override { calls << "resetScanData"; }
    int onConnectBTWithInfo(const QVariantMap &device) override
    {
        calls << "onConnectBTWithInfo:" + device.value("imei").toString();
        return connectResult;
    }
    int getCurBlueToothInitState(const QString &imei) override { return states.value(imei); }
    QVariantMap savedPhonePosition() override { return phonePosition; }
};
