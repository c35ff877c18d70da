#pragma once

#include "QZ_AppEvent.h"

#include <QString>

// A notice about the guardian's devices that the screens redraw on, a record heard by subscribing
// to QZ_AppEvent<QZ_DeviceChanged>, as the cache's own events are: what changed is a value
// of an enum, never a text to compare.

// A device record the cache holds changed.
struct QZ_DeviceChanged {
    enum class What {
        Added,    // a device bound, or the second family's list grew
        Deleted,  // a device unbound, or this guardian removed from it
        Modified, // its wearer's details or the second family's list changed
        Settings, // its settings (belt, fences, status switches)
        Shortcut, // what its function grid shows (unread chats, the tracker's information)
        Portrait, // its wearer's head image was stored, or its upload refused
    };
    What what = What::Modified;
    QString imei;     // empty where the change names no one device
    QString wearerId; // the decimal wearer id, where the change names one (Portrait)

    friend bool operator==(const QZ_DeviceChanged &, const QZ_DeviceChanged &) = default;
};

namespace QZ_DeviceNotices {
// Tells the screens through QZ_AppEvent<QZ_DeviceChanged>, then a host application that
// embeds the core through its named notification "deviceUpdate" {"key", "imei", "wearID"}: the
// one place its words are written.
void publish(const QZ_DeviceChanged &change);
} // namespace QZ_DeviceNotices
