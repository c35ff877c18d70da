#pragma once

#include <QJsonObject>

// The demo world's Bluetooth peripherals as the application's loopback adapter reads them from
// the deployment file: each watch under its Bluetooth name (the first 6 upper-case hex digits of
// the MD5 of its IMEI) instead of its IMEI. Entries without an IMEI or an address are left out. A
// watch with an "application" keeps its IMEI there; its "bootLoader" gains the "expectedImage"
// (base64), the binary of the image the firmware service offers.
class DevServerBluetooth {
public:
    static QJsonObject deploymentSection(const QJsonObject &worldSection);
    // The built-in demo world's section, resolved.
    static QJsonObject demoDeploymentSection();
    // The demo world's phone motion ("phoneMotion"), which plays the games with the story toy.
    static QJsonObject demoPhoneMotion();
};
