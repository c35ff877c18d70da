#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// Where a tap on a settings row leads: the screen of another feature by its class name (opened
// through the screen factory table's named-screen slot) with what the hub gives it. The arguments
// are the screen's properties by name: "mHandleDevice" (a device record), "mWorkmodeDic",
// "mSettingInfo", "mDeviceInfo", "mShowType", "state", "locationCoordinate" {lat, lon} and
// "tag". Rows that act instead of opening a screen (the switches, the help page, the firmware
// check, accompany mode) have no route here.
struct QZ_SettingRoute {
    QString screen;
    QVariantMap args;
    QString event; // analytics event sent on the tap, when any
};

class QZ_SettingRoutes {
public:
    // The hub's work-mode and automatic power records are handed to the screens that edit them.
    static std::optional<QZ_SettingRoute> route(int id, const QVariantMap &device, const QVariantMap &workMode,
                                                const QVariantMap &autoPower);
    // The instructions page for the watch on the news host; empty for a type without one.
    static QString helpPage(const QVariantMap &device);
    // Whether a tap on the row can lead somewhere in this build: the screen it opens is registered
    // (the firmware row also wants the update manager installed). Switch rows and the help page
    // always can. A row whose feature is not built yet answers no until its screen registers.
    static bool canOpen(int id, const QVariantMap &device);
};
