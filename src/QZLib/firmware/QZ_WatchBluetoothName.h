#pragma once

#include <QString>

// A watch's Bluetooth name: the first 6 upper-case hexadecimal digits of the MD5 of its IMEI,
// as the firmware-update manager and the accompany engine name it too.
class QZ_WatchBluetoothName {
public:
    // The whole digest of the text's UTF-8 bytes, 32 upper-case hexadecimal digits.
    static QString md5Encrypt(const QString &text);
    // The Bluetooth name; empty for an empty IMEI.
    static QString md5Tosubstring(const QString &imei);
    // The last 4 digits of the digest, which the reboot command into the boot loader carries; empty
    // for an empty IMEI.
    static QString md5Fromsubstring(const QString &imei);
};
