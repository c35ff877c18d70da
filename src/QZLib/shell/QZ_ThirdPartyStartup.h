#pragma once

#include <QVariantMap>

// The outside services started with the host's key dictionary: the map provider and its keys,
// social sharing, analytics and remote notifications. Each is left off when its key is missing.
class QZ_ThirdPartyStartup {
public:
    // Map provider and keys; false when the chosen provider has no key (maps then stay off).
    static bool initMap(const QVariantMap &keys);
    static void umSocialInit();
    static void umMobClickInit();
    static void applicationLaunch_ForUMessage(const QVariantMap &launchOptions);
};
