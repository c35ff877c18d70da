#pragma once

#include "QZ_PortSlot.h"

#include <QString>

// The firmware-update manager as the settings hub sees it: which watch it updates and in what
// state, and the watch and image it is to work on next. The Bluetooth feature implements it and
// installs it at start-up; with none installed no update runs, so none is ever in the way.
class QZ_WatchUpgradeManager : public QZ_PortSlot<QZ_WatchUpgradeManager> {
public:
    static constexpr int kStateIdle = 1002; // 1003 to 1007: an update in progress

    virtual ~QZ_WatchUpgradeManager() = default;
    virtual int model() const = 0;
    // The Bluetooth name of the watch being (or last) updated.
    virtual QString deviceName() const = 0;
    virtual void setDeviceName(const QString &name) = 0;
    // The image's file name inside the documents folder's "WatchHex".
    virtual void setHexName(const QString &name) = 0;
    // The watch the hub handed over: the reboot into its boot loader names it, not whichever
    // watch is selected when the command is written.
    virtual void setWatchImei(const QString &imei) = 0;
    // The check reply's SHA-256 digest of the image (empty when it gave none); each run checks
    // the stored image against it again before sending anything.
    virtual void setImageDigest(const QString &digest) = 0;
};
