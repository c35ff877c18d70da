#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The story module's folders, value tests, the music volume's steps and the address time stamp.
class BTUtilityClass {
public:
    static constexpr float kMaxMachineVolume = 0.7f;
    static constexpr float kMachineVolumeStep = 0.1f;

    // Documents/zeviRevoz.
    static QString getZeviRevozFolderPath();
    // Documents/zeviRevoz/machine, made with its parents when missing.
    static QString machineRootFolderPath();

    static bool isNSArrayValueable(const QVariantList &array) { return !array.isEmpty(); }
    static bool isNSStringValueable(const QString &text) { return !text.isEmpty(); }
    // Whether an element equals the text exactly; false when either is empty.
    static bool isContainsString(const QString &text, const QStringList &array);

    // Keeps the application's volume within 0..0.7.
    static void lockMachineVolumn();
    // One step up or down within 0..0.7.
    static void controlMachineVolumn(bool up);

    // The address with "t=<seconds since 1970, six decimals>" after "?" (or "&" when it has one).
    static QString stringUrlByAddingTimestampToUrl(const QString &url);

    // Every system the application runs on draws under its bars.
    static int navBarMargin() { return 0; }
    static int navigationMargin() { return 0; }

    // The module's device number: the first four bytes of the SHA-1 of the installation's
    // identifier, the same on every run.
    static quint32 getVedeVeveLibDeviceID();
};
