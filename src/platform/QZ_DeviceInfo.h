#pragma once

#include <QString>

// What the phone says about itself: a persistent identifier, its model and system, its preferred
// language, our version.
class QZ_DeviceInfo {
public:
    // A random identifier made on first use and kept in the preferences ("qz_deviceIdentifier").
    static QString deviceIdentifier();
    static QString systemName();
    static QString systemVersion();
    static QString phoneModel();        // the machine's model identifier
    static QString appShortVersion();   // the application's short version string
    // The bundle version ("<short version>.<build>"): the application's "bundleVersion" property,
    // else the short version.
    static QString appBundleVersion();
    // The first of the phone's preferred languages: the preference "AppleLanguages" where it is
    // set, else the system's first user-interface language.
    static QString preferredLanguage();
};
