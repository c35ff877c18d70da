/*
 * Turns configured keys into running outside services. The map step takes its keys from the
 * caller's dictionary, stores them in the shared QZ_SystemConfig and reads them back from there
 * before handing them to QZ_MapServices. The sharing, analytics and push steps read their
 * application key from that same configuration, so it has to be filled before they run. They do
 * not call one another, and each returns silently when that key is empty.
 */
#include "QZ_ThirdPartyStartup.h"

#include "QZ_AnalyticsService.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_MapServices.h"
#include "QZ_PushService.h"
#include "QZ_ShareService.h"
#include "QZ_SystemConfig.h"
#include "QZ_WearerKey.h"

namespace {
// A value of the key dictionary counts only when it is a non-empty text.
QString keyValue(const QVariantMap &keys, const QString &name)
{
    const QVariant value = keys.value(name);
    return QZ_WearerKey::isNonEmptyText(value) ? value.toString() : QString();
}
} // namespace

// Stores the usable keys first and then judges by what the configuration holds, so the result
// reflects stored keys as well as those passed in. On failure the maps are disabled with a message
// naming the key and the bundle.
bool QZ_ThirdPartyStartup::initMap(const QVariantMap &keys)
{
    QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    QZ_MapServices &maps = QZ_MapServices::shared();
    maps.reset();
    const QString bundle = QZ_DeploymentConfig::shared().bundleIdentifier();
    const QString name = QStringLiteral("qzlibDidFinishLaunchingWithOptions");
    if (config->getSavedMapType() == QZ_SystemConfig::kMapTypeGoogle) {
        config->setMapType(QZ_SystemConfig::kMapTypeGoogle);
        const QString mapsKey = keyValue(keys, QStringLiteral("googleMap"));
        const QString webKey = keyValue(keys, QStringLiteral("googleWeb"));
        // An empty entry must not overwrite a stored key. With only "googleWeb" in the dictionary
        // and a maps key already in the configuration, both checks below pass and the Google
        // provider starts.
        if (!mapsKey.isEmpty())
            config->setMapsKey(mapsKey);
        if (!webKey.isEmpty())
            config->setGoogleMapWebKey(webKey);
        // A missing key leaves the application running without maps; the log names the key.
        if (config->mapsKey().isEmpty()) {
            maps.disableMaps(name + QStringLiteral(": Configure GoogleMap APIKey by defined QZ_GoogleMapApiKey in "
                                                   "withAllApiKey:(NSDictionary*)aKeysDic for your bundle `%1`")
                                        .arg(bundle));
            return false;
        }
        // Google needs both keys: a maps key alone ends here, before it is provided to the map
        // services, though it stays stored in the configuration.
        if (config->googleMapWebKey().isEmpty()) {
            maps.disableMaps(name + QStringLiteral(": Configure GoogleWeb APIKey by defined QZ_GoogleMapWebKey in "
                                                   "withAllApiKey:(NSDictionary*)aKeysDic for your bundle `%1`")
                                        .arg(bundle));
            return false;
        }
        maps.provideGoogleMapsApiKey(config->mapsKey());
        return true;
    }
    // Reached for every saved type other than Google, so an unexpected value is also written back
    // as AMap.
    config->setMapType(QZ_SystemConfig::kMapTypeAMap);
    const QString mapsKey = keyValue(keys, QStringLiteral("amap"));
    if (!mapsKey.isEmpty())
        config->setMapsKey(mapsKey);
    if (config->mapsKey().isEmpty()) {
        maps.disableMaps(name + QStringLiteral(": Configure Amap APIKey by defined QZ_AmapApiKey in "
                                               "withAllApiKey:(NSDictionary*)aKeysDic for your bundle `%1`")
                                    .arg(bundle));
        return false;
    }
    // One AMap key serves both the map and its search.
    maps.setAMapApiKey(config->mapsKey());
    maps.setAMapSearchApiKey(config->mapsKey());
    return true;
}

void QZ_ThirdPartyStartup::umSocialInit()
{
    const QString appKey = QZ_SystemConfig::shareSystemConfig()->getUmengAppKey();
    if (appKey.isEmpty())
        return;
    // Per-platform credentials come from this second dictionary; the application key checked above
    // is separate from it.
    const QVariantMap keys = QZ_SystemConfig::shareSystemConfig()->getOtherSDKAppKey();
    QZ_ShareService *share = QZ_ShareService::shared();
    share->setAppKey(appKey);
    const QString callback = keyValue(keys, QStringLiteral("um_callback"));
    const QString wxId = keyValue(keys, QStringLiteral("um_wxAppId"));
    const QString wxSecret = keyValue(keys, QStringLiteral("um_wxAppSecrect"));
    // An id without its secret, or the reverse, leaves this platform unconfigured and the others
    // unaffected. The callback is not checked, so it may be passed on empty.
    if (!wxId.isEmpty() && !wxSecret.isEmpty())
        share->setWXAppIdWithSecretWithUrl(wxId, wxSecret, callback);
    const QString qqId = keyValue(keys, QStringLiteral("um_qqAppId"));
    const QString qqKey = keyValue(keys, QStringLiteral("um_qqAppKey"));
    if (!qqId.isEmpty() && !qqKey.isEmpty())
        share->setQQWithAppIdWithAppKeyWithUrl(qqId, qqKey, callback);
    const QString sina = keyValue(keys, QStringLiteral("um_sinaCallback"));
    // Unlike the two platforms above, this one is set up even with no entry of its own, since the
    // standard callback fills the gap.
    share->openNewSinaSSOWithRedirectURL(sina.isEmpty() ? QZ_ShareService::standardSinaCallback() : sina);
    share->setSupportWebView(true);
}

void QZ_ThirdPartyStartup::umMobClickInit()
{
    const QString appKey = QZ_SystemConfig::shareSystemConfig()->getUmengAppKey();
    if (appKey.isEmpty())
        return;
    const QVariantMap keys = QZ_SystemConfig::shareSystemConfig()->getOtherSDKAppKey();
    QZ_AnalyticsService &analytics = QZ_AnalyticsService::shared();
    analytics.setCrashReportEnabled(true);
    // A missing channel id arrives as an empty string and does not stop the start.
    analytics.startWithAppKey(appKey, 0, keyValue(keys, QStringLiteral("um_mobChannelId")));
    analytics.updateOnlineConfig();
    analytics.checkUpdate();
}

void QZ_ThirdPartyStartup::applicationLaunch_ForUMessage(const QVariantMap &launchOptions)
{
    const QString appKey = QZ_SystemConfig::shareSystemConfig()->getUmengAppKey();
    if (appKey.isEmpty())
        return;
    QZ_PushService *push = QZ_PushService::shared();
    push->startWithAppKey(appKey, launchOptions);
    QZ_PushService::Action accept{QStringLiteral("action1_identifier"), QStringLiteral("Accept"), true, false, false};
    QZ_PushService::Action reject{QStringLiteral("action2_identifier"), QStringLiteral("Reject"), false, true, true};
    // Both actions travel in one category, "category1", so a notification has to name that
    // category to offer them.
    push->registerForRemoteNotifications(7, QStringLiteral("category1"), {accept, reject});
    push->setLogEnabled(true);
}
