#pragma once

#include "QZ_PortSlot.h"

class QZ_BlueToothUpdateLocDelegate;

#include <QString>
#include <QVariantMap>

// A watch's Bluetooth accompany state changed (QZ_BluetoothAccompany says which state it is in),
// heard by subscribing to QZ_AppEvent<QZ_AccompanyChanged>.
struct QZ_AccompanyChanged {};

// The Bluetooth accompany engine as the facade sees it: the distance scan paused in the
// background and resumed when the application is active again, a watch connected from the router,
// and each watch's accompany state for the home tab (the logout it hears from the watch cache).
// The Bluetooth feature implements it and installs it at start-up; with none installed nothing is
// scanned, nothing connects, every watch is off and no phone position is known. After every change
// of the accompany state it publishes QZ_AccompanyChanged.
class QZ_BluetoothAccompany : public QZ_PortSlot<QZ_BluetoothAccompany> {
public:
    virtual ~QZ_BluetoothAccompany() = default;
    virtual void hangUpDistanceScan() = 0;
    virtual void activateDistanceScan() = 0;
    // 1 when accompany mode started for the device record; any other value is the router's answer.
    virtual int onConnectBTWithInfo(const QVariantMap &device) = 0;
    // 0 off, 1 connecting, 2 connected.
    virtual int getCurBlueToothInitState(const QString &imei) = 0;
    // The phone's last position the engine kept: {lat, lon, address}; empty when none.
    virtual QVariantMap savedPhonePosition() = 0;
    // The phone-position relay (not owned; nullptr ends it): for a delegate, once now and then at
    // most every 30 s per watch, each watch connected over Bluetooth with the phone's non-zero
    // coordinate while the application is active.
    virtual void setMUpdateLocDelegate(QZ_BlueToothUpdateLocDelegate *delegate) = 0;

    // Tells the screens, then a host application that embeds the core through its named
    // notification "BlueToothTogether" (no object, no userInfo): the one place its word is written.
    static void publish(const QZ_AccompanyChanged &change);
};
